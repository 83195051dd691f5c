#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

class QPainter;

// A text laid out for a printed page: paragraphs at the line breaks of the
// text (CR LF, CR or LF), lines wrapped at blanks to a width.  Works in the
// units of the font's pixel size, so the reports lay out in twips and the
// page transform scales the result to any device.
class TextBlock
{
public:
    enum Align { Left, Right, Centre };

    // direction: the paragraphs' base direction; Qt::LayoutDirectionAuto
    // takes each paragraph's first strong letter.
    TextBlock(const QString &text, const QFont &font, double width, Align align,
        Qt::LayoutDirection direction = Qt::RightToLeft);
    ~TextBlock();

    int lineCount() const { return int(m_lines.size()); }
    double height() const { return height(0, lineCount()); }
    double height(int from, int to) const;
    // How many lines from `from` on fit into the height (at least one when
    // any is left, so that a page always makes progress).
    int linesFitting(int from, double height) const;

    // Draws lines [from, to) with their top at topLeft.
    void draw(QPainter &painter, const QPointF &topLeft, int from, int to, const QColor &colour) const;
    void draw(QPainter &painter, const QPointF &topLeft, const QColor &colour) const
    {
        draw(painter, topLeft, 0, lineCount(), colour);
    }

    // A report font: the face of the font table, sized in twips (1 point =
    // 20 twips), without hinting so that it scales evenly.
    static QFont reportFont(const QString &family, double points, bool bold = true);

    // Draws text into a box of a page, made smaller (down to minScale of its
    // size) while it does not fit; what still does not fit is cut at the
    // box's bottom.  Vertically centred when it fits on one line and
    // vcentre is set.
    static void drawInBox(QPainter &painter, const QRectF &box, const QString &text, const QFont &font,
        const QColor &colour, Align align, Qt::LayoutDirection direction = Qt::RightToLeft, bool vcentre = true,
        double minScale = 0.6);

private:
    struct Line {
        int layout;
        int line;
        double top; // within the block
        double height;
    };
    std::vector<std::unique_ptr<QTextLayout>> m_layouts;
    std::vector<Line> m_lines;
};
