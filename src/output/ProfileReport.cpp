#include "output/ProfileReport.h"

#include "output/TextBlock.h"
#include "profile/ProfileRenderer.h"
#include "store/Fonts.h"

#include <QPainter>

namespace
{

const QColor Navy(0, 0, 128);
const QColor HeaderBack(232, 253, 255);

// Places of the design (left, top, width, height in twips).
const QRectF HeaderBand(374, 70, 10425, 1740); // Image1
const QRectF LogoBox(166, 70, 1515, 1395); // Image4
const QRectF NameBox(1871, 183, 8853, 555); // Label8
const QRectF TitleBox(1701, 928, 9000, 435); // Label186
const QRectF DateCaptionBox(2035, 1829, 1485, 270); // Label187
const QRectF DateBox(702, 1829, 1350, 270); // Label188
const QRectF SummaryBox(103, 2216, 10665, 825); // Label1
const QRectF ChartBox(934, 2950, 8955, 6615); // Image2
const QRectF TextBox(241, 9753, 10395, 3540); // Label4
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

TextPlan plan(const QString &text, const Frame &f)
{
    TextPlan p;
    p.pageStarts << 0;
    if (text.isEmpty())
        return p;
    const double firstHeight = qMax(TextBox.height(), f.footerTop - Gap - TextBox.top());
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

QRectF ProfileReport::chartRect(const QRectF &page)
{
    const double s = scale(page.size());
    const double left = page.left() + (page.width() - Width * s) / 2;
    return QRectF(
        left + ChartBox.left() * s, page.top() + ChartBox.top() * s, ChartBox.width() * s, ChartBox.height() * s);
}

int ProfileReport::pageCount(const QSizeF &page) const
{
    if (page.isEmpty())
        return 1;
    return int(plan(interpretation, frame(page)).pageStarts.size());
}

void ProfileReport::paint(QPainter &painter, const QRectF &page, int index) const
{
    if (page.isEmpty())
        return;
    const Frame f = frame(page.size());
    const TextPlan text = plan(interpretation, f);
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
        ProfileRenderer::paint(painter, ChartBox, chart);
        textTop = TextBox.top();
    }
    if (text.block) {
        const int from = text.pageStarts[index];
        const int to = index + 1 < text.pageStarts.size() ? text.pageStarts[index + 1] : text.lineCount;
        text.block->draw(painter, QPointF(TextBox.left(), textTop), from, to, Navy);
    }
    paintFooter(painter, *this, f.footerTop);
    painter.restore();
}
