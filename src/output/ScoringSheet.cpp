/*
 * Paints the scoring sheet in a fixed design measured in twips. transform fits that design into
 * the page rectangle with one uniform scale. paint then draws the border, the titles, the detail
 * row, the second-order block, three factor blocks and the foot from fixed column tables, placing
 * every text through TextBlock::drawInBox. The column tables give left edges, and each cell's
 * right edge is taken from the neighbouring entry. scoreCell and secondOrderCell build value
 * rectangles from the same tables paint uses, so a check of a printed page and the painting agree.
 */
#include "output/ScoringSheet.h"

#include "output/TextBlock.h"
#include "scoring/Unanswered.h"
#include "store/Fonts.h"

#include <QPainter>
#include <QPainterPath>

namespace
{

const QColor Ink(20, 40, 90);
const QColor Rule(60, 90, 140);
const QColor Navy(0, 0, 128);
const QColor BandFill(236, 243, 250);
const QColor CaveatRed(170, 0, 0);

// These edges bound every block; when painted, the last column of each table is stretched left
// from its table edge to BlockLeft.
constexpr double BlockLeft = 630; // the blocks' left and right edges
constexpr double BlockRight = 9040;
constexpr double CellHeight = 330;

// Subject details, right to left: caption, left edge of its column.
struct Column {
    const char *caption;
    double left;
};
// The left edges fall from entry to entry, so the columns run right to left, and each column ends
// at the left edge of the entry before it.
const Column DetailColumns[] = { { "نام ", 7874 }, { "نام خانوادگي", 6425 }, { "سن", 5733 }, { "جنس", 4787 },
    { "تاهل", 3968 }, { "گروه", 3402 }, { "تاريخ", 2205 }, { "ميزان تحصيلات", 756 } };

const char *const SecondCaptions[]
    = { "برون گرايي", "اضطراب", "انعطاف پذيري", "استقلال", "کنترل غرايز", "سازگاري", "قدرت رهبري", "خلاقيت" };
// This table runs parallel to SecondCaptions: caption i is drawn from SecondLefts[i].
const double SecondLefts[] = { 8126, 6992, 5859, 4850, 3653, 2709, 1512, 756 };

// The sixteen left edges rise from entry to entry, so factor A sits leftmost; the table runs
// parallel to FactorLetters.
const double FactorLefts[]
    = { 1575, 2015, 2456, 3023, 3527, 4031, 4535, 4976, 5417, 5858, 6299, 6740, 7118, 7622, 8126, 8630 };
const char *const FactorLetters[]
    = { "A", "B", "C", "E", "F", "G", "H", "I", "L", "M", "N", "O", "Q1", "Q2", "Q3", "Q4" };

struct ScoreBlock {
    const char *heading;
    double headingTop;
    double letterTop;
    double valueTop;
};
// Each entry holds the tops of a block's heading band, letter row and value row. The Row enum and
// the rows array in paint index this table, so all three must keep the order raw, Iranian,
// foreign.
const ScoreBlock ScoreBlocks[]
    = { { "نمره خام", 4472, 4913, 5228 }, { "هنجار ايراني", 5732, 6236, 6551 }, { "هنجار خارجي", 7055, 7559, 7874 } };

QFont nazanin(double pt)
{
    return TextBlock::reportFont(Fonts::Nazanin, pt);
}

// Factors run left to right, so a factor ends at the next factor's left edge, and Q4 (k = 15) ends
// at BlockRight; the 16 must match the table's length.
double factorRight(int k)
{
    return k + 1 < 16 ? FactorLefts[k + 1] : BlockRight;
}

// Example: detailRight(2) is 6425, the surname column's left edge, so the age column spans 5733 to
// 6425.
double detailRight(int i)
{
    return i == 0 ? BlockRight : DetailColumns[i - 1].left;
}

double secondRight(int i)
{
    return i == 0 ? BlockRight : SecondLefts[i - 1];
}

// The border of the page: a double frame with rounded corners and a small
// flourish at each corner.
void border(QPainter &p)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    const QRectF outer(40, 40, ScoringSheet::Width - 80, ScoringSheet::Height - 80);
    p.setPen(QPen(Rule, 40));
    p.drawRoundedRect(outer, 480, 480);
    p.setPen(QPen(Rule, 12));
    p.drawRoundedRect(outer.adjusted(100, 100, -100, -100), 400, 400);
    const QPointF corners[] = { outer.topLeft(), outer.topRight(), outer.bottomLeft(), outer.bottomRight() };
    for (const QPointF &c : corners) {
        // in holds +1 or -1 on each axis, pointing from the corner toward the page's centre, so
        // one leaf shape serves all four corners, mirrored.
        const QPointF in(c.x() < outer.center().x() ? 1 : -1, c.y() < outer.center().y() ? 1 : -1);
        QPainterPath leaf;
        // The leaf is anchored 210 twips inside the corner and its arms reach 300 twips along each
        // edge. One curve bends through the anchor and the other returns through a point 110 twips
        // in, closing the shape.
        const QPointF a = c + QPointF(in.x() * 210, in.y() * 210);
        leaf.moveTo(a + QPointF(in.x() * 300, 0));
        leaf.quadTo(a, a + QPointF(0, in.y() * 300));
        leaf.quadTo(a + QPointF(in.x() * 110, in.y() * 110), a + QPointF(in.x() * 300, 0));
        p.setPen(QPen(Rule, 10));
        p.setBrush(BandFill);
        p.drawPath(leaf);
    }
    p.restore();
}

// The default colour is invalid, which means no fill, so callers draw a plain frame by leaving
// fill out.
void rect(QPainter &p, const QRectF &r, const QColor &fill = QColor())
{
    p.save();
    p.setPen(QPen(Rule, 12));
    p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    p.drawRect(r);
    p.restore();
}

void vline(QPainter &p, double x, double top, double bottom)
{
    p.save();
    p.setPen(QPen(Rule, 10));
    p.drawLine(QPointF(x, top), QPointF(x, bottom));
    p.restore();
}

void cell(QPainter &p, const QRectF &r, const QString &text, const QFont &f, const QColor &c,
    Qt::LayoutDirection dir = Qt::RightToLeft)
{
    // The 20 twips trimmed from each side keep the text off the vertical rules.
    TextBlock::drawInBox(p, r.adjusted(20, 0, -20, 0), text, f, c, TextBlock::Centre, dir);
}

} // namespace

QTransform ScoringSheet::transform(const QRectF &page)
{
    // The tighter of the two ratios sets the scale. The sheet is centred across the page and kept
    // at its top. Example: a page 9260 by 6362 gives s = 0.5, so the sheet is 4630 wide and is
    // shifted right by 2315.
    const double s = qMin(page.width() / Width, page.height() / Height);
    QTransform t;
    t.translate(page.left() + (page.width() - Width * s) / 2, page.top());
    t.scale(s, s);
    return t;
}

QRectF ScoringSheet::scoreCell(Row row, int k)
{
    const ScoreBlock &b = ScoreBlocks[row];
    return QRectF(FactorLefts[k], b.valueTop, factorRight(k) - FactorLefts[k], CellHeight);
}

QRectF ScoringSheet::secondOrderCell(int i)
{
    return QRectF(SecondLefts[i], 3906, secondRight(i) - SecondLefts[i], CellHeight);
}

void ScoringSheet::paint(QPainter &p, const QRectF &page) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The true argument composes the design's scaling with whatever transform the painter already
    // had, rather than replacing it.
    p.setTransform(transform(page), true);
    border(p);

    // Clinic name and title.
    cell(p, QRectF(630, 189, 8505, 600), clinicName, TextBlock::reportFont(Fonts::Titr, 16), Ink);
    cell(p, QRectF(630, 1071, 8505, 480), QStringLiteral(" تست شخصيتي 16 عاملي پالورا"),
        TextBlock::reportFont(Fonts::Titr, 13), Ink);

    // Subject details.
    const QFont caption = nazanin(11);
    const QFont value = nazanin(11);
    rect(p, QRectF(BlockLeft, 1760, BlockRight - BlockLeft, 390), BandFill);
    rect(p, QRectF(BlockLeft, 2150, BlockRight - BlockLeft, 420));
    const QString values[] = { firstName, lastName, age, sex, maritalStatus, group, date, education };
    for (int i = 0; i < 8; ++i) {
        // The last column is widened left to BlockLeft, and no rule is drawn at its left because
        // the frame stands there. Each rule spans both the caption row and the value row.
        const double l = i == 7 ? BlockLeft : DetailColumns[i].left, r = detailRight(i);
        if (i < 7)
            vline(p, l, 1760, 2570);
        // trimmed removes blanks the table stores around a caption.
        cell(p, QRectF(l, 1780, r - l, 350), QString::fromUtf8(DetailColumns[i].caption).trimmed(), caption, Ink);
        cell(p, QRectF(l, 2195, r - l, 330), values[i], value, Navy,
            i == 6 ? Qt::LeftToRight : Qt::RightToLeft); // the date keeps its digit order
    }

    // Second-order scores.
    rect(p, QRectF(BlockLeft, 2850, BlockRight - BlockLeft, 430), BandFill);
    cell(p, QRectF(BlockLeft, 2880, BlockRight - BlockLeft, 370), QStringLiteral("عوامل مرتبه دوم"), nazanin(12), Ink);
    rect(p, QRectF(BlockLeft, 3280, BlockRight - BlockLeft, 1000));
    for (int i = 0; i < 8; ++i) {
        const double l = i == 7 ? BlockLeft : SecondLefts[i], r = secondRight(i);
        if (i < 7)
            vline(p, l, 3280, 4280);
        cell(p, QRectF(l, 3339, r - l, 520), QString::fromUtf8(SecondCaptions[i]), nazanin(10), Ink);
        // The last value cell is widened left to BlockLeft to match its caption cell. value(i)
        // gives an empty text when fewer than eight scores are given.
        cell(p, secondOrderCell(i).adjusted(i == 7 ? BlockLeft - SecondLefts[7] : 0, 0, 0, 0), secondOrder.value(i),
            value, Navy, Qt::LeftToRight);
    }

    // Raw scores and stens: heading, factor letters, values.
    const QStringList *rows[] = { &raw, &iranian, &foreign };
    // Each row number indexes ScoreBlocks, rows and Row alike.
    for (int row = 0; row < 3; ++row) {
        const ScoreBlock &b = ScoreBlocks[row];
        const double left = FactorLefts[0];
        // The band starts 40 twips above the heading top, and the heading's text box ends 40 twips
        // above the letter row.
        rect(p, QRectF(left, b.headingTop - 40, BlockRight - left, b.letterTop - b.headingTop + 40), BandFill);
        cell(p, QRectF(left, b.headingTop, BlockRight - left, b.letterTop - b.headingTop - 40),
            QString::fromUtf8(b.heading), nazanin(12), Ink);
        // The frame reaches 40 twips below the value cell, and the value text is drawn 20 twips
        // lower inside it.
        rect(p, QRectF(left, b.letterTop, BlockRight - left, b.valueTop + CellHeight + 40 - b.letterTop));
        p.save();
        p.setPen(QPen(Rule, 8));
        p.drawLine(QPointF(left, b.valueTop), QPointF(BlockRight, b.valueTop));
        p.restore();
        for (int k = 0; k < 16; ++k) {
            // No rule is drawn at the first factor's left, because the frame's edge is already
            // there.
            if (k > 0)
                vline(p, FactorLefts[k], b.letterTop, b.valueTop + CellHeight + 40);
            cell(p, QRectF(FactorLefts[k], b.letterTop, factorRight(k) - FactorLefts[k], b.valueTop - b.letterTop),
                QString::fromLatin1(FactorLetters[k]), nazanin(10), Ink, Qt::LeftToRight);
            cell(p, scoreCell(Row(row), k).adjusted(0, 20, 0, 20), rows[row]->value(k), value, Navy, Qt::LeftToRight);
        }
    }

    // Unanswered items, and the caveat past the limit.
    if (unanswered >= 0) {
        // The count line is drawn only when the count is known, not -1. The caveat gets a box
        // twice as high and is top-aligned (vcentre false), so a wrapped warning reads from its
        // top.
        TextBlock::drawInBox(p, QRectF(BlockLeft, 8420, BlockRight - BlockLeft, 330), Unanswered::countLine(unanswered),
            nazanin(11), Navy, TextBlock::Right);
        if (Unanswered::tooMany(unanswered))
            TextBlock::drawInBox(p, QRectF(BlockLeft, 8750, BlockRight - BlockLeft, 660),
                Unanswered::caveat(unanswered), nazanin(11), CaveatRed, TextBlock::Right, Qt::RightToLeft, false);
    }

    // Address.
    // The caption's colon comes first in the text: laid out left to right it
    // stands after the word, as a Persian reader expects.
    TextBlock::drawInBox(p, QRectF(8567, 10773, BlockRight - 8567, 330), QStringLiteral(":آدرس"), nazanin(11), Ink,
        TextBlock::Right, Qt::LeftToRight);
    // The address box is 753 twips high against the caption's 330, and it is top-aligned, so an
    // address of several lines starts level with the caption's top.
    TextBlock::drawInBox(
        p, QRectF(1638, 10773, 8500 - 1638, 753), address, nazanin(11), Navy, TextBlock::Right, Qt::RightToLeft, false);
    p.restore();
}
