/*
 * Writes report pages to PDF through ReportBook and checks them from outside, reading back the
 * text, word boxes, page counts and picture counts with the PdfText helpers that run poppler's
 * tools. The helpers in the anonymous namespace build subjects, clinic details and a drawn logo in
 * memory; two tests use a TestDataFolder instead. Each PDF goes into one temporary folder under a
 * new numbered name, so no test reads another test's file. initTestCase must run first: it
 * installs the fonts and skips every test when the tools are missing. The last test compares a
 * painter's direct output with a QPicture recording played back.
 */
#include "PdfText.h"
#include "output/ClinicDetails.h"
#include "output/ReportBook.h"
#include "output/ReportContent.h"
#include "output/TextBlock.h"
#include "store/Fonts.h"
#include "store/Schema.h"
#include "support/TestDataFolder.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// A scored subject without a data folder.
SubjectRecord subject(const QString &code, const QString &first, const QString &sex, int seed)
{
    SubjectRecord s;
    s.fields = { code, first, "کريمي", sex, "31", "متأهل", "ديپلم", "1403/02/05", "09:30", "B" };
    // Each item gets an answer from 1 to 3 by 1 + (n * seed) % 3. With seed 7, items 1, 2 and 3
    // get "2", "3" and "1", so different seeds give different score profiles.
    QStringList answers;
    for (int n = 1; n <= Schema::ItemCount; ++n)
        answers << QString::number(1 + (n * seed) % 3);
    s.scores = FactorScores::compute(answers, sex);
    return s;
}

QImage logo()
{
    // The picture is 120 by 80 with a yellow rectangle in it; clinicDetails checks this exact size
    // after the file is read back.
    QImage img(120, 80, QImage::Format_RGB32);
    img.fill(QColor(20, 120, 160));
    QPainter p(&img);
    p.fillRect(30, 20, 60, 40, Qt::yellow);
    return img;
}

ClinicDetails clinic(const QString &name, bool showLogo)
{
    ClinicDetails c;
    c.name = name;
    c.address = "تهران، خيابان بهار، پلاک 12";
    // There are two contact lines, each ended by "\r\n"; profileReport looks for each of them on
    // the page separately.
    c.contacts = "info@aramesh.example\r\n021-88001122\r\n";
    c.showLogo = showLogo;
    c.logo = logo();
    return c;
}

bool contains(const QString &haystack, const QString &needle)
{
    // Both sides go through PdfText::squeezed, so whatever it evens out in the extracted text is
    // evened out in the expected text too.
    return PdfText::squeezed(haystack).contains(PdfText::squeezed(needle));
}

// A summary line is found pair by pair (caption and value): poppler may
// read a long line in pieces, and puts a colon between a right-to-left
// caption and a number on either side of the number.
bool containsSummary(const QString &haystack, const QString &summary)
{
    // Colons are dropped from the page text and from each pair, so it does not matter where
    // poppler places the colon.
    const QString text = PdfText::squeezed(haystack).remove(':');
    // The summary is split into lines at "\r\n" and each line into pairs at four spaces. Every
    // pair must appear somewhere in the text, in any order, and the first missing pair is logged.
    for (const QString &line : summary.split("\r\n"))
        for (const QString &pair : line.split("    "))
            if (!text.contains(PdfText::squeezed(pair).remove(':'))) {
                qWarning() << "not found:" << pair;
                return false;
            }
    return true;
}

} // namespace

class TestReportPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void profileReport_data();
    void profileReport();
    void longInterpretationGoesOn();
    void scoringSheetCells();
    void sheetFromTheDataFolder();
    void clinicDetails_data();
    void clinicDetails();
    void pdfIsWrittenWholeOrNotAtAll();
    void recordedPagesKeepRightToLeftOrder();

private:
    QString writePdf(const ReportBook &book);
    // All files the test writes go into this one folder, which is removed with the test object.
    QTemporaryDir m_dir;
    // This counter gives the numbered file names r1.pdf, r2.pdf and so on.
    int m_files = 0;
};

void TestReportPages::initTestCase()
{
    // The fonts are installed before anything is drawn, so every later test draws with them.
    Fonts::install();
    if (!PdfText::available())
        QSKIP("poppler-utils (pdftotext, pdfimages, pdfinfo) are not installed: apt-get install poppler-utils");
}

QString TestReportPages::writePdf(const ReportBook &book)
{
    // The pre-increment makes the first file r1.pdf. A new name on each call keeps a later check
    // from reading an earlier test's PDF.
    const QString path = m_dir.filePath(QStringLiteral("r%1.pdf").arg(++m_files));
    QString error;
    // A failed write is only logged; the checks that follow then run on a file that was not
    // written.
    if (!book.writePdf(path, &error))
        qWarning() << error;
    return path;
}

void TestReportPages::profileReport_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("clinicName");
    QTest::addColumn<bool>("showLogo");
    // The three rows cover the three chart kinds and the logo cases: shown, flag off, and shown
    // without a clinic name.
    QTest::newRow("bar, logo shown") << int(ProfileSheet::Bar) << "مرکز مشاوره آرامش" << true;
    QTest::newRow("line, logo flag off") << int(ProfileSheet::Line) << "مرکز مشاوره آرامش" << false;
    QTest::newRow("paired, no clinic name") << int(ProfileSheet::Paired) << "" << true;
}

void TestReportPages::profileReport()
{
    QFETCH(int, kind);
    QFETCH(QString, clinicName);
    QFETCH(bool, showLogo);
    const SubjectRecord one = subject("12", "سارا", "زن", 7);
    const SubjectRecord two = subject("15", "رضا", "مرد", 5);
    const ClinicDetails c = clinic(clinicName, showLogo);
    // The paired report takes both subjects and no norm set; the other kinds use one subject with
    // foreign norms.
    ProfileReport r = kind == ProfileSheet::Paired
        ? ReportContent::pairedReport(one, two, c)
        : ReportContent::profileReport(ProfileSheet::Kind(kind), NormSet::Foreign, one, c);
    // Only single-subject reports get a stored interpretation. It has two paragraphs joined by
    // "\r\n".
    if (kind != ProfileSheet::Paired)
        r.interpretation = "تفسير ذخيره شده آزمودني دوازده\r\nپاراگراف دوم تفسير";
    ReportBook book;
    book.add(r);
    const QString pdf = writePdf(book);
    // Even with the interpretation, each of these reports fits on one page.
    QCOMPARE(PdfText::pageCount(pdf), 1);
    const QString text = PdfText::text(pdf);

    QVERIFY(text.contains("16 Personality Factors"));
    QVERIFY(contains(text, "تاريخ اجراي آزمون:"));
    QVERIFY(text.contains(r.testDate));
    // A paired report carries the second subject's test date; a single report carries its own
    // subject's date.
    QCOMPARE(r.testDate, kind == ProfileSheet::Paired ? two.date() : one.date());
    const QStringList summaryLines = r.summary.split("\r\n");
    // There is one summary line per subject, so the paired report has two.
    QCOMPARE(summaryLines.size(), kind == ProfileSheet::Paired ? 2 : 1);
    QVERIFY(containsSummary(text, r.summary));
    QVERIFY(contains(text, c.address));
    QVERIFY(text.contains("info@aramesh.example") && text.contains("021-88001122"));
    // With an empty name, even the words the clinic name is made of must be absent from the page.
    if (clinicName.isEmpty())
        QVERIFY(!contains(text, "مرکز مشاوره"));
    else
        QVERIFY(contains(text, clinicName));
    // The chart is drawn into the page, not pasted as a picture: its texts
    // are on the page and the only picture is the logo, when it is shown.
    QVERIFY(contains(text, "نمرات تراز شده"));
    QVERIFY(contains(text, "جسور - ترسو"));
    // Row "line, logo flag off" expects no image at all, and row "paired, no clinic name" expects
    // exactly one.
    QCOMPARE(PdfText::imageCount(pdf), showLogo ? 1 : 0);
    if (kind == ProfileSheet::Paired) {
        QVERIFY(!contains(text, "تفسير"));
        QVERIFY(!contains(text, "نمودار با هنجار")); // the title is not part of the picture
    } else {
        QVERIFY(contains(text, "تفسير ذخيره شده آزمودني دوازده"));
        QVERIFY(contains(text, "پاراگراف دوم تفسير"));
    }
}

void TestReportPages::longInterpretationGoesOn()
{
    const SubjectRecord one = subject("12", "سارا", "زن", 7);
    // This report uses Iranian norms and no logo, so its pages hold only text and the drawn chart.
    ProfileReport r = ReportContent::profileReport(ProfileSheet::Line, NormSet::Iranian, one, clinic("مرکز", false));
    QStringList paragraphs;
    // Forty long paragraphs are more than one page holds, so the interpretation must run onto
    // later pages.
    for (int i = 1; i <= 40; ++i)
        paragraphs << QStringLiteral("پاراگراف %1 از تفسير: اين آزمودني در اين عامل نمره اي در ميانه دارد و رفتار او "
                                     "در بيشتر موقعيتها متعادل و قابل پيش بيني است.")
                          .arg(i);
    r.interpretation = paragraphs.join("\r\n");
    ReportBook book;
    book.add(r);
    const QString pdf = writePdf(book);
    const int pages = PdfText::pageCount(pdf);
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
    // The page count the book works out for the printable area in points must equal the number of
    // pages actually written.
    QCOMPARE(book.pageCount(ReportBook::pageLayout().paintRect(QPageLayout::Point).size()), pages);
    const QString first = PdfText::text(pdf, 1), last = PdfText::text(pdf, pages);
    QVERIFY(contains(first, "پاراگراف 1 از تفسير"));
    QVERIFY(contains(last, "پاراگراف 40 از تفسير"));
    QVERIFY(contains(first, "نمرات تراز شده"));
    QVERIFY(!contains(last, "نمرات تراز شده")); // the chart only on the first page
    QVERIFY(containsSummary(last, r.summary)); // every page says whose it is
    // Every paragraph is printed once.
    const QString all = PdfText::squeezed(PdfText::text(pdf));
    for (int i = 1; i <= 40; ++i)
        QCOMPARE(all.count(PdfText::squeezed(QStringLiteral("پاراگراف %1 از").arg(i))), 1);
}

void TestReportPages::scoringSheetCells()
{
    const SubjectRecord one = subject("12", "سارا", "زن", 7);
    // The raw cells get "2" to "17" with factor 3 left empty. The second-order values mix 0, a
    // negative value and two-digit values.
    ScoringSheet s = ReportContent::scoringSheet(one, clinic("مرکز مشاوره آرامش", true));
    for (int k = 0; k < 16; ++k)
        s.raw[k] = QString::number(k + 2);
    s.raw[3] = ""; // a factor without points
    s.secondOrder = { "7", "0", "-1", "5", "10", "3", "2", "8" };
    ReportBook book;
    book.add(s);
    const QString pdf = writePdf(book);
    QCOMPARE(PdfText::pageCount(pdf), 1);
    // The scoring sheet holds no picture, even though this clinic's logo flag is on.
    QCOMPARE(PdfText::imageCount(pdf), 0);
    const QString text = PdfText::text(pdf);
    for (const QString &t : { s.clinicName, s.firstName, s.lastName, s.education, s.address,
             QStringLiteral("تست شخصيتي 16 عاملي پالورا"), QStringLiteral("عوامل مرتبه دوم"),
             QStringLiteral("هنجار ايراني"), QStringLiteral("هنجار خارجي"), QStringLiteral("نمره خام") })
        QVERIFY2(contains(text, t), qPrintable(t));

    // Every value in its own cell: map the design cells onto the page.
    const QRectF page = ReportBook::pageLayout().paintRect(QPageLayout::Point);
    // This transform maps design coordinates into the printable size in points; inCell adds the
    // page's top-left offset afterwards.
    const QTransform toPage = ScoringSheet::transform(QRectF(QPointF(0, 0), page.size()));
    const QList<PdfText::Word> words = PdfText::words(pdf);
    // inCell collects the words whose box centre lies inside the mapped cell and joins them with
    // spaces. An empty cell gives an empty string, which is what raw[3] expects.
    auto inCell = [&](const QRectF &design) {
        const QRectF r = toPage.mapRect(design).translated(page.topLeft());
        QStringList found;
        for (const auto &w : words)
            if (r.contains(w.box.center()))
                found << w.text;
        return found.join(' ');
    };
    // Rows 0, 1 and 2 of ScoringSheet::Row are checked against raw, iranian and foreign, in that
    // order.
    const QStringList *rows[] = { &s.raw, &s.iranian, &s.foreign };
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 16; ++k)
            QCOMPARE(inCell(ScoringSheet::scoreCell(ScoringSheet::Row(row), k)), rows[row]->at(k));
    for (int i = 0; i < 8; ++i)
        QCOMPARE(inCell(ScoringSheet::secondOrderCell(i)), s.secondOrder[i]);
}

// The command line's sheet is filled as the scoring window fills its boxes.
void TestReportPages::sheetFromTheDataFolder()
{
    TestDataFolder folder;
    QVERIFY(folder.addSubject("30", "ناشناخته")); // no second-order scores for this sex
    QVERIFY(folder.addSubject("31", "زن"));
    QVERIFY(folder.exec(Schema::MainFile, "UPDATE Answer SET \"3\" = '3', \"26\" = '3' WHERE Code = '31'"));
    SubjectRecord s30, s31;
    QString error;
    QVERIFY(SubjectRecord::load("30", &s30, &error));
    // A code that is not in the folder only makes load return false, with no error text. The code
    // "3" is also a prefix of "30" and "31" and must not match either of them.
    QVERIFY(!SubjectRecord::load("3", &s31, &error) && error.isEmpty());
    QVERIFY(SubjectRecord::load("31", &s31, &error));
    // Subject 30 has no answers, so all 187 items are unanswered.
    QCOMPARE(s30.unanswered, 187);
    // Values that are no answer count as unanswered in the reports too.
    QVERIFY(folder.exec(Schema::MainFile, "UPDATE Answer SET \"4\" = 'x', \"5\" = '4', \"6\" = '2' WHERE Code = '31'"));
    SubjectRecord odd;
    QVERIFY(SubjectRecord::load("31", &odd, &error));
    QCOMPARE(odd.unanswered, 187 - 3);
    QVERIFY(
        folder.exec(Schema::MainFile, "UPDATE Answer SET \"4\" = NULL, \"5\" = NULL, \"6\" = NULL WHERE Code = '31'"));
    const ScoringSheet a = ReportContent::scoringSheet(s30, ClinicDetails());
    // An unscored subject gets sixteen and eight null strings, leaving every raw and second-order
    // cell blank, while the Iranian row still has sixteen entries.
    QCOMPARE(a.raw, QStringList(QVector<QString>(16).toList()));
    QCOMPARE(a.secondOrder, QStringList(QVector<QString>(8).toList()));
    QCOMPARE(a.iranian.size(), 16);
    const ScoringSheet b = ReportContent::scoringSheet(s31, ClinicDetails());
    // Only one raw cell is filled from items 3 and 26, so fifteen stay blank. All eight
    // second-order cells are filled for this sex.
    QCOMPARE(b.raw.count(QString()), 15);
    QCOMPARE(b.secondOrder.count(QString()), 0);
    QCOMPARE(b.date, QStringLiteral("1403/01/17"));
}

void TestReportPages::clinicDetails_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QByteArray>("format");
    // "True", "1", "-1" and " true " show the logo; "False", "0" and an empty flag hide it. The
    // format changes between rows, so the logo must load from BMP, PNG or JPEG content under the
    // same .jpg name.
    QTest::newRow("True, bitmap") << "True" << true << QByteArray("BMP");
    QTest::newRow("1, PNG") << "1" << true << QByteArray("PNG");
    QTest::newRow("-1, JPEG") << "-1" << true << QByteArray("JPEG");
    QTest::newRow("true with blanks") << " true " << true << QByteArray("BMP");
    QTest::newRow("False") << "False" << false << QByteArray("BMP");
    QTest::newRow("0") << "0" << false << QByteArray("PNG");
    QTest::newRow("empty") << "" << false << QByteArray("PNG");
}

void TestReportPages::clinicDetails()
{
    QFETCH(QString, flag);
    QFETCH(bool, shown);
    QFETCH(QByteArray, format);
    TestDataFolder folder;
    QVERIFY(folder.exec(Schema::ThemeFile,
        QStringLiteral("UPDATE Theme SET Name = 'کلينيک', Adress = 'نشاني', T1 = 'a@b.c', T4 = 'site', Check1 = '%1'")
            .arg(flag)));
    QFile file(folder.file("PalloraLogo.jpg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(logo().save(&file, format.constData()));
    file.close();
    const ClinicDetails c = ClinicDetails::load();
    QCOMPARE(c.name, QStringLiteral("کلينيک"));
    QCOMPARE(c.address, QStringLiteral("نشاني"));
    // The contacts are built from T1 and T4, each followed by "\r\n".
    QCOMPARE(c.contacts, QStringLiteral("a@b.c\r\nsite\r\n"));
    QCOMPARE(c.showLogo, shown);
    QCOMPARE(c.logo.size(), QSize(120, 80));
    // logo is loaded whatever the flag says; only printedLogo follows the flag.
    QCOMPARE(c.printedLogo().isNull(), !shown);

    // No logo file, or one that is no picture: no logo, no failure.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    QVERIFY(ClinicDetails::load().printedLogo().isNull());
    QVERIFY(file.remove());
    QVERIFY(ClinicDetails::load().logo.isNull());
}

void TestReportPages::pdfIsWrittenWholeOrNotAtAll()
{
    ReportBook book;
    book.add(ReportContent::scoringSheet(subject("1", "علي", "مرد", 3), clinic("مرکز", false)));
    // A file with other content already sits at the target path, and the new PDF must replace it.
    const QString path = m_dir.filePath("kept.pdf");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();
    QString error;
    // Writing into a folder that does not exist must fail and fill in the error text.
    QVERIFY(!book.writePdf(m_dir.filePath("no-such-folder/x.pdf"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(book.writePdf(path, &error));
    QCOMPARE(PdfText::pageCount(path), 1);
    // Exactly one entry contains "kept", hidden files included, so nothing else is left beside the
    // PDF once it is written.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter("kept").size(), 1);
}

// The print preview records the pages and plays them back; right-to-left
// text with punctuation must come out as it was laid out.
void TestReportPages::recordedPagesKeepRightToLeftOrder()
{
    // The text mixes Persian words with a full stop, a colon and a number, so it holds both
    // writing directions in one line.
    const QString text = "نمره آزمودني متعادل است. سن: 28";
    auto draw = [&](QPainter &p) {
        // Scaled by a quarter, the 7000 by 400 box becomes 1750 by 100 pixels starting at (25,
        // 25), which fits inside the 1800 by 150 image.
        p.scale(0.25, 0.25);
        TextBlock::drawInBox(p, QRectF(100, 100, 7000, 400), text, TextBlock::reportFont(Fonts::Nazanin, 12), Qt::black,
            TextBlock::Right);
    };
    QImage direct(1800, 150, QImage::Format_RGB32);
    direct.fill(Qt::white);
    {
        QPainter p(&direct);
        draw(p);
    }
    QPicture recording;
    {
        QPainter p(&recording);
        draw(p);
    }
    // The played-back image has the same size and white background as the direct one, so the two
    // can be compared pixel by pixel.
    QImage played(direct.size(), QImage::Format_RGB32);
    played.fill(Qt::white);
    {
        QPainter p(&played);
        p.drawPicture(0, 0, recording);
    }
    int ink = 0, differ = 0;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x) {
            // Only the red channel is read, since the text is black on white.
            const int a = qRed(direct.pixel(x, y)), b = qRed(played.pixel(x, y));
            // ink counts the dark pixels of the direct image. differ counts the pixels whose red
            // value differs by more than 64 between the two images.
            ink += a < 128;
            differ += qAbs(a - b) > 64;
        }
    // More than 500 dark pixels shows that the text was drawn at all.
    QVERIFY(ink > 500);
    // Edges may be smoothed a little differently; moved letters differ a lot.
    QVERIFY2(differ * 4 < ink, qPrintable(QStringLiteral("%1 of %2").arg(differ).arg(ink)));
}

QTEST_MAIN(TestReportPages)
#include "tst_reportpages.moc"
