/*
 * Tests the Word export: fixed fixtures (a drawn chart, a flat logo, a clinic, and content typed
 * with Arabic yeh and kaf) are written with WordExport::writeTo. The resulting package is unzipped
 * with QuaZip and its XML parts are parsed namespace-aware with QDomDocument to check paragraphs,
 * pictures, fonts and letter forms. Other cases cover a write that must fail without leaving
 * files, the file-name part made from a subject code, and content built from a stored subject's
 * chart. The last case renders the document to PDF with LibreOffice and reads it back through
 * PdfText; it is skipped when either tool is missing.
 */
#include "PdfText.h"
#include "output/DocxWriter.h"
#include "output/ReportContent.h"
#include "output/WordExport.h"
#include "store/Fonts.h"
#include "store/TextRules.h"

#include <QBuffer>
#include <QDomDocument>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <quazip.h>
#include <quazipfile.h>

namespace
{

// WordprocessingML namespace; the parts are parsed with namespace processing on, so every lookup
// must go through elementsByTagNameNS with this URI.
const QString W = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

QImage chart()
{
    // The bars matter to the checks: the red bar spans x 100 to 1000 and y 300 to 380, so pixel
    // (400, 340) must read back red. The 1412 by 1020 size fixes the aspect ratio checked in the
    // drawing's extent.
    QImage img(1412, 1020, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(100, 100, 600, 80, Qt::black);
    p.fillRect(100, 300, 900, 80, Qt::red);
    return img;
}

QImage logo()
{
    // A single flat colour, so the PNG read back from the package can be compared pixel for pixel.
    QImage img(120, 80, QImage::Format_RGB32);
    img.fill(QColor(20, 120, 160));
    return img;
}

// Stored texts as typed: with the Arabic yeh and kaf.
const QString Summary = QStringLiteral("کدآزمودني: 12    نام: سارا    جنس: زن    سن: 28");
// The CRLF separates two paragraphs; package expects them as two document paragraphs, and
// opensInLibreOffice splits on it too.
const QString Interpretation = QStringLiteral("نمره آزمودني در عامل گرمي زياد است\r\nپاراگراف دوم تفسير روانشناس");

ClinicDetails clinic()
{
    ClinicDetails c;
    c.name = QStringLiteral("مرکز مشاوره آرامش");
    c.address = QStringLiteral("تهران، خيابان بهار، شماره 12"); // no lam-alef: poppler reads it back reversed
    // Each contact line is expected as its own footer paragraph after the address.
    c.contacts = QStringLiteral("info@aramesh.example\r\n021-88001122\r\n");
    c.showLogo = true;
    c.logo = logo();
    return c;
}

WordExport::Content content()
{
    WordExport::Content c;
    c.clinic = clinic();
    c.testDate = QStringLiteral("1403/01/17");
    c.summary = Summary;
    c.title = QStringLiteral("نمودار با هنجار ايراني");
    c.picture = chart();
    c.pictureWidthTwips = 10590;
    c.notes = QStringList { QStringLiteral("سوالهاي بي پاسخ: 20 از 187") };
    c.caveats
        = QStringList { QStringLiteral("20 سوال از 187 سوال بي پاسخ مانده است؛ اين نيمرخ ممکن است معتبر نباشد.") };
    c.interpretation = Interpretation;
    return c;
}

QMap<QString, QByteArray> unzip(const QString &path)
{
    // An archive that cannot be opened yields an empty map, so the later contains() checks fail
    // instead of crashing; entries that do not open are left out.
    QMap<QString, QByteArray> parts;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return parts;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile f(&zip);
        if (f.open(QIODevice::ReadOnly))
            parts.insert(zip.getCurrentFileName(), f.readAll());
    }
    return parts;
}

// The paragraphs of a part, "<picture>" for one holding a picture.
QStringList paragraphs(const QByteArray &xml)
{
    QDomDocument doc;
    doc.setContent(xml, true);
    QStringList texts;
    const QDomNodeList ps = doc.elementsByTagNameNS(W, "p");
    for (int i = 0; i < ps.size(); ++i) {
        const QDomElement p = ps.at(i).toElement();
        QString t;
        const QDomNodeList ts = p.elementsByTagNameNS(W, "t");
        for (int j = 0; j < ts.size(); ++j)
            t += ts.at(j).toElement().text();
        // A paragraph holding a drawing is reported as "<picture>" whatever text runs it also has;
        // otherwise all of its w:t texts are joined with nothing between them.
        texts << (p.elementsByTagNameNS(W, "drawing").isEmpty() ? t : QStringLiteral("<picture>"));
    }
    return texts;
}

// A PDF made from a document by LibreOffice, or empty (the reason skipped).
QString throughLibreOffice(const QString &docx, const QString &home)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty() || !PdfText::available())
        return {};
    QProcess lo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LibreOffice keeps its user profile under HOME, so pointing HOME at the test folder keeps the
    // conversion apart from the user's profile.
    env.insert("HOME", home); // a profile of its own
    lo.setProcessEnvironment(env);
    lo.start(soffice, { "--headless", "--norestore", "--convert-to", "pdf", "--outdir", QFileInfo(docx).path(), docx });
    if (!lo.waitForFinished(150000))
        return {};
    // The output takes the document's folder and base name, so ".../lo.docx" becomes ".../lo.pdf".
    // The path is returned even when no file appeared; the caller checks that it exists.
    const QString pdf = QFileInfo(docx).path() + "/" + QFileInfo(docx).completeBaseName() + ".pdf";
    if (!QFile::exists(pdf))
        qWarning() << lo.readAllStandardError();
    return pdf;
}

} // namespace

class TestDocx : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before any test.
    void initTestCase() { Fonts::install(); }
    void package();
    void failedWriteLeavesNothing();
    void fileNamePart_data();
    void fileNamePart();
    void contentOfAChart_data();
    void contentOfAChart();
    void opensInLibreOffice();

private:
    // Shared by package and opensInLibreOffice, and used as HOME for LibreOffice.
    QTemporaryDir m_dir;
};

// The package: every part well formed; the body as the printed report (date,
// summary, the chart's title, the chart, the unanswered items and caveat,
// the interpretation); the clinic's header with the logo and its foot; every
// text with the Persian yeh and kaf; every run in the installed Nazli face,
// nothing embedded.
void TestDocx::package()
{
    const QString path = m_dir.filePath("package.docx");
    WordExport::Content c = content();
    // A control character and a tab are added; the last expected paragraph shows the control
    // character gone and the tab absent from the joined w:t text.
    c.interpretation += QStringLiteral("\r\nنويسه\x01 ناپذيرفتني\tو جدول");
    // Kept to show that writing leaves the caller's texts unchanged.
    const WordExport::Content stored = c;
    QString error;
    QVERIFY2(WordExport::writeTo(path, c, &error), qPrintable(error));
    const auto parts = unzip(path);
    for (const char *name : { "[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/styles.xml",
             "word/fontTable.xml", "word/_rels/document.xml.rels", "word/header1.xml", "word/_rels/header1.xml.rels",
             "word/footer1.xml", "word/media/image1.png", "word/media/image2.png", "docProps/core.xml" })
        QVERIFY2(parts.contains(name), name);
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        QVERIFY2(!it.key().startsWith("word/fonts/"), qPrintable(it.key())); // no face embedded
        // PNG parts are only checked for their names; XML and relationship parts must also parse.
        if (!it.key().endsWith(".xml") && !it.key().endsWith(".rels"))
            continue;
        QDomDocument dom;
        QString why;
        QVERIFY2(dom.setContent(it.value(), true, &why), qPrintable(it.key() + ": " + why));
        // The Arabic yeh and kaf never reach the document.
        const QString text = QString::fromUtf8(it.value());
        // Scans each part's raw text, markup included, for U+064A and U+0643.
        QVERIFY2(!text.contains(QChar(0x064A)) && !text.contains(QChar(0x0643)), qPrintable(it.key()));
    }
    // What was stored stays as typed.
    QCOMPARE(c.interpretation, stored.interpretation);
    QVERIFY(c.summary.contains(QChar(0x064A)));

    // The logo of the header and the chart, as drawn.
    QImage png;
    QVERIFY(png.loadFromData(parts["word/media/image1.png"], "PNG"));
    QCOMPARE(png, logo().convertToFormat(png.format()));
    QVERIFY(png.loadFromData(parts["word/media/image2.png"], "PNG"));
    QCOMPARE(png.size(), chart().size());
    QCOMPARE(png.pixelColor(400, 340), QColor(Qt::red));
    // image2 belongs to the body and image1 to the header, so the two relationship files must
    // point at those names.
    QVERIFY(parts["word/_rels/document.xml.rels"].contains("Target=\"media/image2.png\""));
    QVERIFY(parts["word/_rels/header1.xml.rels"].contains("Target=\"media/image1.png\""));

    // Expected texts go through the same letter conversion, so they match whatever forms it
    // produces.
    const auto P = [](const QString &s) { return TextRules::persianLetters(s); };
    // Body order: date line, summary, title, chart, note, caveat, one empty paragraph, then the
    // interpretation's paragraphs.
    QCOMPARE(paragraphs(parts["word/document.xml"]),
        QStringList({ P("تاريخ اجراي آزمون: 1403/01/17"), P(Summary), P(c.title), "<picture>", P(c.notes[0]),
            P(c.caveats[0]), "", P("نمره آزمودني در عامل گرمي زياد است"), P("پاراگراف دوم تفسير روانشناس"),
            P("نويسه ناپذيرفتنيو جدول") }));
    QCOMPARE(paragraphs(parts["word/header1.xml"]),
        QStringList({ P(c.clinic.name), "16 Personality Factors", "<picture>", "" }));
    QCOMPARE(paragraphs(parts["word/footer1.xml"]),
        QStringList({ P(c.clinic.address), "info@aramesh.example", "021-88001122", "" }));

    QDomDocument styles, fonts;
    QVERIFY(styles.setContent(parts["word/styles.xml"], true));
    QVERIFY(fonts.setContent(parts["word/fontTable.xml"], true));
    // Only the first rFonts in the styles, and the first font in the font table, are checked.
    const QDomElement rFonts = styles.elementsByTagNameNS(W, "rFonts").at(0).toElement();
    for (const char *which : { "ascii", "hAnsi", "cs" })
        QCOMPARE(rFonts.attributeNS(W, which), QStringLiteral("Nazli"));
    QCOMPARE(fonts.elementsByTagNameNS(W, "font").at(0).toElement().attributeNS(W, "name"), QStringLiteral("Nazli"));
    QVERIFY(!parts["word/settings.xml"].contains("embedTrueTypeFonts"));

    QDomDocument doc;
    QVERIFY(doc.setContent(parts["word/document.xml"], true));
    const QDomElement extent
        = doc.elementsByTagNameNS("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing", "extent")
              .at(0)
              .toElement();
    // Extents are in EMU, 635 per twip. The height keeps the chart's 1020/1412 ratio and is
    // truncated to whole twips before scaling: a width of 1412 twips would give cy = 1020 × 635 =
    // 647700.
    QCOMPARE(extent.attribute("cx").toLongLong(), qint64(DocxWriter::TextWidth) * 635); // as wide as the text column
    QCOMPARE(extent.attribute("cy").toLongLong(), qint64(double(DocxWriter::TextWidth) * 1020 / 1412) * 635);
}

void TestDocx::failedWriteLeavesNothing()
{
    QTemporaryDir folder;
    // A plain file named like the target's folder makes the path impossible to create.
    const QString blocker = folder.filePath("Documents");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly)); // a file where the folder should be
    file.close();
    QString error;
    QVERIFY(!WordExport::writeTo(folder.filePath("Documents/x.docx"), content(), &error));
    QVERIFY(!error.isEmpty());
    // Hidden files are listed too, so a leftover temporary file would also fail this check.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList { "Documents" });
    // The blocking file is still empty, so the failed write did not write into it.
    QCOMPARE(QFileInfo(blocker).size(), 0);
}

void TestDocx::fileNamePart_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("part");
    QTest::newRow("digits") << "12"
                            << "12";
    QTest::newRow("Persian digits") << "۱۲"
                                    << "۱۲";
    // The rows expect each slash, backslash, colon and dot to turn into one underscore ("../../x"
    // has six, hence "______x"). A result that is empty or nothing but underscores gets "subject"
    // in front.
    QTest::newRow("parent folder") << "../../x"
                                   << "______x";
    QTest::newRow("only dots") << ".."
                               << "subject__";
    QTest::newRow("absolute") << "/etc/passwd"
                              << "_etc_passwd";
    QTest::newRow("drive") << "C:\\x"
                           << "C__x";
    QTest::newRow("empty") << ""
                           << "subject";
}

void TestDocx::fileNamePart()
{
    QFETCH(QString, code);
    QFETCH(QString, part);
    QCOMPARE(WordExport::fileNamePart(code), part);
}

// The document of a stored subject's chart: its title names the norm set,
// the unanswered items are told, and past the limit the caveat; the
// picture is the chart alone, without the band of the window's header.
void TestDocx::contentOfAChart_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("norms");
    QTest::addColumn<int>("unanswered");
    QTest::addColumn<QString>("title");
    // The title names the norm set. The unanswered counts sit below, at and past 12: only a count
    // above 12 brings a caveat.
    QTest::newRow("bar, Iranian, 3 unanswered")
        << int(ProfileSheet::Bar) << int(NormSet::Iranian) << 3 << QStringLiteral("نمودار با هنجار ايراني");
    QTest::newRow("line, foreign, 12 unanswered")
        << int(ProfileSheet::Line) << int(NormSet::Foreign) << 12 << QStringLiteral("نمودار با هنجار خارجي");
    QTest::newRow("bar, foreign, 187 unanswered")
        << int(ProfileSheet::Bar) << int(NormSet::Foreign) << 187 << QStringLiteral("نمودار با هنجار خارجي");
}

void TestDocx::contentOfAChart()
{
    QFETCH(int, kind);
    QFETCH(int, norms);
    QFETCH(int, unanswered);
    QFETCH(QString, title);
    SubjectRecord s;
    s.fields = { "12", "سارا", "کريمي", "زن", "31", "متأهل", "ديپلم", "1403/02/05", "09:30", "B" };
    QStringList answers;
    // The first `unanswered` items stay empty and the rest cycle through 1 to 3 as 1 + n % 3 (n =
    // 4 gives 2). With 187 unanswered, every answer is empty.
    for (int n = 1; n <= 187; ++n)
        answers << (n <= unanswered ? QString() : QString::number(1 + n % 3));
    s.scores = FactorScores::compute(answers, "زن");
    s.unanswered = unanswered;
    const ProfileSheet sheet = ReportContent::chartSheet(ProfileSheet::Kind(kind), NormSet(norms), s);
    const WordExport::Content c
        = WordExport::content(sheet, clinic(), s.date(), ReportContent::summary(sheet.kind, s), "تفسير");
    QCOMPARE(c.title, title);
    QCOMPARE(c.notes, QStringList { QStringLiteral("سوالهاي بي پاسخ: %1 از 187").arg(unanswered) });
    QCOMPARE(c.caveats.size(), unanswered > 12 ? 1 : 0);
    // The picture's first rows hold the chart's top line, not an empty band.
    int firstInk = -1;
    for (int y = 0; y < c.picture.height() && firstInk < 0; ++y)
        for (int x = 0; x < c.picture.width(); ++x)
            if (qGray(c.picture.pixel(x, y)) < 200) {
                firstInk = y;
                break;
            }
    // firstInk stays -1 for a picture with no dark pixel, and that fails as well as ink starting
    // at row 20 or lower.
    QVERIFY2(firstInk >= 0 && firstInk < 20, qPrintable(QString::number(firstInk)));
}

// The document as a word processor shows it: converted to PDF by
// LibreOffice, it holds the clinic's header and foot, the summary line, the
// chart's title, the unanswered items and the caveat, the interpretation,
// all with the Persian yeh and kaf, and two pictures (the chart, the logo).
void TestDocx::opensInLibreOffice()
{
    if (QStandardPaths::findExecutable("soffice").isEmpty())
        QSKIP("LibreOffice is not installed (apt-get install libreoffice-writer-nogui): document not checked");
    if (!PdfText::available())
        QSKIP("poppler-utils are not installed: document not checked");
    const QString docx = m_dir.filePath("lo.docx");
    QString error;
    QVERIFY2(WordExport::writeTo(docx, content(), &error), qPrintable(error));
    const QString pdf = throughLibreOffice(docx, m_dir.path());
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(PdfText::imageCount(pdf), 2);
    const QString raw = PdfText::text(pdf);
    // The Latin line is checked on the raw text; the Persian pieces are compared after squeezing.
    QVERIFY(raw.contains("16 Personality Factors"));
    // Letters are kept but blanks and colons dropped, so justified spacing and where a colon lands
    // do not matter.
    const QString text = PdfText::squeezed(raw, true).remove(':');
    const WordExport::Content c = content();
    // The summary's fields are separated by four spaces and come apart once justified, so each
    // field is looked for on its own.
    QStringList pieces = Summary.split("    ") + Interpretation.split("\r\n");
    pieces << c.title << c.notes << c.caveats << c.clinic.name << c.clinic.address << "تاريخ اجراي آزمون";
    for (const QString &piece : pieces)
        QVERIFY2(
            text.contains(PdfText::squeezed(TextRules::persianLetters(piece), true).remove(':')), qPrintable(piece));
    // Checked on the raw text, since squeezing with keepLetters true leaves the letters as
    // rendered.
    QVERIFY(!raw.contains(QChar(0x064A)) && !raw.contains(QChar(0x0643)));
    QVERIFY(raw.contains("info@aramesh.example"));
}

QTEST_MAIN(TestDocx)
#include "tst_docx.moc"
