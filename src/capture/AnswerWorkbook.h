#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The answer workbook: the worksheet SheetName holds the marker Marker in
// cell Z3 and the answers to items 1 to 187 in cells F2 to F188 (item i in
// row i + 1).  What counts as an answer is AnswerValue's, digits in the
// stored coding (3 = الف, 2 = ب, 1 = ج).  The blank template the program
// writes (AnswerTemplate) has this layout.
namespace AnswerWorkbook
{

inline const QString SheetName = QStringLiteral("Pallora");
inline const QString Marker = QStringLiteral("Pallora");
inline const QString MarkerCell = QStringLiteral("Z3");
constexpr int AnswerColumn = 6; // F
constexpr int NumberColumn = 5; // E: the item numbers of the template
// The most text a cell of the workbook's first 26 columns may hold: an
// answer is a few characters, a note beside it a line.
constexpr int MaxCellText = 64;

inline int rowOf(int item)
{
    return item + 1;
}
// "F2" for item 1.
QString cellOf(int item);

enum class Outcome {
    Read, // cells holds the 187 answer cells
    WrongMarker, // the worksheet is there, but Z3 is not exactly the marker
    CellTooLong, // a cell holds more than MaxCellText characters (cell names it)
    Unreadable, // not a workbook, damaged, encrypted, no such worksheet ...
};

struct Reading {
    Outcome outcome = Outcome::Unreadable;
    QStringList cells; // the texts of F2..F188 as the workbook shows them
    QString cell; // the cell refused (CellTooLong)
    QString detail; // why it is refused or unreadable, in Persian
};

Reading read(const QString &path);

// The text stored for a cell: "3", "2" or "1" for an answer, empty for an
// empty cell and for one that holds no answer.
QString storedText(const QString &cell);

// Items whose cell is empty, and items whose cell holds something that is
// no answer.
struct Summary {
    QList<int> empty;
    QList<int> odd;
    bool clean() const { return empty.isEmpty() && odd.isEmpty(); }
};
Summary summarize(const QStringList &cells);
// One Persian paragraph for the clerk, e.g. "از 187 خانه: 2 خانه خالي است ...".
QString describe(const Summary &summary);
// The odd cells one per line, for the command line: F4 (item 3): "x".
QStringList oddCells(const QStringList &cells, const QList<int> &items);

} // namespace AnswerWorkbook
