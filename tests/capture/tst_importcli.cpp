// pallora-cli template, import-xlsx and import-items over a small data folder.
#include "WorkbookFixtures.h"
#include "capture/AnswerWorkbook.h"
#include "store/Schema.h"
#include "support/TestDataFolder.h"

#include <QProcess>
#include <QtTest>

using WorkbookFixtures::path;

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

private:
    struct Run {
        int status = -1;
        QString out, err;
    };
    Run run(const QStringList &args) const;
    QString answers() const; // every answer of subject 12, joined

    TestDataFolder *m_folder = nullptr;
};

void TestImportCli::init()
{
    m_folder = new TestDataFolder;
    QVERIFY(m_folder->isValid());
    QVERIFY(m_folder->addSubject(QStringLiteral("12")));
    QVERIFY(m_folder->exec(Schema::MainFile, "UPDATE Answer SET \"1\" = '3' WHERE Code = '12'"));
}

void TestImportCli::cleanup()
{
    delete m_folder;
}

TestImportCli::Run TestImportCli::run(const QStringList &args) const
{
    QProcess p;
    p.start(QStringLiteral(PALLORA_CLI), QStringList { args.value(0), "--data-dir", m_folder->path() } + args.mid(1));
    Run r;
    if (!p.waitForFinished(60000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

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
    QCOMPARE(AnswerWorkbook::read(out).outcome, AnswerWorkbook::Outcome::Read);
    QCOMPARE(run({ "template" }).status, 64);
    QVERIFY(run({ "template", m_folder->file("no/such/folder/t.xlsx") }).status != 0);
}

void TestImportCli::importXlsx_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said"); // on stderr
    QTest::newRow("answers") << "12" << path("libreoffice.xlsx") << 0 << "1 cells are empty";
    QTest::newRow("Persian digits in the code") << "۱۲" << path("openpyxl.xlsx") << 0 << "2 cells hold something other";
    QTest::newRow("unknown code") << "99" << path("openpyxl.xlsx") << 2 << "no subject";
    QTest::newRow("pallora in Z3") << "12" << path("marker-lowercase.xlsx") << 3 << "not an answer workbook";
    QTest::newRow("password") << "12" << path("encrypted.xlsx") << 3 << "";
    QTest::newRow("not a workbook") << "12" << path("make_workbooks.py") << 3 << "";
    QTest::newRow("no code") << "" << path("openpyxl.xlsx") << 64 << "usage";
}

void TestImportCli::importXlsx()
{
    QFETCH(QString, code);
    QFETCH(QString, file);
    QFETCH(int, status);
    QFETCH(QString, said);
    const QString before = answers();
    const Run r = run({ "import-xlsx", "--code", code, file });
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    if (status != 0) {
        QCOMPARE(answers(), before); // nothing written
        return;
    }
    const QStringList first = answers().section('|', 0, 0).split(',');
    QCOMPARE(first.value(0), QStringLiteral("1"));
    QCOMPARE(first.value(1), QStringLiteral("2")); // " 2 "
    QCOMPARE(first.value(2), QStringLiteral("x"));
    QCOMPARE(first.value(3), QString());
    QCOMPARE(answers().section('|', 1).split(',').value(86), QStringLiteral("1")); // item 187
}

void TestImportCli::importItems_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("item1"); // QUS of item 1 afterwards
    QByteArray good = "id,QUS,A,B,C\n";
    for (int i = 1; i <= Schema::ItemCount; ++i)
        good += QStringLiteral("%1,متن %1,الف,ب,ج\n").arg(i).toUtf8();
    QTest::newRow("imported") << good << QStringList() << 0 << "متن 1";
    QTest::newRow("dry run") << good << QStringList { "--dry-run" } << 0 << QString();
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
    if (status == 0)
        QVERIFY(r.out.startsWith(QStringLiteral("187 items change")));
    else
        QVERIFY(r.err.contains(QStringLiteral("items are missing from the file: 187")));
}

QTEST_GUILESS_MAIN(TestImportCli)
#include "tst_importcli.moc"
