// pallora-cli template, import-xlsx and import-items over a small data folder.
#include "WorkbookFixtures.h"
#include "capture/AnswerWorkbook.h"
#include "capture/Workbook.h"
#include "store/Schema.h"
#include "support/TestDataFolder.h"

#include <QFileInfo>
#include <QProcess>
#include <QtTest>

using WorkbookFixtures::path;

// One data folder per test function or data row; init creates it with subject 12 and cleanup
// deletes it, so no run sees another run's writes.
class TestImportCli : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void templateIsWritten();
    void importXlsx_data();
    void importXlsx();
    void importItems_data();
    void importItems();
    void importItemsCapsTexts();

private:
    // Outcome of one command-line run; status stays -1 when the process does not finish within the
    // wait or does not exit normally, so a timeout or a crash never equals an expected exit code.
    struct Run {
        int status = -1;
        QString out, err;
    };
    Run run(const QStringList &args) const;
    QString answers() const; // every answer of subject 12, joined

    // Owned by the test: created in init and deleted in cleanup.
    TestDataFolder *m_folder = nullptr;
};

void TestImportCli::init()
{
    m_folder = new TestDataFolder;
    QVERIFY(m_folder->isValid());
    QVERIFY(m_folder->addSubject(QStringLiteral("12")));
    // Item 1 of subject 12 gets the stored answer '3', so importing the blank template has exactly
    // one stored answer to blank, which the "blanking refused" row expects as "1 stored answers of
    // subject 12 (items 1)".
    QVERIFY(m_folder->exec(Schema::MainFile, "UPDATE Answer SET \"1\" = '3' WHERE Code = '12'"));
}

void TestImportCli::cleanup()
{
    delete m_folder;
}

TestImportCli::Run TestImportCli::run(const QStringList &args) const
{
    QProcess p;
    // The subcommand goes first and "--data-dir <folder>" is inserted right after it, before the
    // remaining arguments; for { "import-xlsx", "--code", "12", file } the program sees
    // import-xlsx --data-dir <folder> --code 12 file.
    p.start(QStringLiteral(PALLORA_CLI), QStringList { args.value(0), "--data-dir", m_folder->path() } + args.mid(1));
    Run r;
    // Waits up to 60 seconds; on timeout the returned Run keeps status -1 and empty output.
    if (!p.waitForFinished(60000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Builds one SQL expression per table that joins every item column with ',' and maps NULL to an
// empty field; items 1 to 100 come from Answer and the rest from Answer2, and the halves are
// joined with '|'. With 187 items that gives 100 fields, '|', then 87 fields.
QString TestImportCli::answers() const
{
    QStringList cols;
    for (int i = 1; i <= 100; ++i)
        cols << QStringLiteral("ifnull(\"%1\", '')").arg(i);
    QStringList cols2;
    for (int i = 101; i <= Schema::ItemCount; ++i)
        cols2 << QStringLiteral("ifnull(\"%1\", '')").arg(i);
    return m_folder->scalar(Schema::MainFile, "SELECT " + cols.join(" || ',' || ") + " FROM Answer WHERE Code = '12'")
        + '|'
        + m_folder->scalar(Schema::MainFile, "SELECT " + cols2.join(" || ',' || ") + " FROM Answer2 WHERE Code = '12'");
}

void TestImportCli::templateIsWritten()
{
    const QString out = m_folder->file(QStringLiteral("template.xlsx"));
    const Run r = run({ "template", out });
    QCOMPARE(r.status, 0);
    // The written template must read back as an answer workbook; a missing output path gives
    // status 2, and an output in a folder that does not exist gives any nonzero status.
    QCOMPARE(AnswerWorkbook::read(out).outcome, AnswerWorkbook::Outcome::Read);
    QCOMPARE(run({ "template" }).status, 2);
    QVERIFY(run({ "template", m_folder->file("no/such/folder/t.xlsx") }).status != 0);
}

void TestImportCli::importXlsx_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said"); // on stderr
    const QStringList none, odd { "--odd-as-empty" }, blank { "--blank-stored" };
    // libreoffice.xlsx: "x" in F4 (item 3), 2.5 in F6 (item 5), F5 empty.
    QTest::newRow("cells that are no answer refused")
        << "12" << path("libreoffice.xlsx") << none << 3
        << "2 cells hold no answer (an answer is 1, 2 or 3, or الف, ب, ج):\n"
           "  F4 (item 3): \"x\"\n  F6 (item 5): \"2.5\"\n--odd-as-empty";
    // With --odd-as-empty the same workbook is accepted and the two odd cells are stored as
    // unanswered.
    QTest::newRow("stored as unanswered when asked")
        << "12" << path("libreoffice.xlsx") << odd << 0 << "1 خانه خالي است";
    // The subject code may be given in Persian digits and still names subject 12.
    QTest::newRow("Persian digits in the code") << "۱۲" << path("openpyxl.xlsx") << odd << 0 << "2 خانه پاسخ نيست";
    QTest::newRow("xls") << "12" << path("libreoffice.xls") << odd << 0 << "1 خانه خالي است";
    // The blank template would blank the stored answer to item 1.
    QTest::newRow("blanking refused") << "12"
                                      << "template" << none << 3
                                      << "it would blank 1 stored answers of subject 12 (items 1); --blank-stored";
    // With --blank-stored the blank template replaces every answer, so all 187 items are reported
    // empty.
    QTest::newRow("blanking when asked") << "12"
                                         << "template" << blank << 0 << "187 خانه خالي است";
    // Even with both flags the workbook is refused (status 3): the cell length cap is checked
    // before any answer rule, and the message names the first answer cell, F2.
    QTest::newRow("one shared string of 4 MB")
        << "12"
        << "shared" << (odd + blank) << 3 << "cell F2 holds more than 64 characters";
    QTest::newRow("unknown code") << "99" << path("openpyxl.xlsx") << none << 2 << "no subject";
    QTest::newRow("pallora in Z3") << "12" << path("marker-lowercase.xlsx") << none << 3 << "not an answer workbook";
    // An empty expected message always matches, since every string contains the empty string; only
    // the status is checked for these rows.
    QTest::newRow("password") << "12" << path("encrypted.xlsx") << none << 3 << "";
    QTest::newRow("not a workbook") << "12" << path("make_workbooks.py") << none << 3 << "";
    QTest::newRow("no code") << "" << path("openpyxl.xlsx") << none << 1 << "usage";
}

void TestImportCli::importXlsx()
{
    QFETCH(QString, code);
    QFETCH(QString, file);
    QFETCH(QStringList, flags);
    QFETCH(int, status);
    QFETCH(QString, said);
    // "template" and "shared" are not fixture names: these rows build their workbook inside the
    // fresh folder, either with the command's own template or as a file whose answer cells all
    // refer to one shared string of 4 << 20 = 4194304 characters.
    if (file == QLatin1String("template")) {
        file = m_folder->file(QStringLiteral("blank.xlsx"));
        QCOMPARE(run({ "template", file }).status, 0);
    } else if (file == QLatin1String("shared")) {
        file = m_folder->file(QStringLiteral("shared.xlsx"));
        QVERIFY(WorkbookFixtures::writeFile(file, WorkbookFixtures::oneSharedString(4 << 20)));
    }
    const QString database = m_folder->file(Schema::MainFile);
    // Size and answers are taken before the run so the checks below can hold the run to a bounded
    // growth and, on failure, to no change at all.
    const qint64 sizeBefore = QFileInfo(database).size();
    const QString before = answers();
    const Run r = run(QStringList { "import-xlsx", "--code", code } + flags + QStringList { file });
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    // A workbook of a few kilobytes changes the database by a few at most.
    QVERIFY2(
        QFileInfo(database).size() - sizeBefore <= 16 * 1024, qPrintable(QString::number(QFileInfo(database).size())));
    if (status != 0) {
        QCOMPARE(answers(), before); // nothing written
        return;
    }
    // Fields of items 1 to 100; value(n) is item n + 1.
    const QStringList first = answers().section('|', 0, 0).split(',');
    if (flags.contains("--blank-stored")) {
        QCOMPARE(
            answers(), QStringList(187, QString()).mid(0, 100).join(',') + '|' + QStringList(87, QString()).join(','));
        return;
    }
    // These follow the cells of libreoffice.xlsx: " 2 " is trimmed to "2", "x" and 2.5 are stored
    // empty under --odd-as-empty, and the Persian digit is stored as "2".
    QCOMPARE(first.value(0), QStringLiteral("1"));
    QCOMPARE(first.value(1), QStringLiteral("2")); // " 2 "
    QCOMPARE(first.value(2), QString()); // "x": stored as unanswered
    QCOMPARE(first.value(3), QString());
    QCOMPARE(first.value(4), QString()); // 2.5
    QCOMPARE(first.value(6), QStringLiteral("2")); // "۲"
    // Field 86 of the second half is item 101 + 86 = 187.
    QCOMPARE(answers().section('|', 1).split(',').value(86), QStringLiteral("1")); // item 187
}

void TestImportCli::importItems_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("item1"); // QUS of item 1 afterwards
    // A CSV with a header and one row for every item, each with a numbered text and three choices.
    QByteArray good = "id,QUS,A,B,C\n";
    for (int i = 1; i <= Schema::ItemCount; ++i)
        good += QStringLiteral("%1,متن %1,الف,ب,ج\n").arg(i).toUtf8();
    QTest::newRow("imported") << good << QStringList() << 0 << "متن 1";
    // A null item1 means the text of item 1 must stay as it was: the dry run exits 0 and reports
    // the changes but writes nothing.
    QTest::newRow("dry run") << good << QStringList { "--dry-run" } << 0 << QString();
    // Keeps the header and items 1 to 186 by cutting at the start of the line for item 187; the
    // import is refused with status 3 and a message that names 187.
    QTest::newRow("refused") << good.left(good.indexOf("\n187,") + 1) << QStringList() << 3 << QString();
}

void TestImportCli::importItems()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, flags);
    QFETCH(int, status);
    QFETCH(QString, item1);
    const QString before = m_folder->scalar(Schema::MainFile, "SELECT QUS FROM Qu WHERE ID = 1");
    const QString file = m_folder->file(QStringLiteral("items.csv"));
    QVERIFY(WorkbookFixtures::writeFile(file, csv));
    const Run r = run(QStringList { "import-items" } + flags + QStringList { file });
    QCOMPARE(r.status, status);
    QCOMPARE(m_folder->scalar(Schema::MainFile, "SELECT QUS FROM Qu WHERE ID = 1"), item1.isNull() ? before : item1);
    // On success standard output opens with the count of items the import changes.
    if (status == 0)
        QVERIFY(r.out.startsWith(QStringLiteral("187 items change")));
    else
        QVERIFY(r.err.contains(QStringLiteral("سوال در فايل نيست: 187")));
}

// An item text import cannot fill the database either: a workbook whose
// cells share one long text is refused with the cell named.
void TestImportCli::importItemsCapsTexts()
{
    // Hand-written sheet XML: row 1 holds the header names id, QUS, A, B, C as inline strings in
    // A1 to E1, using columnName(1) to columnName(5).
    QByteArray rows = "<row r=\"1\">";
    int column = 0;
    for (const char *name : { "id", "QUS", "A", "B", "C" })
        rows += "<c r=\"" + Workbook::columnName(++column).toLatin1() + "1\" t=\"inlineStr\"><is><t>" + name
            + "</t></is></c>";
    rows += "</row>";
    // Item n sits in row n + 1: column A holds its number, and B to E all refer to shared string
    // 0.
    for (int item = 1; item <= Schema::ItemCount; ++item) {
        const QByteArray r = QByteArray::number(item + 1);
        rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + QByteArray::number(item) + "</v></c>";
        for (const char *c : { "B", "C", "D", "E" })
            rows += QByteArray("<c r=\"") + c + r + "\" t=\"s\"><v>0</v></c>";
        rows += "</row>";
    }
    // The first worksheet of libreoffice.xlsx ("Notes") is the one read.
    const QByteArray base = WorkbookFixtures::readFile(path("libreoffice.xlsx"));
    // withPart replaces the worksheet and the shared strings in the base workbook; the single
    // shared string is 2 << 20 = 2097152 characters of 'q'.
    const QByteArray book = WorkbookFixtures::withPart(
        WorkbookFixtures::withPart(base, QStringLiteral("xl/worksheets/sheet1.xml"),
            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + rows
                + "</sheetData></worksheet>"),
        QStringLiteral("xl/sharedStrings.xml"),
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>" + QByteArray(2 << 20, 'q')
            + "</t></si></sst>");
    // The file stays under 32 KB, yet its 187 × 4 references to the 2 MB string would expand to
    // about 1.5 GB of text if each cell were resolved.
    QVERIFY(book.size() < 32 * 1024);
    const QString file = m_folder->file(QStringLiteral("items-shared.xlsx"));
    QVERIFY(WorkbookFixtures::writeFile(file, book));
    const qint64 sizeBefore = QFileInfo(m_folder->file(Schema::MainFile)).size();
    const Run r = run({ "import-items", file });
    QCOMPARE(r.status, 3);
    // Refused with status 3, and the message names B2, the first QUS cell, together with the
    // 500-character limit.
    QVERIFY2(r.err.contains(QStringLiteral("خانه B2 کارپوشه بيش از 500 نويسه متن دارد")), qPrintable(r.err));
    // The refused import must leave the database file within 16 KB of its size before the run.
    QVERIFY(QFileInfo(m_folder->file(Schema::MainFile)).size() - sizeBefore <= 16 * 1024);
}

QTEST_GUILESS_MAIN(TestImportCli)
#include "tst_importcli.moc"
