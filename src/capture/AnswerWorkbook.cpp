#include "capture/AnswerWorkbook.h"

#include "capture/ItemRanges.h"
#include "capture/Workbook.h"
#include "store/Language.h"
#include "store/Schema.h"
#include "store/TextRules.h"

namespace AnswerWorkbook
{

Reading read(const QString &path)
{
    Reading r;
    Workbook::Range keep;
    keep.rows = rowOf(Schema::ItemCount);
    keep.columns = 26; // up to Z
    const Workbook::Result book = Workbook::read(path, SheetName, keep);
    if (!book.ok()) {
        r.detail = Workbook::describe(book.error) + QStringLiteral(" (") + book.detail + QLatin1Char(')');
        return r;
    }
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
    const QString t = cell.trimmed();
    for (const QChar c : t)
        if (!TextRules::isDigit(c))
            return t;
    return TextRules::toAsciiDigits(t);
}

Summary summarize(const QStringList &cells)
{
    Summary s;
    for (int i = 0; i < cells.size(); ++i) {
        const QString t = storedText(cells[i]);
        if (t.isEmpty())
            s.empty << i + 1;
        else if (t != QLatin1String("1") && t != QLatin1String("2") && t != QLatin1String("3"))
            s.odd << i + 1;
    }
    return s;
}

QString describe(const Summary &s)
{
    if (s.clean())
        return Language::pick(
            QStringLiteral("هر %1 پاسخ 1، 2 يا 3 است."), QStringLiteral("all %1 answers are 1, 2 or 3."))
            .arg(Schema::ItemCount);
    QStringList parts;
    if (!s.empty.isEmpty())
        parts << Language::pick(
            QStringLiteral("%1 خانه خالي است (سوال %2)"), QStringLiteral("%1 cells are empty (items %2)"))
                     .arg(s.empty.size())
                     .arg(ItemRanges::text(s.empty));
    if (!s.odd.isEmpty())
        parts << Language::pick(QStringLiteral("%1 خانه چيزي جز 1، 2 يا 3 دارد (سوال %2)"),
            QStringLiteral("%1 cells hold something other than 1, 2 or 3 (items %2)"))
                     .arg(s.odd.size())
                     .arg(ItemRanges::text(s.odd));
    return Language::pick(QStringLiteral("از %1 پاسخ، "), QStringLiteral("of the %1 answers, ")).arg(Schema::ItemCount)
        + parts.join(Language::pick(QStringLiteral("؛ "), QStringLiteral("; "))) + QLatin1Char('.');
}

} // namespace AnswerWorkbook
