/*
 * Builds a Word document package in memory. The add and row calls queue blocks for each part
 * (body, header, footer) and encode pictures as PNG; nothing is written until toByteArray or write
 * is called. toByteArray zips the fixed parts and calls partXml for each part, which turns the
 * queued blocks into paragraphs and one-row tables in call order. Relationship ids tie the parts
 * together: rId1 styles, rId2 font table, rId3 header, rId4 footer, and rId100 onward the
 * pictures, used alike by relsXml and pictureRun. setFont changes only the document defaults that
 * stylesXml writes.
 */
#include "output/DocxWriter.h"

#include "store/Fonts.h"
#include "store/Language.h"
#include "store/TextRules.h"

#include <QBuffer>
#include <QDateTime>
#include <QFont>
#include <QRegularExpression>
#include <QXmlStreamWriter>
#include <quazip.h>
#include <quazipfile.h>

namespace
{

// Namespace URIs of the generated XML. The XML writers bind the first five to the prefixes w, r,
// wp, a and pic, and relsXml forms each relationship type by appending a name such as styles to R.
const QString W = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString R = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString WP = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
const QString A = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString PIC = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");
const QString RelsNs = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
// One twip is 1/1440 inch and one EMU is 1/914400 inch, so 914400 / 1440 = 635; a picture 9000
// twips wide is 5,715,000 EMU.
constexpr qint64 EmuPerTwip = 635;
// Starting at 100 keeps the picture ids apart from rId1 to rId4, which partXml and relsXml use for
// styles, font table, header and footer.
constexpr int PictureRelBase = 100; // rId100, rId101, … for the pictures

// Characters XML 1.0 cannot carry are left out.
QString xmlSafe(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const ushort u = c.unicode();
        // A valid surrogate pair is copied whole. A lone surrogate, U+FFFE, U+FFFF and every
        // control character below 0x20 other than tab are dropped, so a, U+0001, b becomes ab.
        // Line breaks are dropped as well, which is why addText splits on them first.
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            out += c;
            out += s[++i];
        } else if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF || (u < 0x20 && u != '\t')) {
            continue;
        } else {
            out += c;
        }
    }
    return out;
}

// Shorthands for the w: namespace: an attribute, an empty element, and an empty element with a
// w:val attribute, such as w:sz with value 24.
void attr(QXmlStreamWriter &x, const QString &name, const QString &value)
{
    x.writeAttribute(W, name, value);
}

void empty(QXmlStreamWriter &x, const QString &name)
{
    x.writeEmptyElement(W, name);
}

void valued(QXmlStreamWriter &x, const QString &name, const QString &value)
{
    x.writeEmptyElement(W, name);
    attr(x, QStringLiteral("val"), value);
}

// Writes one archive entry and reports in *error, with the entry's name, the first of three
// failures: opening, a short write, or an error left after closing. error must not be null.
// Callers chain these calls with && so the first failure stops the rest.
bool addEntry(QuaZip &zip, const QString &name, const QByteArray &data, QString *error)
{
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(name))) {
        *error = Language::pick(QStringLiteral("بخش %1 بسته: خطاي %2"), QStringLiteral("zip entry %1: error %2"))
                     .arg(name)
                     .arg(f.getZipError());
        return false;
    }
    if (f.write(data) != data.size()) {
        *error = Language::pick(QStringLiteral("بخش %1 بسته: %2"), QStringLiteral("zip entry %1: %2"))
                     .arg(name, f.errorString());
        return false;
    }
    // The entry is only finished by close, so an error while finishing shows up only in
    // getZipError afterwards.
    f.close();
    if (f.getZipError() != 0) {
        *error = Language::pick(QStringLiteral("بخش %1 بسته: خطاي %2"), QStringLiteral("zip entry %1: error %2"))
                     .arg(name)
                     .arg(f.getZipError());
        return false;
    }
    return true;
}

QByteArray declaration()
{
    // The declaration for the parts written as literal text rather than through QXmlStreamWriter:
    // content types, the root relationships and app.xml.
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
}

} // namespace

// The face every run uses by default; stylesXml puts it in all four font slots and fontTableXml
// lists it.
const QString DocxWriter::Face = QStringLiteral("Nazli");

// Document defaults until setFont is called: 12 points, bold. stylesXml writes them, and a Style
// can turn bold off or set a size for each run.
DocxWriter::DocxWriter()
    : m_points(12)
    , m_bold(true)
{
}

void DocxWriter::setFont(double points, bool bold)
{
    m_points = points;
    m_bold = bold;
}

void DocxWriter::addText(const QString &text, const Style &style, Part part)
{
    // CR LF is tried before CR or LF alone, so a, CR LF, b gives two paragraphs rather than three
    // with an empty one between. Empty text still gives one empty paragraph.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : text.split(breaks))
        addParagraph(line, style, part);
}

void DocxWriter::addParagraph(const QString &text, const Style &style, Part part)
{
    // Tabs survive xmlSafe and become w:tab in textRuns. A line break passed here directly is
    // dropped, not kept.
    Block b;
    b.text = TextRules::persianLetters(xmlSafe(text)); // in the document only, never in what is stored
    b.style = style;
    m_blocks[part] << b;
}

void DocxWriter::addPicture(const QImage &picture, int widthTwips, Part part, Align align)
{
    // A null image adds nothing, so no picture index or media file is used. A non-null image has a
    // nonzero width, which keeps the division below defined.
    if (picture.isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The width is capped at TextWidth and the height follows the aspect ratio. With 9000 twips
    // within TextWidth, an 800×400 image gets 4500 twips, so cx is 5,715,000 EMU and cy is
    // 2,857,500 EMU.
    const int w = qMin(widthTwips, TextWidth);
    Block b;
    b.kind = Block::Picture;
    b.style.align = align;
    // The index into m_pictures selects both the relationship rId(100 + index) and the file
    // media/image(index + 1).png. Adding the same image twice stores it twice.
    b.picture = m_pictures.size();
    b.cx = qint64(w) * EmuPerTwip;
    // The height is cut to whole twips before it is converted to EMU.
    b.cy = qint64(double(w) * picture.height() / picture.width()) * EmuPerTwip;
    m_pictures << png;
    m_blocks[part] << b;
}

void DocxWriter::beginRow(const QVector<int> &cellWidths, const QColor &fill, Part part)
{
    // A row is recorded as marks in the block list: beginRow, then nextCell between cells, then
    // endRow, all in the same part. partXml opens and closes the table elements as it meets these
    // marks, so the calls must be balanced for every table to be closed.
    Block b;
    b.kind = Block::RowBegin;
    b.cellWidths = cellWidths;
    b.fill = fill;
    m_blocks[part] << b;
}

void DocxWriter::nextCell(Part part)
{
    // More nextCell calls than widths give cells of width 0, because partXml reads widths with
    // value().
    Block b;
    b.kind = Block::NextCell;
    m_blocks[part] << b;
}

void DocxWriter::endRow(Part part)
{
    Block b;
    b.kind = Block::RowEnd;
    m_blocks[part] << b;
}

namespace
{

QString hex(const QColor &c)
{
    // QColor::name gives #rrggbb, so pure red becomes FF0000; alpha is left out.
    return c.name().mid(1).toUpper();
}

// stylesXml also writes these properties, with a default Style, as the paragraph default; each
// paragraph still writes its own bidi and jc.
void paragraphProperties(QXmlStreamWriter &x, const DocxWriter::Style &style)
{
    x.writeStartElement(W, QStringLiteral("pPr"));
    if (style.leftToRight)
        valued(x, QStringLiteral("bidi"), QStringLiteral("0")); // right to left is the default
    else
        empty(x, QStringLiteral("bidi"));
    // A Latin line starts at the left; a Persian one is justified, which
    // starts it at the right (a word processor reads "left" and "right" of a
    // right-to-left paragraph differently).
    valued(x, QStringLiteral("jc"),
        style.align == DocxWriter::Centre ? QStringLiteral("center")
            : style.leftToRight           ? QStringLiteral("left")
                                          : QStringLiteral("both"));
    x.writeEndElement();
}

// Writes only what differs from the stylesXml defaults. Bold is switched off explicitly for both
// Latin and complex script, since the default may be bold. An invalid colour, or a size of 0 or
// less, inherits the default.
void runProperties(QXmlStreamWriter &x, const DocxWriter::Style &style)
{
    x.writeStartElement(W, QStringLiteral("rPr"));
    if (!style.bold) {
        valued(x, QStringLiteral("b"), QStringLiteral("0"));
        valued(x, QStringLiteral("bCs"), QStringLiteral("0"));
    }
    if (style.colour.isValid())
        valued(x, QStringLiteral("color"), hex(style.colour));
    if (style.points > 0) {
        // Sizes are in rounded half-points: 10.5 points gives 21, and 12 gives 24.
        const QString halfPoints = QString::number(qRound(style.points * 2));
        valued(x, QStringLiteral("sz"), halfPoints);
        valued(x, QStringLiteral("szCs"), halfPoints);
    }
    // rtl marks the run's text as right to left, matching the bidi of its paragraph.
    if (!style.leftToRight)
        empty(x, QStringLiteral("rtl"));
    x.writeEndElement();
}

void pictureRun(QXmlStreamWriter &x, int picture, qint64 cx, qint64 cy)
{
    // Picture index 0 gives id 1 for docPr and cNvPr, the name picture1.png, and the embed rId100,
    // which relsXml maps to media/image1.png. extent and ext carry the same cx and cy.
    const QString id = QString::number(picture + 1);
    x.writeStartElement(W, QStringLiteral("r"));
    x.writeStartElement(W, QStringLiteral("drawing"));
    x.writeStartElement(WP, QStringLiteral("inline"));
    for (const char *d : { "distT", "distB", "distL", "distR" })
        x.writeAttribute(QString::fromLatin1(d), QStringLiteral("0"));
    x.writeEmptyElement(WP, QStringLiteral("extent"));
    x.writeAttribute(QStringLiteral("cx"), QString::number(cx));
    x.writeAttribute(QStringLiteral("cy"), QString::number(cy));
    x.writeEmptyElement(WP, QStringLiteral("docPr"));
    x.writeAttribute(QStringLiteral("id"), id);
    x.writeAttribute(QStringLiteral("name"), QStringLiteral("Picture %1").arg(id));
    x.writeStartElement(WP, QStringLiteral("cNvGraphicFramePr"));
    x.writeEmptyElement(A, QStringLiteral("graphicFrameLocks"));
    // noChangeAspect asks the word processor to keep the aspect ratio when the picture is resized.
    x.writeAttribute(QStringLiteral("noChangeAspect"), QStringLiteral("1"));
    x.writeEndElement();
    x.writeStartElement(A, QStringLiteral("graphic"));
    x.writeStartElement(A, QStringLiteral("graphicData"));
    x.writeAttribute(QStringLiteral("uri"), PIC);
    x.writeStartElement(PIC, QStringLiteral("pic"));
    x.writeStartElement(PIC, QStringLiteral("nvPicPr"));
    x.writeEmptyElement(PIC, QStringLiteral("cNvPr"));
    x.writeAttribute(QStringLiteral("id"), id);
    x.writeAttribute(QStringLiteral("name"), QStringLiteral("picture%1.png").arg(id));
    x.writeEmptyElement(PIC, QStringLiteral("cNvPicPr"));
    x.writeEndElement(); // nvPicPr
    x.writeStartElement(PIC, QStringLiteral("blipFill"));
    x.writeEmptyElement(A, QStringLiteral("blip"));
    x.writeAttribute(R, QStringLiteral("embed"), QStringLiteral("rId%1").arg(PictureRelBase + picture));
    x.writeStartElement(A, QStringLiteral("stretch"));
    x.writeEmptyElement(A, QStringLiteral("fillRect"));
    x.writeEndElement(); // stretch
    x.writeEndElement(); // blipFill
    x.writeStartElement(PIC, QStringLiteral("spPr"));
    x.writeStartElement(A, QStringLiteral("xfrm"));
    x.writeEmptyElement(A, QStringLiteral("off"));
    x.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    x.writeEmptyElement(A, QStringLiteral("ext"));
    x.writeAttribute(QStringLiteral("cx"), QString::number(cx));
    x.writeAttribute(QStringLiteral("cy"), QString::number(cy));
    x.writeEndElement(); // xfrm
    x.writeStartElement(A, QStringLiteral("prstGeom"));
    x.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
    x.writeEmptyElement(A, QStringLiteral("avLst"));
    x.writeEndElement(); // prstGeom
    x.writeEndElement(); // spPr
    x.writeEndElement(); // pic
    x.writeEndElement(); // graphicData
    x.writeEndElement(); // graphic
    x.writeEndElement(); // inline
    x.writeEndElement(); // drawing
    x.writeEndElement(); // r
}

void textRuns(QXmlStreamWriter &x, const QString &text, const DocxWriter::Style &style)
{
    // Empty text writes no run, so the paragraph stays empty.
    if (text.isEmpty())
        return;
    x.writeStartElement(W, QStringLiteral("r"));
    runProperties(x, style);
    // Each tab becomes a w:tab between text pieces, and empty pieces are skipped: a, tab, tab, b
    // writes t, tab, tab, t. xml:space preserve keeps leading and trailing blanks.
    const QStringList pieces = text.split(QLatin1Char('\t'));
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            empty(x, QStringLiteral("tab"));
        if (pieces[i].isEmpty())
            continue;
        x.writeStartElement(W, QStringLiteral("t"));
        x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        x.writeCharacters(pieces[i]);
        x.writeEndElement();
    }
    x.writeEndElement(); // r
}

// A borderless table row laid out right to left; its first cell opened.
void beginRow(QXmlStreamWriter &x, const QVector<int> &widths, const QColor &fill)
{
    // Each row is a table of its own. bidiVisual orders its cells from the right, and partXml
    // closes tr and tbl at RowEnd.
    x.writeStartElement(W, QStringLiteral("tbl"));
    x.writeStartElement(W, QStringLiteral("tblPr"));
    empty(x, QStringLiteral("bidiVisual"));
    // The table width is the sum of the cell widths: 3000 and 6000 give 9000 twips (dxa). The
    // fixed layout keeps those widths.
    int total = 0;
    for (int w : widths)
        total += w;
    x.writeEmptyElement(W, QStringLiteral("tblW"));
    attr(x, QStringLiteral("w"), QString::number(total));
    attr(x, QStringLiteral("type"), QStringLiteral("dxa"));
    x.writeStartElement(W, QStringLiteral("tblBorders"));
    for (const char *side : { "top", "left", "bottom", "right", "insideH", "insideV" }) {
        x.writeEmptyElement(W, QString::fromLatin1(side));
        attr(x, QStringLiteral("val"), QStringLiteral("nil"));
    }
    x.writeEndElement(); // tblBorders
    x.writeEmptyElement(W, QStringLiteral("tblLayout"));
    attr(x, QStringLiteral("type"), QStringLiteral("fixed"));
    x.writeEndElement(); // tblPr
    x.writeStartElement(W, QStringLiteral("tblGrid"));
    for (int w : widths) {
        x.writeEmptyElement(W, QStringLiteral("gridCol"));
        attr(x, QStringLiteral("w"), QString::number(w));
    }
    x.writeEndElement(); // tblGrid
    x.writeStartElement(W, QStringLiteral("tr"));
}

void beginCell(QXmlStreamWriter &x, int width, const QColor &fill)
{
    // Leaves tc open for the cell's paragraphs. The fill becomes clear shading only when it is
    // valid, and the content is centred vertically.
    x.writeStartElement(W, QStringLiteral("tc"));
    x.writeStartElement(W, QStringLiteral("tcPr"));
    x.writeEmptyElement(W, QStringLiteral("tcW"));
    attr(x, QStringLiteral("w"), QString::number(width));
    attr(x, QStringLiteral("type"), QStringLiteral("dxa"));
    if (fill.isValid()) {
        x.writeEmptyElement(W, QStringLiteral("shd"));
        attr(x, QStringLiteral("val"), QStringLiteral("clear"));
        attr(x, QStringLiteral("color"), QStringLiteral("auto"));
        attr(x, QStringLiteral("fill"), hex(fill));
    }
    valued(x, QStringLiteral("vAlign"), QStringLiteral("center"));
    x.writeEndElement(); // tcPr
}

} // namespace

// Turns one part's blocks into its XML in call order. Each text or picture block becomes one
// paragraph, and row blocks open and close tables around them. Body becomes document with body and
// a section; Header becomes hdr, and Footer becomes ftr.
QByteArray DocxWriter::partXml(Part part) const
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeNamespace(W, QStringLiteral("w"));
    x.writeNamespace(R, QStringLiteral("r"));
    x.writeNamespace(WP, QStringLiteral("wp"));
    x.writeNamespace(A, QStringLiteral("a"));
    x.writeNamespace(PIC, QStringLiteral("pic"));
    x.writeStartElement(W,
        part == Body         ? QStringLiteral("document")
            : part == Header ? QStringLiteral("hdr")
                             : QStringLiteral("ftr"));
    if (part == Body)
        x.writeStartElement(W, QStringLiteral("body"));
    // The row being written: its cells' widths, fill, and whether the open
    // cell holds a paragraph yet (a cell must hold one).
    QVector<int> widths;
    QColor fill;
    int cell = -1;
    bool cellHasParagraph = false;
    for (const Block &b : m_blocks[part]) {
        switch (b.kind) {
        case Block::RowBegin:
            widths = b.cellWidths;
            fill = b.fill;
            cell = 0;
            cellHasParagraph = false;
            ::beginRow(x, widths, fill);
            // The first cell is opened at once, so the next text block lands in it.
            beginCell(x, widths.value(0), fill);
            continue;
        case Block::NextCell:
        case Block::RowEnd:
            // For example, beginRow followed at once by nextCell writes an empty paragraph into
            // the first cell before closing it.
            if (!cellHasParagraph)
                x.writeEmptyElement(W, QStringLiteral("p"));
            x.writeEndElement(); // tc
            if (b.kind == Block::NextCell) {
                // The next cell takes the next width, and its paragraph flag starts over.
                beginCell(x, widths.value(++cell), fill);
                cellHasParagraph = false;
            } else {
                x.writeEndElement(); // tr
                x.writeEndElement(); // tbl
                cell = -1;
            }
            continue;
        case Block::Text:
        case Block::Picture:
            break;
        }
        // Outside a row cellHasParagraph is also set, but the next RowBegin resets it.
        x.writeStartElement(W, QStringLiteral("p"));
        paragraphProperties(x, b.style);
        if (b.kind == Block::Picture)
            pictureRun(x, b.picture, b.cx, b.cy);
        else
            textRuns(x, b.text, b.style);
        x.writeEndElement(); // p
        cellHasParagraph = true;
    }
    if (part == Body) {
        // A document ends with a paragraph.
        if (m_blocks[Body].isEmpty() || m_blocks[Body].last().kind == Block::RowEnd)
            x.writeEmptyElement(W, QStringLiteral("p"));
        // The header and footer references use rId3 and rId4, which relsXml(Body) gives to
        // header1.xml and footer1.xml under the same hasPart checks.
        x.writeStartElement(W, QStringLiteral("sectPr"));
        if (hasPart(Header)) {
            x.writeEmptyElement(W, QStringLiteral("headerReference"));
            attr(x, QStringLiteral("type"), QStringLiteral("default"));
            x.writeAttribute(R, QStringLiteral("id"), QStringLiteral("rId3"));
        }
        if (hasPart(Footer)) {
            x.writeEmptyElement(W, QStringLiteral("footerReference"));
            attr(x, QStringLiteral("type"), QStringLiteral("default"));
            x.writeAttribute(R, QStringLiteral("id"), QStringLiteral("rId4"));
        }
        // Sizes are in twips: 11906 × 16838 is about 210 × 297 mm, margins of 1134 are about 20
        // mm, and header and footer sit 567, about 10 mm, from the edge.
        x.writeEmptyElement(W, QStringLiteral("pgSz"));
        attr(x, QStringLiteral("w"), QStringLiteral("11906"));
        attr(x, QStringLiteral("h"), QStringLiteral("16838"));
        x.writeEmptyElement(W, QStringLiteral("pgMar"));
        for (const char *side : { "top", "right", "bottom", "left" })
            attr(x, QString::fromLatin1(side), QStringLiteral("1134"));
        attr(x, QStringLiteral("header"), QStringLiteral("567"));
        attr(x, QStringLiteral("footer"), QStringLiteral("567"));
        attr(x, QStringLiteral("gutter"), QStringLiteral("0"));
        // bidi makes the section right to left.
        empty(x, QStringLiteral("bidi"));
        x.writeEndElement(); // sectPr
        x.writeEndElement(); // body
    } else if (m_blocks[part].isEmpty() || m_blocks[part].last().kind == Block::RowEnd) {
        x.writeEmptyElement(W, QStringLiteral("p"));
    }
    x.writeEndElement(); // document, hdr or ftr
    x.writeEndDocument();
    return out;
}

QByteArray DocxWriter::documentXml() const
{
    return partXml(Body);
}

QByteArray DocxWriter::stylesXml() const
{
    // Document defaults: the face in every font slot, bold when m_bold is set, and the size from
    // m_points in half-points (12 gives 24). The language is English, with Persian for
    // right-to-left text, and the paragraph properties are those of a default Style. Normal is the
    // only named style.
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeNamespace(W, QStringLiteral("w"));
    x.writeStartElement(W, QStringLiteral("styles"));
    x.writeStartElement(W, QStringLiteral("docDefaults"));
    x.writeStartElement(W, QStringLiteral("rPrDefault"));
    x.writeStartElement(W, QStringLiteral("rPr"));
    x.writeEmptyElement(W, QStringLiteral("rFonts"));
    for (const char *which : { "ascii", "hAnsi", "cs", "eastAsia" })
        attr(x, QString::fromLatin1(which), Face);
    if (m_bold) {
        empty(x, QStringLiteral("b"));
        empty(x, QStringLiteral("bCs"));
    }
    const QString halfPoints = QString::number(qRound(m_points * 2));
    valued(x, QStringLiteral("sz"), halfPoints);
    valued(x, QStringLiteral("szCs"), halfPoints);
    x.writeEmptyElement(W, QStringLiteral("lang"));
    attr(x, QStringLiteral("val"), QStringLiteral("en-US"));
    attr(x, QStringLiteral("bidi"), QStringLiteral("fa-IR"));
    x.writeEndElement(); // rPr
    x.writeEndElement(); // rPrDefault
    x.writeStartElement(W, QStringLiteral("pPrDefault"));
    paragraphProperties(x, Style());
    x.writeEndElement(); // pPrDefault
    x.writeEndElement(); // docDefaults
    x.writeStartElement(W, QStringLiteral("style"));
    attr(x, QStringLiteral("type"), QStringLiteral("paragraph"));
    attr(x, QStringLiteral("default"), QStringLiteral("1"));
    attr(x, QStringLiteral("styleId"), QStringLiteral("Normal"));
    valued(x, QStringLiteral("name"), QStringLiteral("Normal"));
    x.writeEndElement(); // style
    x.writeEndElement(); // styles
    x.writeEndDocument();
    return out;
}

QByteArray DocxWriter::fontTableXml() const
{
    // The installed face, with the name Persian documents commonly give
    // their face as the alternative.
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeNamespace(W, QStringLiteral("w"));
    x.writeStartElement(W, QStringLiteral("fonts"));
    x.writeStartElement(W, QStringLiteral("font"));
    attr(x, QStringLiteral("name"), Face);
    valued(x, QStringLiteral("altName"), Fonts::Nazanin);
    valued(x, QStringLiteral("charset"), QStringLiteral("B2"));
    valued(x, QStringLiteral("family"), QStringLiteral("auto"));
    valued(x, QStringLiteral("pitch"), QStringLiteral("variable"));
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

QByteArray DocxWriter::contentTypesXml() const
{
    // A fixed list. The png default covers every media image, and the header and footer parts are
    // listed in every package.
    return declaration()
        + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Default Extension=\"png\" ContentType=\"image/png\"/>"
          "<Override PartName=\"/word/document.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
          "<Override PartName=\"/word/styles.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
          "<Override PartName=\"/word/fontTable.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml\"/>"
          "<Override PartName=\"/word/header1.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>"
          "<Override PartName=\"/word/footer1.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>"
          "<Override PartName=\"/docProps/core.xml\" "
          "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
          "<Override PartName=\"/docProps/app.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
          "</Types>";
}

QByteArray DocxWriter::relsXml(Part part) const
{
    // Relationships of one part. Only the body's list names styles, font table, header and footer.
    // Every list gives rId(100 + i) to media/image(i + 1).png, matching the embed ids that
    // pictureRun writes.
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeDefaultNamespace(RelsNs);
    x.writeStartElement(QStringLiteral("Relationships"));
    auto rel = [&](const QString &id, const QString &type, const QString &target) {
        x.writeEmptyElement(QStringLiteral("Relationship"));
        x.writeAttribute(QStringLiteral("Id"), id);
        x.writeAttribute(QStringLiteral("Type"), R + QLatin1Char('/') + type);
        x.writeAttribute(QStringLiteral("Target"), target);
    };
    if (part == Body) {
        rel(QStringLiteral("rId1"), QStringLiteral("styles"), QStringLiteral("styles.xml"));
        rel(QStringLiteral("rId2"), QStringLiteral("fontTable"), QStringLiteral("fontTable.xml"));
        if (hasPart(Header))
            rel(QStringLiteral("rId3"), QStringLiteral("header"), QStringLiteral("header1.xml"));
        if (hasPart(Footer))
            rel(QStringLiteral("rId4"), QStringLiteral("footer"), QStringLiteral("footer1.xml"));
    }
    // Every part may show any picture.
    for (int i = 0; i < m_pictures.size(); ++i)
        rel(QStringLiteral("rId%1").arg(PictureRelBase + i), QStringLiteral("image"),
            QStringLiteral("media/image%1.png").arg(i + 1));
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

QByteArray DocxWriter::coreXml() const
{
    // Package metadata: the title only when m_title is set, passed through the same filters as
    // body text; a fixed creator; and the creation time as the current UTC time in ISO 8601.
    QByteArray out;
    QXmlStreamWriter x(&out);
    const QString cp = QStringLiteral("http://schemas.openxmlformats.org/package/2006/metadata/core-properties");
    const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/");
    const QString dcterms = QStringLiteral("http://purl.org/dc/terms/");
    const QString xsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeNamespace(cp, QStringLiteral("cp"));
    x.writeNamespace(dc, QStringLiteral("dc"));
    x.writeNamespace(dcterms, QStringLiteral("dcterms"));
    x.writeNamespace(xsi, QStringLiteral("xsi"));
    x.writeStartElement(cp, QStringLiteral("coreProperties"));
    if (!m_title.isEmpty())
        x.writeTextElement(dc, QStringLiteral("title"), TextRules::persianLetters(xmlSafe(m_title)));
    x.writeTextElement(dc, QStringLiteral("creator"), QStringLiteral("Pallora"));
    x.writeStartElement(dcterms, QStringLiteral("created"));
    x.writeAttribute(xsi, QStringLiteral("type"), QStringLiteral("dcterms:W3CDTF"));
    x.writeCharacters(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

bool DocxWriter::write(QIODevice *device, QString *error) const
{
    QString dummy;
    // The dummy target lets the code below write *error without checking.
    if (!error)
        error = &dummy;
    // The whole package is built in memory first, so a failed build writes nothing to the device.
    // An empty result means failure, and error is already set.
    const QByteArray package = toByteArray(error);
    if (package.isEmpty())
        return false;
    // A short write counts as a failure and reports the device's own error string.
    if (device->write(package) != package.size()) {
        *error = device->errorString();
        return false;
    }
    return true;
}

QByteArray DocxWriter::toByteArray(QString *error) const
{
    QString dummy;
    if (!error)
        error = &dummy;
    // The archive is written into a QBuffer over package, so package holds the finished zip after
    // close.
    QByteArray package;
    QBuffer buffer(&package);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate)) {
        *error = Language::pick(QStringLiteral("بسته سند آغاز نشد (خطاي %1)"),
            QStringLiteral("cannot start the document package (error %1)"))
                     .arg(zip.getZipError());
        return {};
    }
    // The root relationships point to the main document, the core properties and the app
    // properties; app names only the application.
    const QByteArray rootRels = declaration()
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
          "Target=\"word/document.xml\"/>"
          "<Relationship Id=\"rId2\" "
          "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
          "Target=\"docProps/core.xml\"/>"
          "<Relationship Id=\"rId3\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties\" "
          "Target=\"docProps/app.xml\"/>"
          "</Relationships>";
    const QByteArray app = declaration()
        + "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
          "<Application>Pallora</Application></Properties>";
    // Entries go in this order, content types first. The && chain stops at the first failed entry,
    // whose message stays in error.
    bool ok = addEntry(zip, QStringLiteral("[Content_Types].xml"), contentTypesXml(), error)
        && addEntry(zip, QStringLiteral("_rels/.rels"), rootRels, error)
        && addEntry(zip, QStringLiteral("docProps/core.xml"), coreXml(), error)
        && addEntry(zip, QStringLiteral("docProps/app.xml"), app, error)
        && addEntry(zip, QStringLiteral("word/document.xml"), documentXml(), error)
        && addEntry(zip, QStringLiteral("word/styles.xml"), stylesXml(), error)
        && addEntry(zip, QStringLiteral("word/fontTable.xml"), fontTableXml(), error)
        && addEntry(zip, QStringLiteral("word/_rels/document.xml.rels"), relsXml(Body), error);
    // The header and footer parts and their relationships are added only when hasPart reports
    // them, matching the references in document.xml.
    if (ok && hasPart(Header))
        ok = addEntry(zip, QStringLiteral("word/header1.xml"), partXml(Header), error)
            && addEntry(zip, QStringLiteral("word/_rels/header1.xml.rels"), relsXml(Header), error);
    if (ok && hasPart(Footer))
        ok = addEntry(zip, QStringLiteral("word/footer1.xml"), partXml(Footer), error)
            && addEntry(zip, QStringLiteral("word/_rels/footer1.xml.rels"), relsXml(Footer), error);
    // Picture i is stored as word/media/image(i + 1).png, the target of relationship rId(100 + i).
    for (int i = 0; ok && i < m_pictures.size(); ++i)
        ok = addEntry(zip, QStringLiteral("word/media/image%1.png").arg(i + 1), m_pictures[i], error);
    // close runs after a failure too. An error it reports is kept only when nothing failed before,
    // so the first message wins.
    zip.close();
    if (ok && zip.getZipError() != 0) {
        *error = Language::pick(QStringLiteral("بسته سند کامل نشد (خطاي %1)"),
            QStringLiteral("cannot finish the document package (error %1)"))
                     .arg(zip.getZipError());
        ok = false;
    }
    // Callers get an empty array for any failure.
    return ok ? package : QByteArray();
}
