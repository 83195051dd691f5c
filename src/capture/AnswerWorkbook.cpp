/*
 * Reads and describes the answer workbook. read asks Workbook for the first 188 rows and 26
 * columns, with a cell-length limit. It checks the marker and collects the 187 texts of column F.
 * summarize, describe and oddCells then sort those texts and report them to the clerk or the
 * command line, with item numbers that start at 1.
 */
#include "capture/AnswerWorkbook.h"

#include "capture/ItemRanges.h"
#include "capture/Workbook.h"
#include "store/AnswerValue.h"
#include "store/Schema.h"

namespace AnswerWorkbook
{

QString cellOf(int item)
{
    return Workbook::columnName(AnswerColumn) + QString::number(rowOf(item));
}

Reading read(const QString &path)
{
    Reading r;
    Workbook::Range keep;
    keep.rows = rowOf(Schema::ItemCount);
    keep.columns = 26; // up to Z
    // Any cell in the range longer than MaxCellText (64) characters makes the whole read fail with
    // CellTooLong.
    keep.maxText = MaxCellText;
    const Workbook::Result book = Workbook::read(path, SheetName, keep);
    // CellTooLong is tested before the general ok() check, so it keeps its own outcome and the
    // name of the cell; every other error leaves the outcome Unreadable.
    if (book.error == Workbook::Error::CellTooLong) {
        r.outcome = Outcome::CellTooLong;
        r.cell = book.cell;
        r.detail = Workbook::describe(book, keep);
        return r;
    }
    if (!book.ok()) {
        r.detail = Workbook::describe(book.error) + QStringLiteral(" (") + book.detail + QLatin1Char(')');
        return r;
    }
    // The comparison is exact, so a marker with extra spaces or other letter case counts as
    // WrongMarker.
    if (book.sheet.text(MarkerCell) != Marker) {
        r.outcome = Outcome::WrongMarker;
        return r;
    }
    r.outcome = Outcome::Read;
    for (int item = 1; item <= Schema::ItemCount; ++item)
        r.cells << book.sheet.text(rowOf(item), AnswerColumn);
    return r;
}

QString storedText(const QString &cell)
{
    return AnswerValue::stored(cell);
}

Summary summarize(const QStringList &cells)
{
    Summary s;
    for (int i = 0; i < cells.size(); ++i) {
        // Cells that AnswerValue reads as a choice are skipped; a cell holding only spaces counts
        // as empty, not odd.
        if (AnswerValue::choiceOf(cells[i]) != AnswerValue::NoChoice)
            continue;
        if (cells[i].trimmed().isEmpty())
            s.empty << i + 1;
        else
            s.odd << i + 1;
    }
    return s;
}

QString describe(const Summary &s)
{
    // The message for a clean summary is chosen first, so the parts list below is never empty.
    if (s.clean())
        return QStringLiteral("هر %1 پاسخ الف، ب يا ج است.").arg(Schema::ItemCount);
    QStringList parts;
    if (!s.empty.isEmpty())
        parts << QStringLiteral("%1 خانه خالي است (سوال %2)").arg(s.empty.size()).arg(ItemRanges::text(s.empty));
    if (!s.odd.isEmpty())
        parts << QStringLiteral("%1 خانه پاسخ نيست، نه الف، ب، ج و نه 3، 2، 1 (سوال %2)")
                     .arg(s.odd.size())
                     .arg(ItemRanges::text(s.odd));
    return QStringLiteral("از %1 پاسخ، ").arg(Schema::ItemCount) + parts.join(QStringLiteral("؛ ")) + QLatin1Char('.');
}

QStringList oddCells(const QStringList &cells, const QList<int> &items)
{
    QStringList out;
    for (int item : items)
        out << QStringLiteral("%1 (item %2): \"%3\"").arg(cellOf(item)).arg(item).arg(cells.value(item - 1));
    return out;
}

} // namespace AnswerWorkbook
