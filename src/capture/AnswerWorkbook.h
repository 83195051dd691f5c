#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The answer workbook: the worksheet SheetName holds the marker Marker in
// cell Z3 and the answers to items 1 to 187 in cells F2 to F188 (item i in
// row i + 1), coded as everywhere else ("3" choice a, "2" b, "1" c).  The
// blank template the program writes (AnswerTemplate) has this layout.
namespace AnswerWorkbook
{

inline const QString SheetName = QStringLiteral("Pallora");
inline const QString Marker = QStringLiteral("Pallora");
inline const QString MarkerCell = QStringLiteral("Z3");
constexpr int AnswerColumn = 6; // F
constexpr int NumberColumn = 5; // E: the item numbers of the template

inline int rowOf(int item)
{
    return item + 1;
}

enum class Outcome {
    Read, // cells holds the 187 answer cells
    WrongMarker, // the worksheet is there, but Z3 is not exactly the marker
    Unreadable, // not a workbook, damaged, encrypted, no such worksheet ...
};

struct Reading {
    Outcome outcome = Outcome::Unreadable;
    QStringList cells; // the texts of F2..F188 as the workbook shows them
    QString detail; // why it is unreadable
};

Reading read(const QString &path);

// The text stored for a cell: blanks around it removed, and a number typed
// with Persian or Arabic-Indic digits written with ASCII digits.  Anything
// else is stored as it stands.
QString storedText(const QString &cell);

// Items whose cell is empty, and items whose cell holds something other
// than 1, 2 or 3 (both are still stored).
struct Summary {
    QList<int> empty;
    QList<int> odd;
    bool clean() const { return empty.isEmpty() && odd.isEmpty(); }
};
Summary summarize(const QStringList &cells);
// One Persian paragraph for the clerk, e.g. "از 187 خانه: 2 خانه خالي است ...".
QString describe(const Summary &summary);

} // namespace AnswerWorkbook
