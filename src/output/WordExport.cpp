/*
 * Builds and writes a Word document for one chart. content gathers, from a ProfileSheet and the
 * clinic details, everything the document shows, including a chart picture rendered at twice its
 * size. document turns that into a DocxWriter: the clinic header and foot, then the date, summary,
 * title, picture, notes, caveats and interpretation, in that order. writeTo saves the result
 * through a DurableFile. documentsFolder and fileNamePart supply a start folder and a file-name
 * piece for the save dialogs.
 */
#include "output/WordExport.h"

#include "output/ChartPicture.h"
#include "output/DocxWriter.h"
#include "store/DurableFile.h"
#include "store/Twips.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace WordExport
{

namespace
{

const QColor Navy(0, 0, 128);
const QColor Maroon(128, 0, 0);
const QColor CaveatRed(170, 0, 0);
const QColor HeaderBack(232, 253, 255);

// The clinic's header and foot, as the printed report has them: the name
// and the title beside the logo on a light band; the address beside the
// contact lines.
void clinicParts(DocxWriter &doc, const ClinicDetails &clinic)
{
    using S = DocxWriter::Style;
    const QImage logo = clinic.printedLogo();
    constexpr int LogoWidth = 1500;
    // Without a logo the name cell takes the full text width; with one, the logo's cell takes 1500
    // twips of it.
    const int nameWidth = DocxWriter::TextWidth - (logo.isNull() ? 0 : LogoWidth);
    doc.beginRow(logo.isNull() ? QVector<int> { nameWidth } : QVector<int> { nameWidth, LogoWidth }, HeaderBack,
        DocxWriter::Header);
    doc.addParagraph(clinic.name, S { DocxWriter::Centre, 16, QColor(), true, false }, DocxWriter::Header);
    doc.addParagraph(QStringLiteral("16 Personality Factors"), S { DocxWriter::Centre, 12, QColor(), true, true },
        DocxWriter::Header);
    if (!logo.isNull()) {
        // At most 1300 twips (2.3 cm) on its longer side, stored at 400 pixels at most.
        doc.nextCell(DocxWriter::Header);
        const QImage small = logo.width() > 400 || logo.height() > 400
            ? logo.scaled(400, 400, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : logo;
        // The width is 1300 twips times width over height, capped at 1. Example: a 400 by 800 logo
        // gets 650 twips of width, and a wide logo gets 1300.
        doc.addPicture(small, qRound(1300 * qMin(1.0, double(logo.width()) / logo.height())), DocxWriter::Header,
            DocxWriter::Centre);
    }
    doc.endRow(DocxWriter::Header);

    const int half = DocxWriter::TextWidth / 2;
    doc.beginRow({ half, DocxWriter::TextWidth - half }, QColor(), DocxWriter::Footer);
    doc.addText(clinic.address, S { DocxWriter::Justify, 10, QColor(), true, false }, DocxWriter::Footer);
    doc.nextCell(DocxWriter::Footer);
    QString contacts = clinic.contacts;
    // Trailing CR and LF characters are chopped one at a time, so a text ending in CR LF loses
    // both.
    while (contacts.endsWith(QLatin1Char('\n')) || contacts.endsWith(QLatin1Char('\r')))
        contacts.chop(1);
    doc.addText(contacts, S { DocxWriter::Justify, 10, QColor(), true, true }, DocxWriter::Footer);
    doc.endRow(DocxWriter::Footer);
}

DocxWriter document(const Content &c)
{
    using S = DocxWriter::Style;
    DocxWriter doc;
    // The document title falls back to Pallora when the chart has no title.
    doc.setTitle(c.title.isEmpty() ? QStringLiteral("Pallora") : c.title);
    clinicParts(doc, c.clinic);
    doc.addParagraph(QStringLiteral("تاريخ اجراي آزمون: ") + c.testDate, S { DocxWriter::Justify, 10, Navy });
    if (!c.summary.isEmpty())
        doc.addText(c.summary, S { DocxWriter::Justify, 10 });
    doc.addParagraph(c.title, S { DocxWriter::Centre, 14, Maroon });
    doc.addPicture(c.picture, c.pictureWidthTwips, DocxWriter::Body, DocxWriter::Centre);
    for (const QString &note : c.notes)
        doc.addParagraph(note, S { DocxWriter::Justify, 10, Navy });
    for (const QString &caveat : c.caveats)
        doc.addParagraph(caveat, S { DocxWriter::Justify, 11, CaveatRed });
    if (!c.interpretation.isEmpty()) {
        // An empty paragraph separates the interpretation from what comes before it.
        doc.addParagraph(QString());
        doc.addText(c.interpretation);
    }
    return doc;
}

} // namespace

Content content(const ProfileSheet &chart, const ClinicDetails &clinic, const QString &testDate, const QString &summary,
    const QString &interpretation)
{
    Content c;
    const ProfileSheet prepared = ChartPicture::prepared(chart, ChartPicture::ForDocument);
    c.clinic = clinic;
    c.testDate = testDate;
    // Paired charts get no summary or interpretation: those fields stay empty, and document skips
    // them.
    if (chart.kind != ProfileSheet::Paired) {
        c.summary = summary;
        c.interpretation = interpretation;
    }
    c.title = chart.title;
    c.picture = ChartPicture::image(prepared, 2.0);
    // The picture was rendered at scale 2.0, so halving the converted width places it at its
    // unscaled size.
    c.pictureWidthTwips = c.picture.width() * Twips::PerPixel / 2;
    c.notes = chart.unansweredLines();
    c.caveats = chart.caveats();
    return c;
}

bool writeTo(const QString &path, const Content &content, QString *error)
{
    DurableFile file(path);
    // commit runs only after open and write have both succeeded; the first failure fills error and
    // returns false.
    return file.open(error) && document(content).write(&file, error) && file.commit(error);
}

QString documentsFolder()
{
    // A folder that is not there (no documents folder was ever made) would
    // send a file dialog to wherever the program was started from.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() || !QFileInfo(folder).isDir() ? QDir::homePath() : folder;
}

QString fileNamePart(const QString &code)
{
    QString name;
    for (const QChar c : code) {
        // Letters and digits of any script are kept, along with '-' and '_', and every other
        // character becomes '_'. Example: "12/3 a" gives "12_3_a".
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            name += c;
        else
            name += QLatin1Char('_');
    }
    // The name is cut to 64 characters. A name without any letter or digit gets the prefix
    // "subject", so "" gives "subject" and "__" gives "subject__".
    name = name.left(64);
    bool meaningful = false;
    for (const QChar c : name)
        meaningful = meaningful || c.isLetterOrNumber();
    if (!meaningful)
        name = QStringLiteral("subject") + name;
    return name;
}

} // namespace WordExport
