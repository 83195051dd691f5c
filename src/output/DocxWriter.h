#pragma once

#include <QImage>
#include <QString>
#include <QVector>

class QIODevice;

// A word-processor document (Office Open XML, .docx) of right-to-left,
// justified paragraphs in one Persian face, with pictures inline.  Written
// by hand into a zip package; no office program is needed.
class DocxWriter
{
public:
    DocxWriter();

    // The face and size of every paragraph (default "B Nazanin" 12 bold).
    void setFont(const QString &family, double points, bool bold);
    void setTitle(const QString &title) { m_title = title; }

    // One paragraph per line of text (CR LF, CR or LF end a paragraph).
    void addText(const QString &text);
    void addParagraph(const QString &text);
    // A paragraph holding the picture (stored as PNG), widthTwips wide at
    // most and never wider than the text column.
    void addPicture(const QImage &picture, int widthTwips);

    int pictureCount() const { return m_pictures.size(); }

    // The main part, word/document.xml.
    QByteArray documentXml() const;
    // The whole package, written to the device or given as bytes (empty
    // on failure).
    bool write(QIODevice *device, QString *error) const;
    QByteArray toByteArray(QString *error) const;

    // Text column of the A4 page with 2 cm margins, in twips.
    static constexpr int TextWidth = 11906 - 2 * 1134;

private:
    struct Block {
        QString text;
        int picture = -1; // index into m_pictures, or -1 for text
        qint64 cx = 0, cy = 0; // picture extent in EMU
    };
    QByteArray stylesXml() const;
    QByteArray fontTableXml() const;
    QByteArray contentTypesXml() const;
    QByteArray documentRelsXml() const;
    QByteArray coreXml() const;
    QString runFont() const; // the installed face of m_font

    QString m_font;
    double m_points;
    bool m_bold;
    QString m_title;
    QVector<Block> m_blocks;
    QVector<QByteArray> m_pictures; // PNG data
};
