#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;

// The scores of the registered subjects as a table for statistics programs:
// one row per subject in stored order, the subject's details, the count of
// unanswered items, the raw scores, the stens under both norm sets and the
// second-order scores.  The answers are read with one query over the
// subject, Answer and Answer2 tables of the current data folder and scored
// with FactorScores::compute.
class ScoresExport
{
public:
    enum class Format { Csv, Json };

    // Code,FName,LName,Jens,Sen,Group,Date,unanswered,raw_A..raw_Q4,
    // iran_A..iran_Q4,foreign_A..foreign_Q4,Extraversion..Creativity
    static QStringList columns();

    // The code of the subject record a typed code names (any spelling of its
    // digits, see CodeLookup), as stored; empty when there is none (or the
    // data could not be read: then *error says why).
    static QString findCode(const QString &typed, QString *error = nullptr);

    // Writes the table to out: all subjects, or those whose code is exactly
    // `code` when onlyCode is set.  CSV follows RFC 4180 (CRLF, quoted
    // fields) in UTF-8 with a byte-order mark, text cells that would start
    // a formula in a spreadsheet led by an apostrophe; JSON is an array of
    // objects with the same keys in the same order, texts exact.  Bytes that
    // are not UTF-8 text become U+FFFD in both, so that every export parses.  Returns false with an error
    // text when the data could not be read or written.
    // progress, when given, is told the rows written so far now and then.
    static bool write(QIODevice &out, Format format, const QString &code, bool onlyCode, int *rows, QString *error,
        const std::function<void(int rows)> &progress = {});
    // How many subjects there are (-1 when the data could not be read).
    static int subjectCount();
};
