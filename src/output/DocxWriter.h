#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QVector>

class QIODevice;

// How a paragraph of a document looks.
struct DocxStyle {
    // Justified (a line of its own starts at the right; a Latin line, at
    // the left) or centred.
    enum Align { Justify, Centre };
    Align align = Justify;
    double points = 0; // 0: the document's size
    QColor colour; // invalid: black
    bool bold = true;
    bool leftToRight = false; // a Latin line (an e-mail address, a title in English)
};

// A word-processor document (Office Open XML, .docx) of right-to-left
// paragraphs in one Persian face, with pictures inline, a page header and a
// page foot.  Written by hand into a zip package; no office program is
// needed.  Every text goes in with the Persian yeh and kaf (ی, ک), so that
// typed and generated texts read alike whatever face shows them.
class DocxWriter
{
public:
    // The face every run names: the FarsiWeb face the program's package
    // depends on, which a word processor finds installed (nothing is
    // embedded).
    static const QString Face;

    enum Part { Body, Header, Footer };
    using Style = DocxStyle;
    using Align = DocxStyle::Align;
    static constexpr Align Justify = DocxStyle::Justify, Centre = DocxStyle::Centre;

    DocxWriter();

    // The size and weight of every paragraph without its own (default 12,
    // bold).
    void setFont(double points, bool bold);
    void setTitle(const QString &title) { m_title = title; }

    // One paragraph per line of text (CR LF, CR or LF end a paragraph).
    void addText(const QString &text, const Style &style = Style(), Part part = Body);
    void addParagraph(const QString &text, const Style &style = Style(), Part part = Body);
    // A paragraph holding the picture (stored as PNG), widthTwips wide at
    // most and never wider than the text column.
    void addPicture(const QImage &picture, int widthTwips, Part part = Body, Align align = Justify);
    // A row of cells without borders, laid out right to left, on a fill
    // colour (invalid: none): what is added until endRow() goes into the
    // first cell, after nextCell() into the next one.
    void beginRow(const QVector<int> &cellWidths, const QColor &fill, Part part);
    void nextCell(Part part);
    void endRow(Part part);

    int pictureCount() const { return m_pictures.size(); }

    // The parts word/document.xml, word/header1.xml and word/footer1.xml.
    QByteArray documentXml() const;
    QByteArray partXml(Part part) const;
    // The whole package, written to the device or given as bytes (empty
    // on failure).
    bool write(QIODevice *device, QString *error) const;
    QByteArray toByteArray(QString *error) const;

    // Text column of the A4 page with 2 cm margins, in twips.
    static constexpr int TextWidth = 11906 - 2 * 1134;

private:
    struct Block {
        enum Kind { Text, Picture, RowBegin, NextCell, RowEnd } kind = Text;
        QString text;
        Style style;
        int picture = -1; // index into m_pictures
        qint64 cx = 0, cy = 0; // picture extent in EMU
        QVector<int> cellWidths; // RowBegin
        QColor fill; // RowBegin
    };
    QByteArray stylesXml() const;
    QByteArray fontTableXml() const;
    QByteArray contentTypesXml() const;
    QByteArray relsXml(Part part) const;
    QByteArray coreXml() const;
    bool hasPart(Part part) const { return !m_blocks[part].isEmpty(); }

    double m_points;
    bool m_bold;
    QString m_title;
    QVector<Block> m_blocks[3]; // by Part
    QVector<QByteArray> m_pictures; // PNG data
};
