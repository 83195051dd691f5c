/*
 * Lays out the text once into one QTextLayout per paragraph, plus a flat list of lines that
 * records each line's layout, its index there, its top and its height. Heights and page splits
 * then come from plain arithmetic over that list. draw paints a range of lines shifted up so the
 * first one lands at the given point. drawInBox lays the text out again with smaller fonts until
 * it fits a box.
 */
#include "output/TextBlock.h"

#include "store/Fonts.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLine>

TextBlock::TextBlock(const QString &text, const QFont &font, double width, Align align, Qt::LayoutDirection direction)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    double top = 0;
    const QStringList paragraphs = text.split(breaks);
    for (const QString &para : paragraphs) {
        auto layout = std::make_unique<QTextLayout>(para, font);
        QTextOption option;
        const Qt::LayoutDirection dir = direction == Qt::LayoutDirectionAuto
            ? (para.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight)
            : direction;
        option.setTextDirection(dir);
        option.setAlignment(align == Left ? Qt::AlignLeft | Qt::AlignAbsolute
                : align == Right          ? Qt::AlignRight | Qt::AlignAbsolute
                                          : Qt::AlignHCenter);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        // index is this paragraph's position in m_layouts, taken before the push below, so each
        // Line can find its layout again.
        const int index = int(m_layouts.size());
        int n = 0;
        for (;;) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            // top keeps growing across paragraphs, so every line's top is measured from the start
            // of the block.
            line.setPosition(QPointF(0, top));
            m_lines.push_back({ index, n++, top, line.height() });
            top += line.height();
        }
        layout->endLayout();
        m_layouts.push_back(std::move(layout));
    }
}

TextBlock::~TextBlock() = default;

double TextBlock::height(int from, int to) const
{
    from = qBound(0, from, lineCount());
    to = qBound(from, to, lineCount());
    if (from == to)
        return 0;
    const Line &last = m_lines[to - 1];
    return last.top + last.height - m_lines[from].top;
}

int TextBlock::linesFitting(int from, double h) const
{
    int to = from;
    // The half-unit tolerance keeps rounding in line heights from dropping a line that fits
    // exactly.
    while (to < lineCount() && height(from, to + 1) <= h + 0.5)
        ++to;
    if (to == from && from < lineCount())
        ++to;
    return to - from;
}

void TextBlock::draw(QPainter &painter, const QPointF &topLeft, int from, int to, const QColor &colour) const
{
    from = qBound(0, from, lineCount());
    to = qBound(from, to, lineCount());
    if (from == to)
        return;
    painter.save();
    painter.setPen(colour);
    // Subtracting the first drawn line's top puts line `from` at topLeft even when it is not the
    // block's first line.
    const double shift = m_lines[from].top;
    // A recording (the print preview) would lay the text out again when it
    // is played, losing the order of right-to-left text around punctuation:
    // it gets the glyphs as they stand.
    const bool recording = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Picture;
    for (int i = from; i < to; ++i) {
        const Line &l = m_lines[i];
        const QTextLine line = m_layouts[l.layout]->lineAt(l.line);
        if (!recording) {
            line.draw(&painter, topLeft - QPointF(0, shift));
            continue;
        }
        for (const QGlyphRun &run : line.glyphRuns())
            painter.drawGlyphRun(topLeft - QPointF(0, shift), run);
    }
    painter.restore();
}

QFont TextBlock::reportFont(const QString &family, double points, bool bold)
{
    QFont f = Fonts::face(family, 12, bold);
    // The pixel size holds twips, so 11 points gives 220; it is at least 1 so that a zero or tiny
    // size still gives a valid font.
    f.setPixelSize(qMax(1, qRound(points * 20)));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void TextBlock::drawInBox(QPainter &painter, const QRectF &box, const QString &text, const QFont &font,
    const QColor &colour, Align align, Qt::LayoutDirection direction, bool vcentre, double minScale)
{
    if (text.isEmpty())
        return;
    QFont f = font;
    // Each step scales from this starting size rather than from the last one, so rounding does not
    // build up from step to step.
    const int full = font.pixelSize();
    double scale = 1.0;
    for (;;) {
        TextBlock block(text, f, box.width(), align, direction);
        const double h = block.height();
        // The loop stops when the block fits, within half a unit, or when the scale has reached
        // minScale. The scale falls in steps of 0.05 and is clamped to minScale, so the loop
        // always ends.
        if (h <= box.height() + 0.5 || scale <= minScale) {
            double top = box.top();
            // Centring applies only to a single fitting line. A text still too tall at minScale is
            // drawn from the box's top and cut by linesFitting.
            if (h <= box.height() && vcentre && block.lineCount() == 1)
                top += (box.height() - h) / 2;
            const int n = block.linesFitting(0, box.height());
            block.draw(painter, QPointF(box.left(), top), 0, n, colour);
            return;
        }
        scale = qMax(minScale, scale - 0.05);
        f.setPixelSize(qMax(1, qRound(full * scale)));
    }
}
