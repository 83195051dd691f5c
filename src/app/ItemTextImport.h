#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Replacing the item texts (table Qu: QUS and the choices A, B, C) from a
// workbook (its first worksheet) or a UTF-8 CSV file whose first row names
// the columns id, QUS, A, B, C.  A file is taken only whole: every item 1 to
// 187 exactly once, each with its question and three choices; otherwise it
// is refused with the list of what is wrong.  Only the items whose texts
// differ are written, all in one transaction.
namespace ItemTextImport
{

// The most text an item or a choice may have: an item is a sentence or two.
constexpr int MaxTextLength = 500;

struct Item {
    int id = 0;
    QString question, a, b, c;
};

struct Plan {
    QList<Item> items; // by item number, when acceptable
    QStringList problems; // Persian sentences; empty when the file can be imported
    QList<int> changed; // items whose texts differ from the stored ones
    bool acceptable() const { return problems.isEmpty(); }
};

// Reads and checks the file and compares it with the stored texts.
Plan prepare(const QString &path);
// Writes the changed items; false (nothing written) when the store refuses.
bool apply(const Plan &plan, QString *error);

// The records of a CSV text (RFC 4180 quoting; the separator is the comma,
// or the semicolon or tab when the first line holds more of those).
QList<QStringList> parseCsv(const QString &text);

} // namespace ItemTextImport
