#include "store/Database.h"
#include "store/Provisioner.h"
#include "store/Schema.h"
#include "store/SeedData.h"
#include "support/TestDataFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

class TestProvisioner : public QObject
{
    Q_OBJECT
private slots:
    void provisionsAnEmptyFolder();
    void installedRows();
    void secondRunChangesNothing();
    void recreatesOnlyWhatIsMissing();
    void refusesForeignFiles_data();
    void refusesForeignFiles();
    void refusesLockedFile();
    void cliInit();
};

static QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

static QMap<QString, QByteArray> digests(const QString &folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        out.insert(p, digest(p));
    }
    return out;
}

void TestProvisioner::provisionsAnEmptyFolder()
{
    TestDataFolder folder(false);
    const auto r = Provisioner::ensure(folder.path());
    QVERIFY2(r.ok, qPrintable(r.message));
    for (const QString &f : { Schema::MainFile, Schema::ThemeFile, Schema::ThemeBFile, Schema::LogoFile }) {
        QVERIFY(QFile::exists(folder.file(f)));
        QVERIFY2(Provisioner::check(folder.file(f), f).isEmpty(), qPrintable(f));
    }
    for (int n = 1; n <= 48; ++n)
        QVERIFY(QFile::exists(folder.file(QStringLiteral("skin/%1.skn").arg(n))));
    QVERIFY(QFile::exists(folder.file("skin/skin.txt")));
    // Item columns named by number; IDE has no Comment column.
    const QString cols = folder.scalar(Schema::MainFile, "SELECT group_concat(name) FROM pragma_table_info('Answer2')");
    QVERIFY(cols.startsWith(QLatin1String("ID,Code,101,102")));
    QVERIFY(cols.endsWith(QLatin1String(",187")));
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT COUNT(*) FROM pragma_table_info('IDE') WHERE name='Comment'"),
        QStringLiteral("0"));
    // Code look-ups use an index; nothing is declared unique.
    QCOMPARE(folder.scalar(
                 Schema::MainFile, "SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND sql LIKE '%(\"Code\")%'"),
        QStringLiteral("3"));
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT COUNT(*) FROM sqlite_master WHERE sql LIKE '%UNIQUE%'"),
        QStringLiteral("0"));
}

void TestProvisioner::installedRows()
{
    TestDataFolder folder;
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT COUNT(*) FROM Qu"), QStringLiteral("187"));
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT MIN(ID) || '-' || MAX(ID) FROM Qu"), QStringLiteral("1-187"));
    QCOMPARE(folder.scalar(Schema::MainFile,
                 QStringLiteral("SELECT COUNT(*) FROM Qu WHERE QUS LIKE '%%1%' AND A LIKE '%%1%'")
                     .arg(SeedData::PlaceholderMark)),
        QStringLiteral("187"));
    QCOMPARE(folder.scalar(Schema::ThemeBFile, "SELECT group_concat(id) FROM Tafsir"),
        QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21"));
    QCOMPARE(
        folder.scalar(Schema::ThemeBFile, "SELECT COUNT(*) FROM Tafsir WHERE length(up) > 40 AND length(Down) > 40"),
        QStringLiteral("21"));
    QCOMPARE(folder.scalar(Schema::ThemeBFile, "SELECT COUNT(DISTINCT up) + COUNT(DISTINCT Down) FROM Tafsir"),
        QStringLiteral("42"));
    // Paragraphs use the same letter forms as the program's own texts (Arabic yeh, Persian kaf).
    QCOMPARE(folder.scalar(Schema::ThemeBFile,
                 QStringLiteral("SELECT COUNT(*) FROM Tafsir WHERE instr(up || Down, '%1') > 0 "
                                "OR instr(up || Down, '%2') > 0")
                     .arg(QChar(0x06CC))
                     .arg(QChar(0x0643))),
        QStringLiteral("0"));
    QCOMPARE(folder.scalar(Schema::ThemeBFile, "SELECT COUNT(*) FROM TafSave"), QStringLiteral("0"));
    QCOMPARE(folder.scalar(Schema::ThemeFile, "SELECT COUNT(*) || Check1 FROM Theme"), QStringLiteral("10"));
    QCOMPARE(folder.scalar(Schema::LogoFile, "SELECT COUNT(*) FROM Answer"), QStringLiteral("1"));
    QCOMPARE(
        folder.scalar(Schema::LogoFile, "SELECT COUNT(*) FROM Answer2 WHERE \"101\" IS NULL"), QStringLiteral("1"));
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT COUNT(*) FROM IDE"), QStringLiteral("0"));
}

void TestProvisioner::secondRunChangesNothing()
{
    TestDataFolder folder;
    QVERIFY(folder.addSubject("1"));
    const auto before = digests(folder.path());
    const auto r = Provisioner::ensure(folder.path());
    QVERIFY(r.ok);
    QVERIFY(r.created.isEmpty());
    QCOMPARE(digests(folder.path()), before);
}

void TestProvisioner::recreatesOnlyWhatIsMissing()
{
    TestDataFolder folder;
    QVERIFY(folder.addSubject("1"));
    QVERIFY(QFile::remove(folder.file(Schema::LogoFile)));
    QVERIFY(QFile::remove(folder.file("skin/7.skn")));
    const auto r = Provisioner::ensure(folder.path());
    QVERIFY(r.ok);
    QCOMPARE(r.created, QStringList({ Schema::LogoFile, "skin/7.skn" }));
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT COUNT(*) FROM IDE"), QStringLiteral("1"));
}

void TestProvisioner::refusesForeignFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("access file") << Schema::MainFile << "access"
                                 << "قالب فايل";
    QTest::newRow("empty file") << Schema::ThemeFile << "empty"
                                << "خالي";
    QTest::newRow("truncated") << Schema::MainFile << "truncated"
                               << "ناقص";
    QTest::newRow("missing table") << Schema::ThemeBFile << "notable"
                                   << "TafSave";
    QTest::newRow("missing column") << Schema::MainFile << "nocolumn"
                                    << "Jens";
    QTest::newRow("other sqlite database") << Schema::LogoFile << "other"
                                           << "Answer";
}

void TestProvisioner::refusesForeignFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    TestDataFolder folder;
    const QString path = folder.file(file);
    Database::closeAll();
    if (kind == "access") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(4000, 'x'));
    } else if (kind == "empty") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    } else if (kind == "truncated") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(f.size() / 2));
    } else if (kind == "notable") {
        QVERIFY(folder.exec(file, "DROP TABLE TafSave"));
    } else if (kind == "nocolumn") {
        QVERIFY(folder.exec(file, "ALTER TABLE IDE DROP COLUMN Jens"));
    } else if (kind == "other") {
        QVERIFY(QFile::remove(path));
        QVERIFY(folder.exec(file, "CREATE TABLE Notes (x TEXT)")); // creates a foreign database
    }
    const QByteArray before = digest(path);
    const QStringList otherFiles = QDir(folder.path()).entryList(QDir::Files);

    const auto r = Provisioner::ensure(folder.path());
    QVERIFY(!r.ok);
    QVERIFY2(r.message.contains(reason), qPrintable(r.message));
    QVERIFY(r.message.contains(QDir::toNativeSeparators(path)));
    QCOMPARE(digest(path), before);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), otherFiles);
}

void TestProvisioner::refusesLockedFile()
{
    TestDataFolder folder;
    // Another process holds an exclusive lock on the file.
    QProcess holder;
    holder.start("sqlite3", { folder.file(Schema::MainFile) });
    if (!holder.waitForStarted())
        QSKIP("sqlite3 is not installed");
    holder.write("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT 'locked';\n");
    QVERIFY(holder.waitForReadyRead(5000));
    const QByteArray before = digest(folder.file(Schema::MainFile));
    const auto r = Provisioner::ensure(folder.path());
    holder.write(".quit\n");
    holder.closeWriteChannel();
    holder.waitForFinished();
    QVERIFY(!r.ok);
    QVERIFY2(r.message.contains(QStringLiteral("قفل")), qPrintable(r.message));
    QCOMPARE(digest(folder.file(Schema::MainFile)), before);
}

void TestProvisioner::cliInit()
{
    const QString cli = QStringLiteral(PALLORA_CLI);
    TestDataFolder folder(false);
    const QString dir = folder.file("data");
    QProcess p;
    p.start(cli, { "init", "--data-dir", dir });
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QDir::toNativeSeparators(dir));
    const auto before = digests(dir);
    p.start(cli, { "init", "--data-dir", dir });
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(digests(dir), before);

    QFile f(QDir(dir).filePath(Schema::ThemeFile));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a database");
    f.close();
    p.start(cli, { "init", "--data-dir", dir });
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(Schema::ThemeFile));
}

QTEST_GUILESS_MAIN(TestProvisioner)
#include "tst_provisioner.moc"
