/*
 * Paints the three chart kinds (bars; a single profile with its second-order chart; a paired
 * profile of two subjects) from a ProfileSheet, laid out in design twips. The public entry points
 * first work out which part of the design to show with contentRect. They fit that part uniformly
 * and centred into the target, clip to it and fill the background, then call paintDesign, which
 * picks paintBar, paintLine or paintPaired. These draw grids, captions and numbers through the
 * helpers in the anonymous namespace. The bars and profile lines come from the segments and
 * rectangles already stored in sheet.layout; no geometry is computed here, so the layout must be
 * drawn before painting.
 */
#include "profile/ProfileRenderer.h"

#include "profile/ChartGeometry.h"
#include "profile/SubjectSummary.h"
#include "store/Fonts.h"
#include "store/Twips.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

using namespace ChartGeometry;

namespace
{

const QColor Maroon(128, 0, 0);
const QColor Navy(0, 0, 128);
const QColor Purple(230, 85, 147);
const QColor InactiveTitle(160, 180, 200); // inactive title-bar colour, as the grid colour
const QColor BarGrid(110, 110, 110);
const QColor PairedBack(116, 211, 179);
const QColor Caveat(170, 0, 0);
// Pen widths are whole screen pixels expressed in twips. At 15 twips per pixel they are 30, 45 and
// 75 twips, so at scale 1 they show as 2, 3 and 5 pixels.
constexpr int GridPen = 2 * Twips::PerPixel;
constexpr int BlackPen = 3 * Twips::PerPixel;
constexpr int PurplePen = 5 * Twips::PerPixel;

// Left and Right are applied with AlignAbsolute, so they keep their side even when the layout
// direction is right to left; Centre reads the same either way.
enum Align { Left, Right, Centre };

// Fonts are sized in design twips (1 point = 20 twips) so that text scales
// with the rest of the picture on every device.
QFont font(double points, bool bold = true)
{
    // Only the family and weight come from Fonts::nazanin: the size it is asked for is replaced at
    // once by a pixel size in twips (10 points gives 200). The painter's scale then turns that
    // into device pixels, and turning hinting off keeps glyphs from being fitted to the device
    // grid.
    QFont f = Fonts::nazanin(12, bold);
    f.setPixelSize(qRound(points * 20));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Draws one line of text, vertically centred in r. TextDontClip lets a long text run past r
// instead of being cut. Numbers and factor letters pass rtl false so they are laid out left to
// right.
void text(QPainter &p, const QRectF &r, const QString &s, Align align, const QFont &f, const QColor &c, bool rtl = true)
{
    p.setFont(f);
    p.setPen(c);
    p.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    int flags = Qt::AlignVCenter | Qt::TextDontClip | Qt::TextSingleLine;
    flags |= align == Left ? (Qt::AlignLeft | Qt::AlignAbsolute)
        : align == Right   ? (Qt::AlignRight | Qt::AlignAbsolute)
                           : int(Qt::AlignHCenter);
    p.drawText(r, flags, s);
}

// The font made smaller, down to 60 %, until the text fits the width.
QFont fitted(QFont f, const QString &s, double width)
{
    // Shrinks in a single step by the ratio of available to measured width. A text 5000 wide in
    // 4000 gives 0.8, so 200 px becomes 160. At 10000 wide the ratio 0.4 is held at 0.6, giving
    // 120 px, and the text still overflows. A zero width skips the division.
    const double w = QFontMetricsF(f).horizontalAdvance(s);
    if (w > width && w > 0)
        f.setPixelSize(qMax(1, int(f.pixelSize() * qMax(0.6, width / w))));
    return f;
}

// Builds a rectangle from its four edges. A right edge left of the left one, or a bottom above the
// top, gives a negative size.
QRectF band(double left, double right, double top, double bottom)
{
    return QRectF(left, top, right - left, bottom - top);
}

// Every column position gets a vertical line. The first and last start at outerTop and the inner
// ones at innerTop, so the outer frame can reach up around a caption band above the grid. Each row
// position then gets a full-width horizontal line. cols must not be empty, since front() and
// back() are read.
template <typename Cols, typename Rows>
void grid(QPainter &p, const Cols &cols, const Rows &rows, int outerTop, int innerTop, int bottom, const QColor &colour)
{
    p.setPen(QPen(colour, GridPen, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < int(cols.size()); ++i) {
        const bool outer = i == 0 || i == int(cols.size()) - 1;
        p.drawLine(QPointF(cols[i], outer ? outerTop : innerTop), QPointF(cols[i], bottom));
    }
    for (int y : rows)
        p.drawLine(QPointF(cols.front(), y), QPointF(cols.back(), y));
}

// "1" … "10" centred in the ten columns of a grid.
template <typename Cols> void columnNumbers(QPainter &p, const Cols &cols, double top, double bottom, const QFont &f)
{
    // Needs at least eleven column positions: number s is centred between cols[s - 1] and cols[s].
    for (int s = 1; s <= 10; ++s)
        text(p, band(cols[s - 1], cols[s], top, bottom), QString::number(s), Centre, f, Qt::black, false);
}

// Header strip: two rows of caption/value pairs laid out right to left,
// spread over the width, shrunk when they would not fit.
void header(QPainter &p, const QStringList &fields, double width, double top, double rowHeight)
{
    // Captions and values are measured at 12 points (240 px) and spaced evenly inside a 240-twip
    // margin on each side.
    const double margin = 240;
    const double avail = width - 2 * margin;
    double y = top;
    for (const QStringList &row : SubjectSummary::headerRows(fields)) {
        QFont f = font(12);
        QFontMetricsF fm(f);
        const double space = fm.horizontalAdvance(QLatin1Char(' '));
        QVector<double> capW, valW;
        double total = 0;
        // Pairs are taken two items at a time, so an odd last caption without a value is not
        // drawn.
        for (int i = 0; i + 1 < row.size(); i += 2) {
            capW << fm.horizontalAdvance(row[i].trimmed());
            valW << fm.horizontalAdvance(row[i + 1]);
            total += capW.last() + space + valW.last();
        }
        const int n = capW.size();
        double gap = n > 1 ? (avail - total) / (n - 1) : 0;
        double shrink = 1.0;
        // When even spacing would leave less than 240 between pairs, the gaps are fixed at 240 and
        // the type shrinks to fit the rest, down to 60 %. For example, with avail 9000, four pairs
        // and a total of 10000: shrink = (9000 - 720) / 10000 = 0.828, so 240 px becomes 199.
        if (gap < 240) { // too long for the strip: smaller type, fixed gaps
            gap = 240;
            shrink = qMax(0.6, (avail - gap * (n - 1)) / total);
            f.setPixelSize(qMax(1, qRound(f.pixelSize() * shrink)));
        }
        // Wide spacing is capped at 900, so a short row stays grouped at the right instead of
        // spreading across the strip.
        gap = qMin(gap, 900.0);
        // Pairs run from the right edge leftwards: the caption, one space, its value, then the
        // gap. Widths measured at full size are multiplied by shrink, not measured again.
        double right = width - margin;
        for (int i = 0; i < n; ++i) {
            const double cw = capW[i] * shrink, vw = valW[i] * shrink;
            text(p, band(right - cw, right, y, y + rowHeight), row[2 * i].trimmed(), Right, f, Qt::black);
            const double vr = right - cw - space * shrink;
            text(p, band(vr - vw, vr, y, y + rowHeight), row[2 * i + 1], Right, f, Navy);
            right = vr - vw - gap;
        }
        y += rowHeight;
    }
}

// Subject 1 of the paired chart and the single profiles: solid; subject 2:
// dashed, so that the two read apart without colour too.
QPen profilePen(const QColor &c, int width, bool dashed)
{
    QPen pen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Round caps would lengthen every dash by half a pen width at each end and close the gaps, so
    // dashed pens use flat caps.
    if (dashed) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern({ 2.2, 1.6 }); // in pen widths: 165 twips drawn, 120 left out
    }
    return pen;
}

// Draws a chain of layout segments as one open path with the given colour, width and dash.
void segments(QPainter &p, const QVector<ProfileLayout::Segment> &segs, const QColor &c, int width, bool dashed = false)
{
    p.setPen(profilePen(c, width, dashed));
    // One path, so that a dash pattern runs on from segment to segment.
    QPainterPath path;
    for (const auto &s : segs)
        if (s.isPlaced()) {
            // A segment that starts where the last one ended continues the subpath; any other
            // segment starts a new one. A segment whose end is not placed is skipped, so it breaks
            // the line rather than being bridged.
            if (path.isEmpty() || path.currentPosition() != QPointF(s.x1, s.y1))
                path.moveTo(s.x1, s.y1);
            path.lineTo(s.x2, s.y2);
        }
    // With no brush, the open path is only stroked; a brush would fill the area it encloses.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Factor rows: letters at both ends, pole captions on one side.
template <typename Rows>
void factorRows(QPainter &p, const Rows &rowLines, QRectF letterL, QRectF letterR, QRectF caption, Align captionAlign,
    const QFont &f)
{
    // Factor k sits between row lines k + 2 and k + 3, so the first two bands of the list are
    // skipped. Only the left and right edges of the three rectangles are used; the vertical extent
    // comes from the row lines, which is why callers pass a height of 1.
    for (int k = 0; k < FactorCount; ++k) {
        const double top = rowLines[k + 2], bottom = rowLines[k + 3];
        const QString letter = factorLetters()[k];
        text(p, band(letterL.left(), letterL.right(), top, bottom), letter, Centre, f, Qt::black, false);
        text(p, band(letterR.left(), letterR.right(), top, bottom), letter, Centre, f, Qt::black, false);
        text(p, band(caption.left(), caption.right(), top, bottom), poleCaptions()[k].trimmed(), captionAlign, f,
            Qt::black);
    }
}

template <typename Rows>
void secondOrderRows(QPainter &p, const Rows &rowLines, QRectF letter, QRectF low, QRectF high, const QFont &f)
{
    // Second-order row r sits between row lines r + 1 and r + 2. The low caption is right-aligned
    // and the high caption left-aligned, so each one ends next to the grid's side.
    static const QStringList letters { "A", "B", "C", "D", "E" };
    for (int r = 0; r < SecondOrderCount; ++r) {
        const double top = rowLines[r + 1], bottom = rowLines[r + 2];
        text(p, band(letter.left(), letter.right(), top, bottom), letters[r], Centre, f, Qt::black, false);
        text(p, band(low.left(), low.right(), top, bottom), secondOrderLow()[r], Right, f, Qt::black);
        text(p, band(high.left(), high.right(), top, bottom), secondOrderHigh()[r], Left, f, Qt::black);
    }
}

// A profile of a protocol with too many unanswered items says so in plain
// words, one line per subject concerned.
void caveatLines(QPainter &p, const QStringList &caveats, const QRectF &r)
{
    const double line = r.height() / qMax<qsizetype>(1, caveats.size());
    for (int i = 0; i < caveats.size(); ++i)
        text(p, QRectF(r.left(), r.top() + i * line, r.width(), line), caveats[i], Centre,
            fitted(font(9.75), caveats[i], r.width()), Caveat);
}

// The title under the header; with a caveat, the title over the caveat.
void titleBlock(QPainter &p, const ProfileSheet &s, double width, double headerBottom, double titleBottom)
{
    // A thin grey rule, inset 120 on each side, separates the header from the title.
    p.setPen(QPen(QColor(200, 200, 200), Twips::PerPixel));
    p.drawLine(QPointF(120, headerBottom), QPointF(width - 120, headerBottom));
    const QStringList caveats = s.showCaveat ? s.caveats() : QStringList();
    // Without caveats, the title fills the band from the rule to titleBottom. With caveats, the
    // title takes 300 twips and the caveats take the rest, running 40 past titleBottom. In the bar
    // chart (rule 900, titleBottom 1440) the title is 900–1200 and the caveats 1200–1480.
    const double titleEnd = caveats.isEmpty() ? titleBottom : headerBottom + 300;
    text(p, band(0, width, headerBottom, titleEnd), s.title, Centre, fitted(font(14.25), s.title, width - 240), Maroon);
    if (!caveats.isEmpty())
        caveatLines(p, caveats, band(120, width - 120, titleEnd, titleBottom + 40));
}

// Bar chart: header and title only when showHeader is set, then the grid and a row per factor with
// its sten text and its bar.
void paintBar(QPainter &p, const ProfileSheet &s)
{
    const QFont f = font(10);
    if (s.showHeader) {
        header(p, s.fields, BarWidth, 90, 390);
        titleBlock(p, s, BarWidth, 900, 1440);
    }
    // The outer lines start at 1530 and the inner ones at 1800, leaving the caption band 1530–1800
    // open across the grid.
    grid(p, BarColumns, BarRowLines, 1530, 1800, BarGridBottom, BarGrid);
    text(p, band(BarColumns.front(), BarColumns.back(), 1530, 1800), QStringLiteral("نمرات تراز شده"), Centre, f,
        Qt::black);
    columnNumbers(p, BarColumns, 1800, 2070, f);
    factorRows(p, BarRowLines, QRectF(735, 0, 270, 1), QRectF(7170, 0, 270, 1), QRectF(7470, 0, 2950, 1), Left, f);
    for (int k = 0; k < FactorCount; ++k) {
        text(p, band(330, 735, BarRowLines[k + 2], BarRowLines[k + 3]), s.stens.value(k), Centre, f, Qt::black, false);
        const QRectF r = s.layout.barRect(k);
        // A null rectangle means the layout holds no bar for this factor, so only the sten text is
        // drawn.
        if (r.isNull())
            continue;
        // Fills alternate by row, starting with factor A (k = 0): even rows black and odd rows
        // red, or grey and silver with printColours. The outline is always grey or silver.
        const bool even = k % 2 == 0;
        QColor fill = even ? QColor(Qt::black) : QColor(255, 0, 0);
        if (s.printColours)
            fill = even ? QColor(128, 128, 128) : QColor(192, 192, 192);
        p.setPen(QPen(even ? QColor(128, 128, 128) : QColor(192, 192, 192), Twips::PerPixel));
        p.setBrush(fill);
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
    }
}

// Single profile: the factor grid with its black line, then the second-order grid below it with
// its own black line and the five score texts.
void paintLine(QPainter &p, const ProfileSheet &s)
{
    const QFont f = font(10);
    if (s.showHeader) {
        header(p, s.fields, LineWidth, 45, 360);
        titleBlock(p, s, LineWidth, 780, 1320);
    }
    grid(p, LineColumns, LineRowLines, 1370, 1635, LineGridBottom, InactiveTitle);
    text(p, band(LineColumns.front(), LineColumns.back(), 1365, 1635), QStringLiteral("نمرات تراز شده"), Centre, f,
        Qt::black);
    columnNumbers(p, LineColumns, 1635, 1905, f);
    factorRows(p, LineRowLines, QRectF(2580, 0, 270, 1), QRectF(9015, 0, 270, 1), QRectF(90, 0, 2460, 1), Right, f);
    for (int k = 0; k < FactorCount; ++k)
        text(p, band(9330, 9780, LineRowLines[k + 2], LineRowLines[k + 3]), s.stens.value(k), Centre, f, Qt::black,
            false);
    segments(p, s.layout.profile(0), Qt::black, BlackPen);

    // outerTop equals innerTop here: the second-order grid has no caption band, and its column
    // numbers sit directly below its top.
    grid(p, SecondColumns, SecondRowLines, 6705, 6705, SecondGridBottom, InactiveTitle);
    columnNumbers(p, SecondColumns, 6705, 7020, f);
    secondOrderRows(p, SecondRowLines, QRectF(3630, 0, 270, 1), QRectF(1200, 0, 2400, 1), QRectF(8460, 0, 1800, 1), f);
    for (int r = 0; r < SecondOrderCount; ++r)
        text(p, band(SecondValueLeft, SecondValueLeft + 480, SecondRowLines[r + 1], SecondRowLines[r + 2]),
            s.secondOrder.value(r), Centre, f, Qt::black, false);
    segments(p, s.layout.secondOrder(0), Qt::black, BlackPen);
}

// The paired chart's key: each subject's code and name beside a sample of
// the subject's line, under the second-order chart.
void pairedKey(QPainter &p, const ProfileSheet &s)
{
    // For each subject, a 720-twip sample line ending at PairedKeySampleRight is drawn with that
    // subject's own profile pen, so colour, width and dashes match the chart. The text box stops
    // 120 short of the sample.
    const QFont f = font(9.75);
    const QStringList *fields[] = { &s.fields, &s.fields2 };
    for (int i = 0; i < 2; ++i) {
        const double top = PairedKeyTop + i * PairedKeyRow, mid = top + PairedKeyRow / 2;
        QPainterPath sample;
        sample.moveTo(PairedKeySampleRight, mid);
        sample.lineTo(PairedKeySampleRight - 720, mid);
        p.setPen(profilePen(i == 0 ? QColor(Qt::black) : Purple, i == 0 ? BlackPen : PurplePen, i == 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(sample);
        // value() gives an empty text for a missing field, so a short field list still draws.
        // First and last name are joined and then trimmed, so a missing part leaves no stray
        // space.
        const QString who = QStringLiteral("آزمودني%1: ").arg(i + 1) + QStringLiteral("کد %1").arg(fields[i]->value(0))
            + QStringLiteral("    ") + (fields[i]->value(1) + QLatin1Char(' ') + fields[i]->value(2)).trimmed();
        const QRectF r(PairedKeyLeft, top, PairedKeySampleRight - 720 - 120 - PairedKeyLeft, PairedKeyRow);
        text(p, r, who, Right, fitted(f, who, r.width()), i == 0 ? QColor(Qt::black) : Purple);
    }
}

// Paired chart: caveats in a strip at the top, the two summary lines with their legends, then both
// profiles and both second-order lines.
void paintPaired(QPainter &p, const ProfileSheet &s)
{
    const QFont f = font(10);
    if (s.showCaveat)
        caveatLines(p, s.caveats(), QRectF(75, 20, PairedWidth - 150, 300));
    if (s.showSummaries) {
        const QFont sf = font(9.75);
        text(p, QRectF(75, 330, 9660, 330), s.summary1, Right, fitted(sf, s.summary1, 9660), Qt::black);
        text(p, QRectF(9825, 330, 930, 330), QStringLiteral("آزمودني1"), Right, sf, Qt::black);
        text(p, QRectF(75, 690, 9660, 330), s.summary2, Right, fitted(sf, s.summary2, 9660), Purple);
        text(p, QRectF(9825, 690, 930, 330), QStringLiteral("آزمودني2"), Right, sf, Purple);
    }
    grid(p, PairedColumns, PairedRowLines, 1150, 1410, PairedGridBottom, InactiveTitle);
    text(p, band(PairedColumns.front(), PairedColumns.back(), 1140, 1410), QStringLiteral("نمرات تراز شده"), Centre, f,
        Qt::black);
    columnNumbers(p, PairedColumns, 1410, 1680, f);
    factorRows(p, PairedRowLines, QRectF(2910, 0, 270, 1), QRectF(9345, 0, 300, 1), QRectF(90, 0, 2790, 1), Right, f);
    segments(p, s.layout.profile(0), Qt::black, BlackPen);
    // Subject 2 is drawn after subject 1, so where the lines overlap the purple dashed line lies
    // on top of the black one.
    segments(p, s.layout.profile(1), Purple, PurplePen, true);

    grid(p, PairedSecondColumns, PairedSecondRowLines, 6525, 6525, PairedSecondGridBottom, InactiveTitle);
    columnNumbers(p, PairedSecondColumns, 6525, 6840, f);
    secondOrderRows(
        p, PairedSecondRowLines, QRectF(3990, 0, 270, 1), QRectF(1500, 0, 2460, 1), QRectF(8400, 0, 2000, 1), f);
    segments(p, s.layout.secondOrder(0), Qt::black, BlackPen);
    segments(p, s.layout.secondOrder(1), Purple, PurplePen, true);
    pairedKey(p, s);
}

} // namespace

// Returns the full design size of each kind, in twips; a value outside the three kinds gives an
// empty size.
QSize ProfileRenderer::designSize(ProfileSheet::Kind kind)
{
    switch (kind) {
    case ProfileSheet::Bar:
        return { BarWidth, BarHeight };
    case ProfileSheet::Line:
        return { LineWidth, LineHeight };
    case ProfileSheet::Paired:
        return { PairedWidth, PairedHeight };
    }
    return {};
}

QColor ProfileRenderer::defaultBackground(ProfileSheet::Kind kind)
{
    return kind == ProfileSheet::Paired ? PairedBack : QColor(Qt::white);
}

// Without the header, Bar and Line show everything from 90 above the first row line to 90 below
// their last grid bottom, across the full width. Paired shows the whole design only when both
// summaries and caveat are shown. Otherwise the picture starts at 300, just above the summaries at
// 330 (leaving out the caveat strip), or 90 above the first row line. It then ends 60 below the
// key's two rows.
QRectF ProfileRenderer::contentRect(const ProfileSheet &sheet)
{
    const QRectF design(QPointF(0, 0), QSizeF(designSize(sheet.kind)));
    constexpr double Margin = 90;
    switch (sheet.kind) {
    case ProfileSheet::Bar:
        return sheet.showHeader
            ? design
            : QRectF(0, BarRowLines.front() - Margin, BarWidth, BarGridBottom - BarRowLines.front() + 2 * Margin);
    case ProfileSheet::Line:
        return sheet.showHeader
            ? design
            : QRectF(0, LineRowLines.front() - Margin, LineWidth, SecondGridBottom - LineRowLines.front() + 2 * Margin);
    case ProfileSheet::Paired: {
        if (sheet.showSummaries && sheet.showCaveat)
            return design;
        const double top = sheet.showSummaries ? 300 : PairedRowLines.front() - Margin;
        return QRectF(0, top, PairedWidth, PairedKeyTop + 2 * PairedKeyRow + 60 - top);
    }
    }
    return design;
}

void ProfileRenderer::paint(QPainter &painter, const QRectF &target, const ProfileSheet &sheet)
{
    const QRectF content = contentRect(sheet);
    // The smaller ratio makes the whole content fit. For example, content 10000×8000 twips into a
    // 1000×1000 target gives min(0.1, 0.125) = 0.1: a 1000×800 picture with 100 px free above and
    // below. An empty or negative target gives a scale of 0 or less and draws nothing.
    const double scale = qMin(target.width() / content.width(), target.height() / content.height());
    if (scale <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The order matters: this translation is in device units and centres the scaled picture. After
    // scale(), coordinates are twips, and the last translation brings the content's top-left to
    // the origin.
    painter.translate(target.left() + (target.width() - content.width() * scale) / 2,
        target.top() + (target.height() - content.height() * scale) / 2);
    painter.scale(scale, scale);
    painter.translate(-content.topLeft());
    // IntersectClip keeps any clip the caller already set; save and restore return the painter
    // unchanged.
    painter.setClipRect(content, Qt::IntersectClip);
    painter.fillRect(content, sheet.background.isValid() ? sheet.background : defaultBackground(sheet.kind));
    paintDesign(painter, sheet);
    painter.restore();
}

void ProfileRenderer::paint(QPaintDevice *device, const ProfileSheet &sheet)
{
    QPainter p(device);
    // The target is the whole device, in its own pixels.
    paint(p, QRectF(0, 0, device->width(), device->height()), sheet);
}

QImage ProfileRenderer::image(const ProfileSheet &sheet, double scale)
{
    const QSizeF size = contentRect(sheet).size();
    // Pixel size is twips divided by twips per pixel, times scale. Content 10500 twips wide at 15
    // twips per pixel and scale 2 gives 1400 pixels. paint then computes the same scale back from
    // this size.
    QImage img(qRound(size.width() * scale / Twips::PerPixel), qRound(size.height() * scale / Twips::PerPixel),
        QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    paint(&img, sheet);
    return img;
}

void ProfileRenderer::paintDesign(QPainter &p, const ProfileSheet &sheet)
{
    switch (sheet.kind) {
    case ProfileSheet::Bar:
        paintBar(p, sheet);
        break;
    case ProfileSheet::Line:
        paintLine(p, sheet);
        break;
    case ProfileSheet::Paired:
        paintPaired(p, sheet);
        break;
    }
}
