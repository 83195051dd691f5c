/*
 * Runs the pallora-cli program as a separate process over a fresh data folder and checks what it
 * writes. Before each test, init fills in the clinic's theme, two subjects with generated answers
 * and one saved interpretation, and cleanup deletes the folder with everything written into it.
 * reports reads page counts and text from each PDF through PdfText. document opens the .docx as a
 * zip and searches its document.xml. refusals checks the exit status, the error text and that no
 * output file appeared.
 */
#include "PdfText.h"
#include "output/ClinicDetails.h"
#include "output/ReportContent.h"
#include "store/Schema.h"
#include "support/TestDataFolder.h"

#include <QProcess>
#include <QtTest>
#include <quazip.h>
#include <quazipfile.h>

// pallora-cli report and docx over a small data folder, without a display.
class TestReportCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void reports_data();
    void reports();
    void document();
    void refusals_data();
    void refusals();

private:
    // Outcome of one command: status stays -1 when the process did not finish in time or did not
    // exit normally; err is its standard error, decoded as UTF-8.
    struct Run {
        int status = -1;
        QString err;
    };
    Run run(const QStringList &args) const;
    void addSubject(const QString &code, const QString &name, int seed);
    // Outputs are written inside the data folder, so cleanup removes them along with the data.
    QString out(const QString &name) const { return m_folder->file(name); }

    TestDataFolder *m_folder = nullptr;
};

void TestReportCli::initTestCase()
{
    if (!PdfText::available())
        QSKIP("poppler-utils (pdftotext, pdfimages, pdfinfo) are not installed: apt-get install poppler-utils");
}

void TestReportCli::init()
{
    m_folder = new TestDataFolder;
    QVERIFY(m_folder->isValid());
    QVERIFY(m_folder->exec(Schema::ThemeFile, "UPDATE Theme SET Name = 'مرکز مشاوره آرامش', Adress = 'تهران'"));
    addSubject("7", "سارا", 7);
    addSubject("8", "رضا", 5);
    // Only subject 7 gets a saved interpretation: the bar and line rows expect it printed, and the
    // paired row checks that it is absent.
    QVERIFY(
        m_folder->exec(Schema::ThemeBFile, "INSERT INTO TafSave (Code, Comment) VALUES ('7', 'تفسير ذخيره شده سارا')"));
}

void TestReportCli::cleanup()
{
    delete m_folder;
}

// Answers every item with 1 + (n * seed) % 3, which is always 1, 2 or 3; for example, with seed 7,
// item 2 gives 14 % 3 = 2, so it stores '3'. The seeds 7 and 5 give the two subjects different
// answers.
void TestReportCli::addSubject(const QString &code, const QString &name, int seed)
{
    QVERIFY(m_folder->addSubject(code, "زن"));
    QVERIFY(m_folder->exec(
        Schema::MainFile, QStringLiteral("UPDATE IDE SET FName = '%2' WHERE Code = '%1'").arg(code, name)));
    // Items are spread over two answer tables by Schema::itemPlace, so one UPDATE is built per
    // table, holding only that table's columns.
    for (const QString &table : { Schema::Answer, Schema::Answer2 }) {
        QStringList sets;
        for (int n = 1; n <= Schema::ItemCount; ++n)
            if (Schema::itemPlace(n).table == table)
                sets << QStringLiteral("\"%1\" = '%2'").arg(n).arg(1 + (n * seed) % 3);
        QVERIFY(m_folder->exec(
            Schema::MainFile, QStringLiteral("UPDATE %1 SET %2 WHERE Code = '%3'").arg(table, sets.join(','), code)));
    }
}

TestReportCli::Run TestReportCli::run(const QStringList &args) const
{
    QProcess p;
    // No display and no platform chosen: the command finds its own way.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    // --data-dir is appended after the caller's arguments, so every run reads this test's folder.
    p.start(PALLORA_CLI, args + QStringList { "--data-dir", m_folder->path() });
    Run r;
    // A command still running after 60 seconds returns status -1 with empty err, and the caller's
    // status comparison then fails.
    if (!p.waitForFinished(60000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

void TestReportCli::reports_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("bar, a group") << "bar-iranian" << QStringList { "7", "8" } << 2
                                  << QStringList { "تفسير ذخيره شده سارا", "کدآزمودني: 8", "مرکز مشاوره آرامش" };
    QTest::newRow("line, foreign norms") << "line-foreign" << QStringList { "7" } << 1
                                         << QStringList { "تفسير ذخيره شده سارا", "برونگرا" };
    QTest::newRow("paired") << "paired" << QStringList { "7", "8" } << 1
                            << QStringList { "آزمودني1: کد: 7", "آزمودني2: کد: 8" };
    // Codes 8, 7, 8 with three pages expected: the same code given twice still prints its own
    // sheet each time.
    QTest::newRow("scoring sheets") << "sheet" << QStringList { "8", "7", "8" } << 3
                                    << QStringList { "عوامل مرتبه دوم", "سارا", "رضا", "تهران" };
}

void TestReportCli::reports()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, codes);
    QFETCH(int, pages);
    QFETCH(QStringList, texts);
    QStringList args { "report", "--kind", kind, "--pdf", out("r.pdf") };
    for (const QString &c : codes)
        args << "--code" << c;
    const Run r = run(args);
    QCOMPARE(r.status, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    QCOMPARE(PdfText::pageCount(out("r.pdf")), pages);
    // The extracted text and every expected string go through the same squeezing and colon
    // removal, so they are compared in the same form.
    const QString text = PdfText::squeezed(PdfText::text(out("r.pdf"))).remove(':');
    for (const QString &t : texts)
        QVERIFY2(text.contains(PdfText::squeezed(t).remove(':')), qPrintable(t));
    if (kind == "paired")
        QVERIFY(!text.contains(PdfText::squeezed("تفسير ذخيره شده سارا")));
}

void TestReportCli::document()
{
    const Run r = run({ "docx", "--code", "7", "--kind", "bar-foreign", "--out", out("s.docx") });
    QCOMPARE(r.status, 0);
    QuaZip zip(out("s.docx"));
    QVERIFY(zip.open(QuaZip::mdUnzip));
    QVERIFY(zip.getFileNameList().contains("word/media/image1.png"));
    QVERIFY(zip.setCurrentFile("word/document.xml"));
    QuaZipFile f(&zip);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(f.readAll());
    // In Persian letters, with the chart's norm set and the unanswered items.
    QVERIFY(xml.contains("تفسیر ذخیره شده سارا"));
    QVERIFY(xml.contains("کدآزمودنی: 7"));
    QVERIFY(xml.contains("نمودار با هنجار خارجی"));
    QVERIFY(xml.contains("سوالهای بی پاسخ:"));
}

void TestReportCli::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Expected statuses as the rows set them: 2 for an unknown subject code, 64 for a wrong
    // combination of options, and 1 when the output file cannot be written.
    QTest::newRow("unknown code among known ones") << QStringList { "report", "--code", "7", "--code", "99", "--kind",
        "sheet", "--pdf", "OUT" } << 2 << "no subject with code \"99\"";
    QTest::newRow("unknown code, document")
        << QStringList { "docx", "--code", "99", "--kind", "bar-iranian", "--out", "OUT" } << 2 << "no subject";
    QTest::newRow("paired with one code")
        << QStringList { "report", "--code", "7", "--kind", "paired", "--pdf", "OUT" } << 64 << "exactly two codes";
    QTest::newRow("unknown kind") << QStringList { "report", "--code", "7", "--kind", "pie", "--pdf", "OUT" } << 64
                                  << "--kind must be one of";
    QTest::newRow("sheet as a document") << QStringList { "docx", "--code", "7", "--kind", "sheet", "--out", "OUT" }
                                         << 64 << "scoring sheet";
    QTest::newRow("no output") << QStringList { "report", "--code", "7", "--kind", "sheet" } << 64
                               << "--pdf is missing";
    QTest::newRow("folder that cannot be written") << QStringList { "report", "--code", "7", "--kind", "sheet", "--pdf",
        "/proc/nowhere/x.pdf" } << 1 << "cannot write";
}

void TestReportCli::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QString target = out("refused.out");
    // Rows write the output path as OUT; it is replaced with a path inside the data folder so the
    // final check can confirm nothing was created. The row without --pdf has no OUT, but the same
    // check still runs.
    args.replaceInStrings("OUT", target);
    const Run r = run(args);
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(!QFile::exists(target)); // nothing written
}

QTEST_MAIN(TestReportCli)
#include "tst_reportcli.moc"
