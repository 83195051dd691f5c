/*
 * Runs the command-line tool as a child process against throwaway data folders and checks its
 * backup and restore commands end to end: the exit status, the text on stdout and stderr, and the
 * files left on disk. Each test builds a TestDataFolder, runs the tool through cli() or its own
 * QProcess, and compares results with RecordDump listings, raw bytes or Provisioner::check.
 * Data-driven tests pair a _data method that fills the table with a method that fetches one row.
 * The cases are an existing target, spoiled backup files, a held instance lock, a file-size limit
 * and a kill mid-copy.
 */
#include "app/InstanceLock.h"
#include "store/Database.h"
#include "store/Provisioner.h"
#include "store/Schema.h"
#include "store/SchemaCatalog.h"
#include "support/CraftedDatabase.h"
#include "support/RecordDump.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

// pallora-cli backup and restore, and a backup process killed mid-copy.
class TestBackupCli : public QObject
{
    Q_OBJECT
private slots:
    void backupIsExactAndRefusesToReplace();
    void restore_data();
    void restore();
    void restoreRefusedWhileTheFolderIsHeld_data();
    void restoreRefusedWhileTheFolderIsHeld();
    void olderBackupSaysWhatWasSetAside();
    void fullDiskIsToldWithTheSystemsReason();
    void usage_data();
    void usage();
    void killedBackupNeverLeavesATruncatedFile_data();
    void killedBackupNeverLeavesATruncatedFile();

private:
    // Outcome of one tool run. status stays -1 when the process did not finish within the wait or
    // did not exit normally, so it never equals a real exit code.
    struct Run {
        int status = -1;
        QString out, err;
    };
    static Run cli(const QStringList &args);
};

// Returns the file's bytes, or the marker "<missing>" when it cannot be opened. A comparison can
// then tell an absent file from an empty one, and the killed-backup test compares against this
// same marker.
static QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Replaces the file's content. QVERIFY records a failure and returns only from this helper.
static void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// Starts the tool with args and waits up to a minute. It then collects the exit code and both
// output streams, decoded as UTF-8.
TestBackupCli::Run TestBackupCli::cli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(PALLORA_CLI), args);
    Run r;
    // On timeout the Run goes back with status -1 and empty output.
    if (!p.waitForFinished(60000))
        return r;
    // A crash counts as -1 rather than as its leftover exit code, so it never passes as success or
    // as a particular failure.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

void TestBackupCli::backupIsExactAndRefusesToReplace()
{
    TestDataFolder data;
    QVERIFY(data.addSubjects(20));
    QTemporaryDir dir;
    const QString to = dir.filePath(QStringLiteral("nightly.mdbB"));
    Run r = cli({ "backup", "--data-dir", data.path(), "--to", to });
    QCOMPARE(r.status, 0);
    // RecordDump turns both the backup file and the live folder into comparable record listings,
    // so equality means every record was carried over.
    QCOMPARE(RecordDump::ofBackup(to), RecordDump::ofFolder(data.path()));

    QVERIFY(data.addSubject(QStringLiteral("later")));
    // The folder gains a subject and the target is overwritten with non-backup bytes, so a second
    // backup would differ. Status 1 and the untouched bytes show the tool refused instead of
    // replacing.
    writeFile(to, "an older backup");
    r = cli({ "backup", "--data-dir", data.path(), "--to", to });
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QLatin1String("--replace")), qPrintable(r.err));
    QCOMPARE(readAll(to), QByteArray("an older backup"));

    // The --opt=value spelling covers the second argument form. With --replace the target must now
    // match the folder, including the later subject.
    r = cli({ "backup", "--data-dir=" + data.path(), "--to=" + to, "--replace" });
    QCOMPARE(r.status, 0);
    QCOMPARE(RecordDump::ofBackup(to), RecordDump::ofFolder(data.path()));
    // Only the target name remains, so no temporary file from the copy is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "nightly.mdbB" });

    // A folder without a database is not provisioned to be backed up.
    QTemporaryDir empty;
    r = cli({ "backup", "--data-dir", empty.path(), "--to", dir.filePath(QStringLiteral("other.mdbB")) });
    QCOMPARE(r.status, 1);
    // The failed backup must create nothing in the empty folder, neither a database nor a lock
    // file.
    QVERIFY(QDir(empty.path()).isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("other.mdbB"))));

    // Never onto a file of the data folder.
    const QByteArray theme = readAll(data.file(Schema::ThemeFile));
    // Even with --replace, a target that is one of the data folder's own files is refused, and
    // that file keeps its bytes.
    r = cli({ "backup", "--data-dir", data.path(), "--to", data.file(Schema::ThemeFile), "--replace" });
    QCOMPARE(r.status, 1);
    QCOMPARE(readAll(data.file(Schema::ThemeFile)), theme);
}

void TestBackupCli::restore_data()
{
    // Each kind names how the backup is spoiled before the restore. status is the expected exit
    // code: 0 for a sound backup and 3 for every unusable file.
    QTest::addColumn<QString>("kind"); // "backup", "text", "truncated"
    QTest::addColumn<int>("status");
    QTest::newRow("a backup") << "backup" << 0;
    QTest::newRow("a text file") << "text" << 3;
    QTest::newRow("a truncated backup") << "truncated" << 3;
    QTest::newRow("a backup with a trigger") << "trigger" << 3;
}

void TestBackupCli::restore()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    TestDataFolder data;
    QVERIFY(data.addSubjects(5));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("b.mdbB"));
    QCOMPARE(cli({ "backup", "--data-dir", data.path(), "--to", file }).status, 0);
    // Spoils the backup after it is made: either a short text file, or the first 4096 bytes of the
    // real backup, which keeps its start but cuts the rest.
    if (kind == QLatin1String("text"))
        writeFile(file, "hello");
    else if (kind == QLatin1String("truncated"))
        writeFile(file, readAll(file).left(4096));
    QString error;
    // CraftedDatabase::apply receives the kind name and edits the backup in place; error receives
    // its message on failure.
    if (kind == QLatin1String("trigger"))
        QVERIFY2(CraftedDatabase::apply(file, kind, &error), qPrintable(error));
    // The 500 subjects added after the backup make the live main file differ from the backup, so
    // before captures the pre-restore state.
    QVERIFY(data.addSubjects(500));
    const QByteArray before = readAll(data.file(Schema::MainFile));

    const Run r = cli({ "restore", "--data-dir", data.path(), file });
    QCOMPARE(r.status, status);
    if (status == 0) {
        // After a good restore the folder holds the backup's records. The previous main file sits
        // under Back as exactly one .mdbB file with the bytes of before, and stdout names it.
        QCOMPARE(RecordDump::ofFolder(data.path()), RecordDump::ofBackup(file));
        const QStringList kept = QDir(data.file(QStringLiteral("Back"))).entryList({ "*.mdbB" }, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readAll(data.file(QStringLiteral("Back/") + kept[0])), before);
        QVERIFY(r.out.contains(kept[0]));
    } else {
        // A refused restore must say that nothing changed and name the file with native
        // separators. The main file must keep every byte, and no Back folder may appear.
        QVERIFY2(r.err.contains(QLatin1String("nothing was changed")), qPrintable(r.err));
        QVERIFY2(r.err.contains(QDir::toNativeSeparators(file)), qPrintable(r.err)); // the file named
        if (kind == QLatin1String("trigger"))
            QVERIFY2(r.err.contains(QStringLiteral("trigger")), qPrintable(r.err)); // and why
        QCOMPARE(readAll(data.file(Schema::MainFile)), before);
        QVERIFY(!QFileInfo::exists(data.file(QStringLiteral("Back"))));
    }
    // In every row the tool lets go of the instance lock it took, so no lock file remains.
    QVERIFY(!QFileInfo::exists(data.file(InstanceLock::FileName)));
}

void TestBackupCli::restoreRefusedWhileTheFolderIsHeld_data()
{
    // held picks how the folder is occupied; told lists the phrases stderr must contain.
    QTest::addColumn<QString>("held");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("the program runs") << "program" << QStringList { "close it first" };
    // Something other than a lock file under the lock's name (a read-only
    // folder does the same for anyone but root) is a folder the command
    // cannot write, told with the system's reason: no program runs.
    QTest::newRow("the lock's name taken by a folder") << "folder" << QStringList { "cannot write", "Is a directory" };
}

void TestBackupCli::restoreRefusedWhileTheFolderIsHeld()
{
    QFETCH(QString, held);
    QFETCH(QStringList, told);
    TestDataFolder data;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("b.mdbB"));
    // The backup is taken before subjects are added, so a restore that went ahead would visibly
    // change the main file.
    QCOMPARE(cli({ "backup", "--data-dir", data.path(), "--to", file }).status, 0);
    QVERIFY(data.addSubjects(5));
    const QByteArray before = readAll(data.file(Schema::MainFile));
    // This test process takes the instance lock itself, or blocks the lock's path with a
    // directory.
    if (held == QLatin1String("program"))
        QVERIFY(InstanceLock::acquire(data.path())); // as the program does
    else
        QVERIFY(QDir(data.path()).mkdir(InstanceLock::FileName));
    const Run r = cli({ "restore", "--data-dir", data.path(), file });
    QCOMPARE(r.status, 1);
    for (const QString &words : told)
        QVERIFY2(r.err.contains(words), qPrintable(r.err));
    // The word "running" must appear only when the lock is really held, so the folder row is not
    // reported as a running program.
    QCOMPARE(r.err.contains(QLatin1String("running")), held == QLatin1String("program"));
    QCOMPARE(readAll(data.file(Schema::MainFile)), before);
    // A backup is allowed meanwhile.
    if (held == QLatin1String("program"))
        QCOMPARE(cli({ "backup", "--data-dir", data.path(), "--to", file, "--replace" }).status, 0);
    // Called in both rows, although in the folder row this process acquired nothing.
    InstanceLock::release();
}

// A backup of the database alone from an earlier release: the command says
// how many saved notes it set aside and where they are.
void TestBackupCli::olderBackupSaysWhatWasSetAside()
{
    TestDataFolder data;
    QVERIFY(data.addSubjects(3));
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old.mdbB"));
    // Closes open connections so the main file on disk is complete before it is copied raw as a
    // backup of the database alone.
    Database::closeAll();
    QVERIFY(QFile::copy(data.file(Schema::MainFile), old));
    QVERIFY(data.addSubject(QStringLiteral("4")));
    // Two saved notes go into TafSave of the ThemeB file. Code '4' is the subject the old backup
    // lacks, and code '1' is one it contains.
    QVERIFY(data.exec(Schema::ThemeBFile, "INSERT INTO TafSave (Code, Comment) VALUES ('4', 'note'), ('1', 'kept')"));
    const Run r = cli({ "restore", "--data-dir", data.path(), old });
    QCOMPARE(r.status, 0);
    const QStringList setAside = QDir(data.file(QStringLiteral("Back"))).entryList({ "*.txt" }, QDir::Files);
    QCOMPARE(setAside.size(), 1);
    // Only the note for subject 4 is reported as set aside, in a .txt under Back whose name stdout
    // gives. Afterwards TafSave holds just code 1.
    QVERIFY2(r.out.contains(QLatin1String("1 saved interpretation")), qPrintable(r.out));
    QVERIFY2(r.out.contains(setAside[0]), qPrintable(r.out));
    QCOMPARE(data.scalar(Schema::ThemeBFile, "SELECT group_concat(Code) FROM TafSave"), QStringLiteral("1"));
}

// A disk that takes no more: the system's words, not "Unknown error".
void TestBackupCli::fullDiskIsToldWithTheSystemsReason()
{
    TestDataFolder data;
    QVERIFY(data.addSubjects(3000));
    QTemporaryDir dir;
    const QString to = dir.filePath(QStringLiteral("b.mdbB"));
    QProcess p;
    // Runs in the child before the tool starts. SIGXFSZ is ignored, so exceeding the limit makes
    // writes fail with EFBIG instead of killing the process. The soft file-size limit drops to 64
    // KiB, which the 3000-subject backup is expected to exceed.
    p.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    p.start(QStringLiteral(PALLORA_CLI), { "backup", "--data-dir", data.path(), "--to", to });
    QVERIFY(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), 1);
    // The message must contain the C library's text for EFBIG, decoded in the local encoding.
    QVERIFY2(err.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(err));
    // Neither the target nor any partial or temporary file survives the failure.
    QVERIFY(!QFileInfo::exists(to));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

void TestBackupCli::usage_data()
{
    // Each row is a malformed command line; usage() appends the data folder.
    QTest::addColumn<QStringList>("args");
    QTest::newRow("backup without --to") << QStringList { "backup" };
    QTest::newRow("backup, unknown option") << QStringList { "backup", "--to", "x.mdbB", "--force" };
    QTest::newRow("restore without a file") << QStringList { "restore" };
    QTest::newRow("restore, two files") << QStringList { "restore", "a.mdbB", "b.mdbB" };
}

void TestBackupCli::usage()
{
    QFETCH(QStringList, args);
    TestDataFolder data(false);
    const Run r = cli(args << "--data-dir" << data.path());
    // Every usage error exits with 64 and prints the usage line on stderr. The folder must still
    // be empty afterwards, so the arguments are rejected before anything touches it.
    QCOMPARE(r.status, 64);
    QVERIFY2(r.err.contains(QLatin1String("usage: pallora-cli ")), qPrintable(r.err));
    QVERIFY(QDir(data.path()).isEmpty());
}

void TestBackupCli::killedBackupNeverLeavesATruncatedFile_data()
{
    // Rows kill the copy at 0, 50 and 100 percent of the main file's size, each with and without
    // an existing file at the target.
    QTest::addColumn<int>("killAtPercent"); // of the temporary file's size
    QTest::addColumn<bool>("earlier");
    for (int percent : { 0, 50, 100 }) {
        QTest::addRow("killed at %d%%", percent) << percent << false;
        QTest::addRow("killed at %d%%, an earlier backup", percent) << percent << true;
    }
}

// The copy process is killed (SIGKILL) while it writes: the chosen name
// holds either nothing (or the earlier file) or the complete copy.
void TestBackupCli::killedBackupNeverLeavesATruncatedFile()
{
    QFETCH(int, killAtPercent);
    QFETCH(bool, earlier);
    TestDataFolder data;
    // About 64 MB of data, so that the copy takes a while.
    QVERIFY(data.exec(Schema::MainFile, QStringLiteral("CREATE TABLE Filler (b)")));
    // A recursive counter inserts 64 rows of 1 MiB random blobs, so the copy is slow enough to
    // interrupt.
    QVERIFY(data.exec(Schema::MainFile,
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 64) "
                       "INSERT INTO Filler SELECT randomblob(1048576) FROM n")));
    // The main file's size is the yardstick for killAtPercent.
    const QByteArray database = readAll(data.file(Schema::MainFile));
    QTemporaryDir dir;
    const QString to = dir.filePath(QStringLiteral("b.mdbB"));
    const QByteArray older("an earlier backup");
    if (earlier)
        writeFile(to, older);

    QProcess p;
    p.start(QStringLiteral(PALLORA_CLI), { "backup", "--data-dir", data.path(), "--to", to, "--replace" });
    QVERIFY(p.waitForStarted());
    bool killedWhileWriting = false;
    QElapsedTimer clock;
    clock.start();
    // Any file being written (a temporary one, or the chosen name itself)
    // that has reached the size wanted.
    while (p.state() == QProcess::Running && !killedWhileWriting && clock.elapsed() < 30000) {
        for (const QFileInfo &f : QDir(dir.path()).entryInfoList(QDir::Files)) {
            // An earlier backup still at its own size is not the copy being written, so it is
            // skipped.
            if (f.fileName() == QLatin1String("b.mdbB") && earlier && f.size() == older.size())
                continue;
            // Example: with a 64 MiB main file and killAtPercent 50, any file of 32 MiB or more
            // triggers the kill. At 0, any file found, even an empty one, does.
            if (f.size() * 100 >= qint64(database.size()) * killAtPercent) {
                p.kill();
                killedWhileWriting = true;
                break;
            }
        }
        QThread::usleep(100);
    }
    // Waits for the kill to take effect before the files are inspected.
    p.waitForFinished();
    if (!killedWhileWriting)
        QSKIP("the copy ended before it could be caught; nothing to check");
    // Complete means a sound whole-record backup, every page of it.
    const QByteArray after = readAll(to);
    // If the target still holds what was there before (the earlier bytes, or the missing marker),
    // the kill left it untouched. Anything else must pass Provisioner::check as a complete record
    // backup, where an empty string means no problem.
    if (after != (earlier ? older : QByteArray("<missing>")))
        QCOMPARE(Provisioner::check(to, SchemaCatalog::RecordBackup), QString());
}

QTEST_GUILESS_MAIN(TestBackupCli)
#include "tst_backupcli.moc"
