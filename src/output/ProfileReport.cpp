#include "output/ProfileReport.h"

#include "output/TextBlock.h"
#include "profile/ProfileRenderer.h"
#include "store/Fonts.h"

#include <QPainter>

namespace
{

const QColor Navy(0, 0, 128);
const QColor Maroon(128, 0, 0);
const QColor CaveatRed(170, 0, 0);
const QColor HeaderBack(232, 253, 255);

// Places of the design (left, top, width, height in twips).
const QRectF HeaderBand(374, 70, 10425, 1740); // Image1
const QRectF LogoBox(166, 70, 1515, 1395); // Image4
const QRectF NameBox(1871, 183, 8853, 555); // Label8
const QRectF TitleBox(1701, 928, 9000, 435); // Label186
const QRectF DateCaptionBox(2035, 1829, 1485, 270); // Label187
const QRectF DateBox(702, 1829, 1350, 270); // Label188
const QRectF SummaryBox(103, 2216, 10665, 825); // Label1
const QRectF ChartBox(934, 2950, 8955, 6615); // Image2: the chart title, the chart, its notes
const QRectF TextBox(241, 9753, 10395, 3540); // Label4: where the interpretation may start at the latest
constexpr double TitleHeight = 330; // the chart's title (its norm set) over the chart
constexpr double NoteHeight = 270; // a line under the chart (unanswered items, caveat)
const QRectF AddressBox(5448, 103, 5146, 1343); // Label5, in the foot
const QRectF ContactBox(29, 103, 5302, 1343); // Label10, in the foot
constexpr double TextTopOnLaterPages = 3160;
constexpr double Gap = 60;

const QString Title = QStringLiteral("16 Personality Factors ");
const QString DateCaption = QStringLiteral("تاريخ اجراي آزمون:");

QFont textFont(double points)
{
    return TextBlock::reportFont(Fonts::Nazanin, points);
}

// Page geometry in design twips for a page of this size.
struct Frame {
    double scale;
    double height; // the page's height in twips
    double footerTop;
};

Frame frame(const QSizeF &page)
{
    const double s = ProfileReport::scale(page);
    const double h = page.height() / s;
    return { s, h, h - ProfileReport::FooterHeight };
}

// The interpretation laid out for this page size, and which lines go on
// which page.  Shorter texts are made smaller, down to the size of the
// other labels, to stay on the first page; longer ones keep the design
// size and go on over further pages.
struct TextPlan {
    std::unique_ptr<TextBlock> block;
    QVector<int> pageStarts; // first line of every page; pageStarts.size() pages
    int lineCount = 0;
};

TextPlan plan(const QString &text, const Frame &f, double firstTop)
{
    TextPlan p;
    p.pageStarts << 0;
    if (text.isEmpty())
        return p;
    const double firstHeight = qMax(TextBox.bottom() - firstTop, f.footerTop - Gap - firstTop);
    const double laterHeight = f.footerTop - Gap - TextTopOnLaterPages;
    for (double pt = 11.25; pt >= 9.75 - 0.01; pt -= 0.375) {
        p.block = std::make_unique<TextBlock>(text, textFont(pt), TextBox.width(), TextBlock::Right);
        if (p.block->height() <= firstHeight)
            break;
    }
    if (p.block->height() > firstHeight)
        p.block = std::make_unique<TextBlock>(text, textFont(11.25), TextBox.width(), TextBlock::Right);
    p.lineCount = p.block->lineCount();
    int next = p.block->linesFitting(0, firstHeight);
    while (next < p.lineCount) {
        p.pageStarts << next;
        next += p.block->linesFitting(next, laterHeight);
    }
    return p;
}

void paintHeader(QPainter &p, const ProfileReport &r)
{
    p.fillRect(HeaderBand, HeaderBack);
    const QImage logo = r.clinic.printedLogo();
    if (!logo.isNull()) {
        QSizeF size = logo.size();
        size.scale(LogoBox.size(), Qt::KeepAspectRatio);
        const QRectF target(LogoBox.center() - QPointF(size.width() / 2, size.height() / 2), size);
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, logo);
        p.restore();
    }
    TextBlock::drawInBox(p, NameBox, r.clinic.name, textFont(15.75), Qt::black, TextBlock::Centre);
    TextBlock::drawInBox(p, TitleBox, Title, TextBlock::reportFont(Fonts::ArabicTransparent, 12), Qt::black,
        TextBlock::Centre, Qt::LeftToRight);
    p.setPen(QPen(Qt::black, 15));
    p.drawLine(QPointF(52, 1719), QPointF(52 + 10727, 1719));
    p.drawLine(QPointF(52, 1757), QPointF(52 + 10727, 1757));
    TextBlock::drawInBox(p, DateCaptionBox, DateCaption, textFont(9.75), Navy, TextBlock::Right);
    TextBlock::drawInBox(p, DateBox, r.testDate, textFont(9.75), Navy, TextBlock::Right, Qt::LeftToRight);
    TextBlock::drawInBox(p, SummaryBox, r.summary, textFont(9.75), Qt::black, TextBlock::Right, Qt::RightToLeft, false);
}

// The first page's chart area: the chart's title naming its norm set, the
// chart as wide as the area allows (its content only, top aligned), then
// the subjects' unanswered items and, past the limit, the caveat.
struct ChartArea {
    QRectF title, chart;
    QStringList notes;
    QVector<bool> isCaveat;
    double bottom; // where the interpretation may start
};

ChartArea chartArea(const ProfileSheet &chart)
{
    ChartArea a;
    a.title = QRectF(ChartBox.left(), ChartBox.top(), ChartBox.width(), TitleHeight);
    a.notes = chart.unansweredLines();
    a.isCaveat.fill(false, a.notes.size());
    for (const QString &c : chart.caveats()) {
        a.notes << c;
        a.isCaveat << true;
    }
    const double notesHeight = a.notes.size() * NoteHeight;
    const QSizeF content = ProfileRenderer::contentRect(chart).size();
    const double room = ChartBox.bottom() - a.title.bottom() - notesHeight;
    const double scale = qMin(ChartBox.width() / content.width(), room / content.height());
    const QSizeF size = content * scale;
    a.chart = QRectF(
        ChartBox.left() + (ChartBox.width() - size.width()) / 2, a.title.bottom(), size.width(), size.height());
    a.bottom = qMin(TextBox.top(), a.chart.bottom() + notesHeight + Gap * 2);
    return a;
}

void paintChartArea(QPainter &p, const ProfileReport &r, const ChartArea &a)
{
    TextBlock::drawInBox(p, a.title, r.chart.title, textFont(12), Maroon, TextBlock::Centre);
    ProfileRenderer::paint(p, a.chart, r.chart);
    for (int i = 0; i < a.notes.size(); ++i) {
        const QRectF line(TextBox.left(), a.chart.bottom() + i * NoteHeight, TextBox.width(), NoteHeight);
        TextBlock::drawInBox(p, line, a.notes[i], textFont(9.75), a.isCaveat[i] ? CaveatRed : Navy, TextBlock::Right);
    }
}

void paintFooter(QPainter &p, const ProfileReport &r, double top)
{
    p.save();
    p.translate(0, top);
    p.setPen(QPen(Qt::black, 15));
    p.drawLine(QPointF(0, 29), QPointF(10727, 29));
    p.drawLine(QPointF(0, 67), QPointF(10727, 67));
    TextBlock::drawInBox(p, AddressBox, r.clinic.address, TextBlock::reportFont(Fonts::Titr, 9.75), Qt::black,
        TextBlock::Right, Qt::RightToLeft, false);
    TextBlock::drawInBox(p, ContactBox, r.clinic.contacts, TextBlock::reportFont(Fonts::Calibri, 9.75), Qt::black,
        TextBlock::Left, Qt::LayoutDirectionAuto, false);
    p.restore();
}

} // namespace

double ProfileReport::scale(const QSizeF &page)
{
    // The report keeps the width of its design; the page must hold at least
    // the header, the chart, the interpretation's designed height and the
    // foot.
    const double minHeight = TextBox.bottom() + Gap + FooterHeight;
    return qMin(page.width() / Width, page.height() / minHeight);
}

QRectF ProfileReport::chartRect(const QRectF &page) const
{
    const double s = scale(page.size());
    const double left = page.left() + (page.width() - Width * s) / 2;
    const QRectF c = chartArea(chart).chart;
    return QRectF(left + c.left() * s, page.top() + c.top() * s, c.width() * s, c.height() * s);
}

int ProfileReport::pageCount(const QSizeF &page) const
{
    if (page.isEmpty())
        return 1;
    return int(plan(interpretation, frame(page), chartArea(chart).bottom).pageStarts.size());
}

void ProfileReport::paint(QPainter &painter, const QRectF &page, int index) const
{
    if (page.isEmpty())
        return;
    const Frame f = frame(page.size());
    const ChartArea area = chartArea(chart);
    const TextPlan text = plan(interpretation, f, area.bottom);
    if (index < 0 || index >= text.pageStarts.size())
        return;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(page.left() + (page.width() - Width * f.scale) / 2, page.top());
    painter.scale(f.scale, f.scale);

    paintHeader(painter, *this);
    double textTop = TextTopOnLaterPages;
    if (index == 0) {
        // The chart at the printer's resolution, by the renderer itself.
        paintChartArea(painter, *this, area);
        textTop = area.bottom;
    }
    if (text.block) {
        const int from = text.pageStarts[index];
        const int to = index + 1 < text.pageStarts.size() ? text.pageStarts[index + 1] : text.lineCount;
        text.block->draw(painter, QPointF(TextBox.left(), textTop), from, to, Navy);
    }
    paintFooter(painter, *this, f.footerTop);
    painter.restore();
}
