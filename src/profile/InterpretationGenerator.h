#pragma once

#include <QString>
#include <QStringList>

class TafsirSource;

// Writes the narrative interpretation of a profile: the warning paragraph,
// then one paragraph per scale chosen by the scale's band.  Scale i of the
// list (0-based) is Tafsir row i + 1: the sixteen factors A … Q4, then the
// five second-order scores.
class InterpretationGenerator
{
public:
    enum Band { Low, Normal, High };

    static const QString LineBreak; // "\r\n"
    static QString warning();
    // The sentence written for a scale in the normal band (id 1 … 21).
    static QString normalSentence(int id);
    // Band of a value text read by the leading-number rule: below 4 low,
    // 4 to 7 normal, above 7 high.
    static Band band(const QString &value);

    // blankAfterLast: an empty line also after the last paragraph (the line
    // profile) or not (the bar profile).  A protocol with more unanswered
    // items than Unanswered::Limit gets no narrative, only the caveat that
    // its profile may not be valid.
    static QString generate(const QStringList &values, TafsirSource &source, bool blankAfterLast, int unanswered = -1);
};
