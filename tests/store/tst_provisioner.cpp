/*
 * Exercises Provisioner::ensure, Provisioner::check, DataFolder::resolve and the command-line tool
 * against throwaway folders from TestDataFolder. Each test prepares a folder (empty, provisioned,
 * damaged, locked, or shared with another process), runs provisioning, and then checks the
 * result's ok flag, its created list and its message. SHA-256 digests taken before and after show
 * that a refusal or a repeated run leaves the bytes as they were. Child processes (sqlite3, sleep,
 * true and the tool itself) act as other processes that hold locks, stage restores or provision
 * the same folder at once. DurableFile's commit hook forces a race at the moment a file receives
 * its final name.
 */
#include "store/DataFolder.h"
#include "store/Database.h"
#include "store/DurableFile.h"
#include "store/Provisioner.h"
#include "store/Schema.h"
#include "store/SeedData.h"
#include "support/CraftedDatabase.h"
#include "support/TestDataFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

// Qt Test runs each private slot as one test; a slot with a _data sibling runs once for each row
// that sibling adds, reading the row through QFETCH.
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
    void folderFromTheEnvironment();
    void staleTemporariesAreRemoved();
    void restoresOfOtherProcesses_data();
    void restoresOfOtherProcesses();
    void startsProvisioningTogether();
    void anotherStartTakesTheNameJustBefore_data();
    void anotherStartTakesTheNameJustBefore();
    void quickCheckReadsAFixedPartOfTheFile();
    void readingCommandsNeverCreate_data();
    void readingCommandsNeverCreate();
};

// Hashes the whole file with SHA-256 and returns an empty array when the file cannot be opened, so
// a file that is missing or unreadable compares equal only to another such file.
static QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Maps every file under the folder, subfolders included, to its digest; because QMap keeps its
// keys sorted, two snapshots compare equal exactly when the same paths hold the same bytes,
// whatever order the iterator visits them in.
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
    // Built with false, the folder starts without data files, so everything checked below must
    // have been made by this ensure call.
    TestDataFolder folder(false);
    const auto r = Provisioner::ensure(folder.path());
    QVERIFY2(r.ok, qPrintable(r.message));
    for (const QString &f : { Schema::MainFile, Schema::ThemeFile, Schema::ThemeBFile, Schema::LogoFile }) {
        QVERIFY(QFile::exists(folder.file(f)));
        // check returns an empty string for a file that passes, otherwise a problem text; the file
        // name is passed along so that a failure shows which file it was.
        QVERIFY2(Provisioner::check(folder.file(f), f).isEmpty(), qPrintable(f));
    }
    // Forty-eight numbered theme files, 1.skn through 48.skn, are expected beside skin.txt.
    for (int n = 1; n <= 48; ++n)
        QVERIFY(QFile::exists(folder.file(QStringLiteral("skin/%1.skn").arg(n))));
    QVERIFY(QFile::exists(folder.file("skin/skin.txt")));
    // Item columns named by number; IDE has no Comment column.
    const QString cols = folder.scalar(Schema::MainFile, "SELECT group_concat(name) FROM pragma_table_info('Answer2')");
    // The column list begins ID, Code, 101, 102 and ends at 187, so the item columns run in
    // numeric order between those bounds.
    QVERIFY(cols.startsWith(QLatin1String("ID,Code,101,102")));
    QVERIFY(cols.endsWith(QLatin1String(",187")));
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT COUNT(*) FROM pragma_table_info('IDE') WHERE name='Comment'"),
        QStringLiteral("0"));
    // Code look-ups use an index; nothing is declared unique.
    QCOMPARE(folder.scalar(
                 Schema::MainFile, "SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND sql LIKE '%(\"Code\")%'"),
        QStringLiteral("3"));
    // LIKE '%UNIQUE%' searches the SQL text of every table and index, so no stored definition may
    // mention UNIQUE anywhere.
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT COUNT(*) FROM sqlite_master WHERE sql LIKE '%UNIQUE%'"),
        QStringLiteral("0"));
}

void TestProvisioner::installedRows()
{
    // With its default argument the folder is already provisioned, because these queries run
    // without any ensure call.
    TestDataFolder folder;
    // 187 rows whose IDs run from 1 to 187; with the count also at 187, no ID is skipped.
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT COUNT(*) FROM Qu"), QStringLiteral("187"));
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT MIN(ID) || '-' || MAX(ID) FROM Qu"), QStringLiteral("1-187"));
    // arg replaces only %1, so the pattern '%%1%' becomes '%' + mark + '%', a LIKE that matches
    // the placeholder mark anywhere in QUS and in A; all 187 rows must carry it in both columns.
    QCOMPARE(folder.scalar(Schema::MainFile,
                 QStringLiteral("SELECT COUNT(*) FROM Qu WHERE QUS LIKE '%%1%' AND A LIKE '%%1%'")
                     .arg(SeedData::PlaceholderMark)),
        QStringLiteral("187"));
    // Twenty-one Tafsir rows with ids 1 to 21 in order.
    QCOMPARE(folder.scalar(Schema::ThemeBFile, "SELECT group_concat(id) FROM Tafsir"),
        QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21"));
    QCOMPARE(
        folder.scalar(Schema::ThemeBFile, "SELECT COUNT(*) FROM Tafsir WHERE length(up) > 40 AND length(Down) > 40"),
        QStringLiteral("21"));
    // 21 distinct up values plus 21 distinct Down values make 42, so no paragraph repeats within
    // its own column.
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
    // The count and one row's Check1 are concatenated as text, so a single row whose Check1 is 0
    // gives "10".
    QCOMPARE(folder.scalar(Schema::ThemeFile, "SELECT COUNT(*) || Check1 FROM Theme"), QStringLiteral("10"));
    QCOMPARE(folder.scalar(Schema::LogoFile, "SELECT COUNT(*) FROM Answer"), QStringLiteral("1"));
    // One Answer2 row in the logo file has nothing in column 101.
    QCOMPARE(
        folder.scalar(Schema::LogoFile, "SELECT COUNT(*) FROM Answer2 WHERE \"101\" IS NULL"), QStringLiteral("1"));
    // No subjects are seeded: IDE starts out empty.
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT COUNT(*) FROM IDE"), QStringLiteral("0"));
}

void TestProvisioner::secondRunChangesNothing()
{
    TestDataFolder folder;
    QVERIFY(folder.addSubject("1"));
    // The snapshot is taken after a subject is added, so the second ensure is shown to keep the
    // user's data byte for byte and to rewrite nothing.
    const auto before = digests(folder.path());
    const auto r = Provisioner::ensure(folder.path());
    QVERIFY(r.ok);
    // created lists only the files this run made; an empty list means nothing was rebuilt.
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
    // The comparison is order-sensitive: the logo file must be reported before the theme file.
    QCOMPARE(r.created, QStringList({ Schema::LogoFile, "skin/7.skn" }));
    // The subject added earlier is still there, so the main file was kept and not rebuilt.
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT COUNT(*) FROM IDE"), QStringLiteral("1"));
}

void TestProvisioner::refusesForeignFiles_data()
{
    // Each row names the file to damage, the kind of damage refusesForeignFiles applies to it, and
    // a fragment the refusal message must contain (either message text or a table or column name).
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("access file") << Schema::MainFile << "access"
                                 << "قالب فايل";
    QTest::newRow("empty file") << Schema::ThemeFile << "empty"
                                << "خالي";
    QTest::newRow("truncated") << Schema::MainFile << "truncated"
                               << "ناقص";
    // A journal beside the file that holds no commit to roll back does not
    // excuse a file cut short.
    QTest::newRow("truncated beside a stray journal") << Schema::MainFile << "truncatedjournal"
                                                      << "ناقص";
    QTest::newRow("missing table") << Schema::ThemeBFile << "notable"
                                   << "TafSave";
    QTest::newRow("missing column") << Schema::MainFile << "nocolumn"
                                    << "Jens";
    QTest::newRow("other sqlite database") << Schema::LogoFile << "other"
                                           << "Answer";
    QTest::newRow("table without row numbers") << Schema::MainFile << "withoutrowid"
                                               << "IDE";
    QTest::newRow("damaged last page") << Schema::MainFile << "badpage"
                                       << "آسيب";
    // Objects the program never makes: refused at every start.
    QTest::newRow("a trigger") << Schema::MainFile << "crafted:trigger"
                               << "تريگر";
    QTest::newRow("a view") << Schema::MainFile << "crafted:view"
                            << "view";
    QTest::newRow("a trigger on the saved interpretations") << Schema::ThemeBFile << "tafsavetrigger"
                                                            << "تريگر";
}

void TestProvisioner::refusesForeignFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    TestDataFolder folder;
    const QString path = folder.file(file);
    // The connections opened during setup are closed before the files are rewritten by hand below.
    Database::closeAll();
    if (kind == "access") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The explicit length of 20 is needed because the literal holds NUL bytes; a Jet database
        // header followed by 4000 filler bytes gives a file that is not SQLite.
        f.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(4000, 'x'));
    } else if (kind == "empty") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    } else if (kind == "truncated" || kind == "truncatedjournal") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Halving the size cuts off the second half of the pages.
        QVERIFY(f.resize(f.size() / 2));
        QFile journal(path + "-journal");
        // For "truncated" the short-circuit skips opening the journal, so the write below goes to
        // a closed QFile and nothing is written; for "truncatedjournal" a 1024-byte zero-filled
        // journal is created beside the file.
        QVERIFY(kind == "truncated" || journal.open(QIODevice::WriteOnly));
        journal.write(QByteArray(1024, '\0'));
    } else if (kind == "notable") {
        QVERIFY(folder.exec(file, "DROP TABLE TafSave"));
    } else if (kind == "nocolumn") {
        QVERIFY(folder.exec(file, "ALTER TABLE IDE DROP COLUMN Jens"));
    } else if (kind == "withoutrowid") {
        // IDE is rebuilt with its own columns as TEXT, Code as the primary key and WITHOUT ROWID,
        // so its rows carry no row numbers.
        QStringList cols { "\"Code\" TEXT PRIMARY KEY" };
        for (const QString &c : Schema::columnsOf(Schema::IDE))
            if (c != QLatin1String("Code"))
                cols << Database::quoted(c) + " TEXT";
        QVERIFY(folder.exec(file, "DROP TABLE IDE"));
        QVERIFY(folder.exec(file, "CREATE TABLE IDE (" + cols.join(", ") + ") WITHOUT ROWID"));
    } else if (kind == "badpage") {
        // The pages of the subjects table are overwritten with noise: the
        // header still reads well.
        QVERIFY(folder.addSubjects(2000));
        QVERIFY(folder.exec(file, "PRAGMA page_size"));
        const int pageSize = folder.scalar(file, "PRAGMA page_size").toInt();
        const int root = folder.scalar(file, "SELECT rootpage FROM sqlite_master WHERE name = 'IDE'").toInt();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Pages are numbered from 1, so page n starts at (n - 1) * pageSize: with a root of 3 and
        // 4096-byte pages the write lands at byte 8192. The qint64 cast keeps the product from
        // overflowing int.
        QVERIFY(f.seek(qint64(root - 1) * pageSize));
        f.write(QByteArray(pageSize, '\x5a'));
    } else if (kind.startsWith("crafted:")) {
        QString error;
        // mid(8) drops the eight characters of "crafted:", leaving "trigger" or "view" for
        // CraftedDatabase.
        QVERIFY2(CraftedDatabase::apply(path, kind.mid(8), &error), qPrintable(error));
    } else if (kind == "tafsavetrigger") {
        // A trigger that silently ignores every delete on TafSave.
        QVERIFY(folder.exec(file, "CREATE TRIGGER keep BEFORE DELETE ON TafSave BEGIN SELECT RAISE(IGNORE); END"));
    } else if (kind == "other") {
        QVERIFY(QFile::remove(path));
        QVERIFY(folder.exec(file, "CREATE TABLE Notes (x TEXT)")); // creates a foreign database
    }
    // The damaged file's digest and the folder's top-level file list are recorded so that the
    // checks below show ensure wrote nothing to the file and created no file beside it.
    const QByteArray before = digest(path);
    const QStringList otherFiles = QDir(folder.path()).entryList(QDir::Files);

    const auto r = Provisioner::ensure(folder.path());
    QVERIFY(!r.ok);
    QVERIFY2(r.message.contains(reason), qPrintable(r.message));
    // The message must name the file by its native path.
    QVERIFY(r.message.contains(QDir::toNativeSeparators(path)));
    QCOMPARE(digest(path), before);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), otherFiles);
}

void TestProvisioner::refusesLockedFile()
{
    TestDataFolder folder;
    // Another process holds an exclusive lock on the file.
    QProcess holder;
    // The sqlite3 shell opens the main file; the test is skipped where it cannot be started.
    holder.start("sqlite3", { folder.file(Schema::MainFile) });
    if (!holder.waitForStarted())
        QSKIP("sqlite3 is not installed");
    // Exclusive locking mode with BEGIN EXCLUSIVE takes the lock, and the SELECT prints a line, so
    // waitForReadyRead confirms the lock is held before ensure runs.
    holder.write("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT 'locked';\n");
    QVERIFY(holder.waitForReadyRead(5000));
    const QByteArray before = digest(folder.file(Schema::MainFile));
    const auto r = Provisioner::ensure(folder.path());
    // The result is kept first; the shell is then told to quit, so the checks below run after the
    // lock has been released.
    holder.write(".quit\n");
    holder.closeWriteChannel();
    holder.waitForFinished();
    QVERIFY(!r.ok);
    // The message must contain the expected lock text, and the file must be unchanged.
    QVERIFY2(r.message.contains(QStringLiteral("قفل")), qPrintable(r.message));
    QCOMPARE(digest(folder.file(Schema::MainFile)), before);
}

void TestProvisioner::cliInit()
{
    // PALLORA_CLI is a build-time macro that gives the path of the command-line tool.
    const QString cli = QStringLiteral(PALLORA_CLI);
    TestDataFolder folder(false);
    // The data subfolder does not exist yet, so init has to create it.
    const QString dir = folder.file("data");
    QProcess p;
    p.start(cli, { "init", "--data-dir", dir });
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    // On success init prints the data folder it used, in native separators.
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QDir::toNativeSeparators(dir));
    // Health data: readable by its owner only, the folders made too.
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
        | QFile::ExeOther;
    QDirIterator made(dir, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (made.hasNext()) {
        const QString path = made.next();
        // Every entry init made, folders as well as files, must carry no group or other permission
        // bits.
        QVERIFY2((QFile::permissions(path) & others) == 0, qPrintable(path));
    }
    QVERIFY((QFile::permissions(dir) & others) == 0);
    // A second init on the finished folder must leave every digest as it was.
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
    // Once the theme file is replaced with text, init exits with 1 and names that file on standard
    // error.
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(Schema::ThemeFile));
}

// PALLORA_DATA names the data folder when --data-dir does not; the
// executable's folder and the user's folder come after it.
void TestProvisioner::folderFromTheEnvironment()
{
    TestDataFolder folder(false);
    const QString fromEnv = folder.file("env"), fromArgs = folder.file("args"), exe = folder.file("exe");
    // The exe folder holds a main file, so it qualifies as a data folder whenever neither the
    // environment nor the arguments name one.
    QDir().mkpath(exe);
    QFile db(QDir(exe).filePath(Schema::MainFile));
    QVERIFY(db.open(QIODevice::WriteOnly)); // an executable's folder holding data
    db.close();
    qputenv("PALLORA_DATA", fromEnv.toLocal8Bit());
    // The guard unsets the variable however the test ends, including when a failing QCOMPARE
    // returns early.
    const auto unset = qScopeGuard([] { qunsetenv("PALLORA_DATA"); });
    // With no argument, the environment wins over the executable's folder.
    QCOMPARE(DataFolder::resolve(QString(), exe), fromEnv);
    // An explicit folder wins over the environment.
    QCOMPARE(DataFolder::resolve(fromArgs, exe), fromArgs);
    qputenv("PALLORA_DATA", "");
    // An empty value counts as unset, so the executable's folder is chosen.
    QCOMPARE(DataFolder::resolve(QString(), exe), exe);

    // The command line reads it too.
    QProcess p;
    // The tool inherits the test's environment plus PALLORA_DATA and runs init without --data-dir.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PALLORA_DATA", fromEnv);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PALLORA_CLI), { "init" });
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QDir::toNativeSeparators(fromEnv));
    // init created the main file in the folder the environment named.
    QVERIFY(QFileInfo::exists(QDir(fromEnv).filePath(Schema::MainFile)));
}

// A provisioning cut off (the process killed) leaves its temporary files:
// the next start removes them, but never those of a start still running.
void TestProvisioner::staleTemporariesAreRemoved()
{
    TestDataFolder folder;
    QProcess sleeper;
    // sleep supplies the pid of a process that is still running.
    sleeper.start("sleep", { "30" });
    QVERIFY(sleeper.waitForStarted());
    // This temporary carries the live sleeper's pid in its name, so it belongs to a start still in
    // progress and must survive.
    const QString live = folder.file(Schema::MainFile + QStringLiteral(".%1-abc123.part").arg(sleeper.processId()));
    // Names of this release and of earlier ones.
    const QStringList stale { folder.file("Theme.skn.new-999999"), folder.file("Theme.skn.new-999999-journal"),
        folder.file("DBpalor.mdb.999999-abc123.part"), folder.file("Logo.skn.999999-abc123.part-journal") };
    for (const QString &f : stale + QStringList { live }) {
        QFile file(f);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("partial");
    }
    // ensure runs on an already provisioned folder, so removing stale files is the only change
    // expected.
    QVERIFY(Provisioner::ensure(folder.path()).ok);
    for (const QString &f : stale)
        QVERIFY2(!QFileInfo::exists(f), qPrintable(f));
    QVERIFY(QFileInfo::exists(live));
    sleeper.kill();
    sleeper.waitForFinished();
}

void TestProvisioner::restoresOfOtherProcesses_data()
{
    // running: whether the process that staged the restore is alive; decided: whether it has
    // written its plan; starts: whether ensure succeeds; stagingStays: whether the .restore-<pid>
    // folder is still there afterwards.
    QTest::addColumn<bool>("running"); // the process that staged it
    QTest::addColumn<bool>("decided"); // its plan written
    QTest::addColumn<bool>("starts");
    QTest::addColumn<bool>("stagingStays");
    QTest::newRow("a killed restore before its plan: thrown away") << false << false << true << false;
    QTest::newRow("a killed restore after its plan: finished") << false << true << true << false;
    QTest::newRow("a restore still staging: left to it") << true << false << true << true;
    QTest::newRow("a restore putting files in place: wait") << true << true << false << true;
}

// What a restore staged in the data folder is finished or thrown away only
// when its process has ended; while a running one puts its files in place, a
// start waits rather than read half of them.
void TestProvisioner::restoresOfOtherProcesses()
{
    QFETCH(bool, running);
    QFETCH(bool, decided);
    QFETCH(bool, starts);
    QFETCH(bool, stagingStays);
    TestDataFolder folder;
    // The live file gets the note 'old', so the final query shows whether the staged copy replaced
    // it.
    QVERIFY(folder.exec(Schema::ThemeBFile, "INSERT INTO TafSave (Code, Comment) VALUES ('1', 'old')"));
    Database::closeAll();
    QProcess process;
    // true exits at once and leaves the pid of an ended process; sleep 30 keeps the pid alive.
    process.start(running ? "sleep" : "true", running ? QStringList { "30" } : QStringList());
    QVERIFY(process.waitForStarted());
    const qint64 pid = process.processId();
    if (!running)
        QVERIFY(process.waitForFinished());
    // Its staged interpretation file: the current one with another note.
    const QString staging = folder.file(QStringLiteral(".restore-%1").arg(pid));
    QVERIFY(QDir().mkpath(staging));
    QVERIFY(QFile::copy(folder.file(Schema::ThemeBFile), staging + "/ThemeB.skn"));
    // The staged copy carries 'new', unlike the live file.
    QVERIFY(folder.exec(QStringLiteral(".restore-%1/ThemeB.skn").arg(pid), "UPDATE TafSave SET Comment = 'new'"));
    if (decided) {
        QFile plan(staging + "/plan");
        QVERIFY(plan.open(QIODevice::WriteOnly));
        // The plan's first line identifies the format; the next line names the file to put in
        // place.
        plan.write("pallora swap 1\nreplace ThemeB.skn\n");
    }
    const auto r = Provisioner::ensure(folder.path());
    QCOMPARE(r.ok, starts);
    if (!starts)
        QVERIFY2(r.message.contains(QStringLiteral("در حال بازيابي")), qPrintable(r.message));
    QCOMPARE(QFileInfo::exists(staging), stagingStays);
    // Only a plan left by an ended process is carried out, giving 'new'; in every other row the
    // live file keeps 'old'.
    QCOMPARE(folder.scalar(Schema::ThemeBFile, "SELECT Comment FROM TafSave"),
        decided && !running ? QStringLiteral("new") : QStringLiteral("old"));
    // Killing an ended process has no effect; for sleep it ends the child.
    process.kill();
    process.waitForFinished();
}

// Several starts on one empty folder at once: one makes each file, the
// others wait for it and go on with the finished files.
void TestProvisioner::startsProvisioningTogether()
{
    TestDataFolder folder(false);
    const QString dir = folder.file("data");
    QList<QProcess *> starts;
    // All six inits are started before any is awaited, so they race over the same empty folder.
    for (int i = 0; i < 6; ++i) {
        // Parenting to the test object frees any process still left if a QVERIFY returns before
        // the delete below.
        auto *p = new QProcess(this);
        p->start(QStringLiteral(PALLORA_CLI), { "init", "--data-dir", dir });
        starts << p;
    }
    for (QProcess *p : starts) {
        QVERIFY(p->waitForFinished(30000));
        QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        delete p;
    }
    for (const QString &f : { Schema::MainFile, Schema::ThemeFile, Schema::ThemeBFile, Schema::LogoFile })
        QVERIFY(Provisioner::check(QDir(dir).filePath(f), f).isEmpty());
    // No temporaries under either naming form may remain in the data folder.
    QCOMPARE(QDir(dir).entryList({ "*.new-*", "*.part*" }, QDir::Files), QStringList());
}

void TestProvisioner::anotherStartTakesTheNameJustBefore_data()
{
    QTest::addColumn<QString>("file");
    // The skin row has no query; for it only the digest shows whose file was kept.
    QTest::addColumn<QString>("marked"); // SQL that reads the other start's mark
    QTest::newRow("DBpalor.mdb") << Schema::MainFile << "SELECT Code FROM IDE";
    QTest::newRow("Theme.skn") << Schema::ThemeFile << "SELECT Name FROM Theme";
    QTest::newRow("ThemeB.skn") << Schema::ThemeBFile << "SELECT Code FROM TafSave";
    QTest::newRow("a theme file") << QStringLiteral("skin/7.skn") << QString();
}

// The race two starts on one empty folder run, forced every time: another
// start gives the name a complete file at the moment this one is about to
// give its own file that name.  The other's file is kept as it is (never
// truncated and copied over while others read it), this start goes on with
// it, and nothing of its own is left.
void TestProvisioner::anotherStartTakesTheNameJustBefore()
{
    QFETCH(QString, file);
    QFETCH(QString, marked);
    // The other start's folder has a mark written into each of the three database files, so the
    // kept file can be told apart.
    TestDataFolder other;
    QVERIFY(other.exec(Schema::MainFile, "INSERT INTO IDE (Code) VALUES ('other start')"));
    QVERIFY(other.exec(Schema::ThemeFile, "UPDATE Theme SET Name = 'other start'"));
    QVERIFY(other.exec(Schema::ThemeBFile, "INSERT INTO TafSave (Code) VALUES ('other start')"));
    // Connections are closed before the other folder's files are copied.
    Database::closeAll();
    TestDataFolder folder(false);
    const QString target = folder.file(file);
    QByteArray othersFile;
    // Called with the path being committed; on the first call for the target it copies the other
    // start's finished file into that name and records its digest. The isEmpty guard makes the
    // copy happen once, and returning true lets the commit go on.
    DurableFile::setCommitHook([&](const QString &path) {
        if (path == target && othersFile.isEmpty()) {
            // mkpath covers the skin subfolder, which may not exist yet.
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile::copy(other.file(file), path);
            othersFile = digest(path);
        }
        return true;
    });
    const auto r = Provisioner::ensure(folder.path());
    // Clearing the hook keeps it from reaching later tests.
    DurableFile::setCommitHook({});
    QVERIFY2(r.ok, qPrintable(r.message));
    // A non-empty digest shows the hook fired for this target.
    QVERIFY(!othersFile.isEmpty());
    // The file counts as made by the other start, not by this one.
    QVERIFY(!r.created.contains(file));
    QCOMPARE(digest(target), othersFile);
    if (!marked.isEmpty())
        QCOMPARE(folder.scalar(file, marked), QStringLiteral("other start"));
    // Nothing of this start's own temporary may remain beside the target.
    const QStringList left = QDir(QFileInfo(target).absolutePath()).entryList({ "*.part*" }, QDir::Files);
    QCOMPARE(left, QStringList());
}

// The start-up check reads the same pages of a file of 20 subjects as of
// one of 20,000 (the full check reads them all).
void TestProvisioner::quickCheckReadsAFixedPartOfTheFile()
{
    auto pagesRead = [](const QString &path, Provisioner::Depth depth) {
        // Pages come through the file's reads: counted by the process's
        // read bytes where the system tells them.
        QFile io(QStringLiteral("/proc/self/io"));
        auto readBytes = [&io] {
            if (!io.open(QIODevice::ReadOnly))
                return qint64(-1);
            const QList<QByteArray> lines = io.readAll().split('\n');
            io.close();
            for (const QByteArray &l : lines)
                if (l.startsWith("rchar:"))
                    return l.mid(6).trimmed().toLongLong();
            return qint64(-1);
        };
        const qint64 before = readBytes();
        const QString problem = Provisioner::check(path, Schema::MainFile, depth);
        const qint64 after = readBytes();
        // The lambda returns -1 when check found a problem or the counter could not be read.
        return problem.isEmpty() && before >= 0 ? after - before : qint64(-1);
    };
    TestDataFolder small, large;
    QVERIFY(small.addSubjects(20));
    QVERIFY(large.addSubjects(20000));
    // Connections opened while adding subjects are closed before the reads are measured.
    Database::closeAll();
    const qint64 quickSmall = pagesRead(small.file(Schema::MainFile), Provisioner::Depth::Quick);
    const qint64 quickLarge = pagesRead(large.file(Schema::MainFile), Provisioner::Depth::Quick);
    const qint64 fullLarge = pagesRead(large.file(Schema::MainFile), Provisioner::Depth::Full);
    if (quickSmall < 0)
        QSKIP("the system does not count a process's reads");
    // The quick check on 20,000 subjects must read less than three times what it reads on 20.
    QVERIFY2(quickLarge < quickSmall * 3, qPrintable(QStringLiteral("%1 / %2").arg(quickLarge).arg(quickSmall)));
    // The full check on the large file must read more than ten times what the quick check reads.
    QVERIFY(fullLarge > quickLarge * 10);
}

// scores, report and docx only read: a mistyped folder is an error, nothing
// is created, and a lock on a file they do not read does not stop them.
void TestProvisioner::readingCommandsNeverCreate_data()
{
    // Arguments may contain %out, which the test replaces with a scratch output folder.
    QTest::addColumn<QStringList>("args");
    QTest::newRow("scores") << QStringList { "scores" };
    QTest::newRow("report") << QStringList { "report", "--code", "1", "--kind", "sheet", "--pdf", "%out/r.pdf" };
    QTest::newRow("docx") << QStringList { "docx", "--code", "1", "--kind", "bar-iranian", "--out", "%out/d.docx" };
}

void TestProvisioner::readingCommandsNeverCreate()
{
    QFETCH(QStringList, args);
    TestDataFolder out(false);
    // replaceInStrings substitutes the output folder inside each argument, so "%out/r.pdf" becomes
    // a file in that folder.
    args.replaceInStrings("%out", out.path());
    TestDataFolder folder(false);
    // A nested path that does not exist, so any creation would show up as the folder "no".
    const QString missing = folder.file("no/such/folder");
    QProcess p;
    p.start(QStringLiteral(PALLORA_CLI), args + QStringList { "--data-dir", missing });
    QVERIFY(p.waitForFinished(30000));
    QVERIFY(p.exitCode() != 0);
    // Not even the first missing component may be created.
    QVERIFY(!QFileInfo::exists(folder.file("no")));
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("no data folder")));

    // A lock on Logo.skn, which none of them reads.
    TestDataFolder data;
    // Subject 1 exists, so the report and docx runs with --code 1 have data to read.
    QVERIFY(data.addSubject("1"));
    Database::closeAll();
    QProcess holder;
    holder.start("sqlite3", { data.file(Schema::LogoFile) });
    if (!holder.waitForStarted())
        QSKIP("sqlite3 is not installed");
    holder.write("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT 'locked';\n");
    QVERIFY(holder.waitForReadyRead(5000));
    // The same command now runs on a real folder while another process holds an exclusive lock on
    // the logo file; it must still succeed.
    p.start(QStringLiteral(PALLORA_CLI), args + QStringList { "--data-dir", data.path() });
    QVERIFY(p.waitForFinished(30000));
    holder.write(".quit\n");
    holder.closeWriteChannel();
    holder.waitForFinished();
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
}

QTEST_GUILESS_MAIN(TestProvisioner)
#include "tst_provisioner.moc"
