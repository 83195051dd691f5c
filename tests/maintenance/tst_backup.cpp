/*
 * Tests ChunkedCopy and Backup. The copy goes piece by piece into a temporary ".part" file that
 * only then takes the chosen name; the backup of the record holds a lock that refuses writes while
 * it runs; leftovers of killed copies are cleared; bad destinations and unsound backups are
 * refused; a restore keeps what it replaces in Back. Each test builds its own data folder with
 * TestDataFolder and its files in a QTemporaryDir, then compares file bytes, folder listings and
 * RecordDump text before and after. The beforePiece callback, called with the bytes copied so far
 * and the total before each piece, is the hook tests use to look at the folder mid-copy, to write
 * to the database, or to cancel by returning false. Connections opened here directly with
 * QSqlDatabase are released and removed before each test ends.
 */
#include "maintenance/Backup.h"
#include "maintenance/ChunkedCopy.h"
#include "store/ClinicLogo.h"
#include "store/Database.h"
#include "store/Provisioner.h"
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "store/SchemaCatalog.h"
#include "support/CraftedDatabase.h"
#include "support/FileSizeLimit.h"
#include "support/RecordDump.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The backup copy and the restore, without the window.
class TestBackup : public QObject
{
    Q_OBJECT
private slots:
    void pieces_data();
    void pieces();
    void finalNameOnlyEverHoldsACompleteFile_data();
    void finalNameOnlyEverHoldsACompleteFile();
    void noWriteLandsDuringTheCopy();
    void killedCopiesLeftoversGoAtTheNextCopy();
    void destinationProblems_data();
    void destinationProblems();
    void defaultFileName();
    void restoreRefuses_data();
    void restoreRefuses();
    void restoreReplacesAndKeepsTheOldFile();
    void restoreFailingMidwayChangesNothing();
    void wholeRecordGoesBackTogether_data();
    void wholeRecordGoesBackTogether();
    void olderBackupNeverCrossesPeople_data();
    void olderBackupNeverCrossesPeople();
    void writeAheadLogBackupWithNothingPending();
};

// A file that cannot be opened reads as "<missing>", so an absent file compares as its own
// distinct content.
static QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

static void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(content), content.size());
}

// The byte at offset i is i % 253, so the content depends on where each byte sits.
static QByteArray pattern(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(i % 253);
    return b;
}

void TestBackup::pieces_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<qint64>>("starts"); // offsets at which a piece begins
    // starts lists the copied count passed to beforePiece, which runs once at the start of each
    // piece; an empty source runs it never.
    QTest::newRow("empty") << 0 << QList<qint64> {};
    QTest::newRow("one byte") << 1 << QList<qint64> { 0 };
    QTest::newRow("4047") << 4047 << QList<qint64> { 0 };
    QTest::newRow("4048: one piece") << 4048 << QList<qint64> { 0 };
    QTest::newRow("4049: 4048 and 1") << 4049 << QList<qint64> { 0, 4048 };
    QTest::newRow("8096") << 8096 << QList<qint64> { 0, 4048 };
    QTest::newRow("8097") << 8097 << QList<qint64> { 0, 4048, 8096 };
}

// Pieces of 4048 bytes, the last one shrunk to what remains; the copy holds
// exactly the source's bytes.
void TestBackup::pieces()
{
    QFETCH(int, size);
    QFETCH(QList<qint64>, starts);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source")), target = dir.filePath(QStringLiteral("copy.mdbB"));
    writeFile(source, pattern(size));
    QList<qint64> seen;
    ChunkedCopy::Options options;
    options.beforePiece = [&](qint64 copied, qint64 total) {
        seen << copied;
        // Returning false cancels the copy, so a wrong total makes r.ok false and fails the test.
        return total == size;
    };
    const ChunkedCopy::Result r = ChunkedCopy::copy(source, target, options);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(seen, starts);
    QCOMPARE(readAll(target), pattern(size));
    // Only the source and the final name remain, so no temporary ".part" file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList { "copy.mdbB", "source" }));
}

void TestBackup::finalNameOnlyEverHoldsACompleteFile_data()
{
    QTest::addColumn<QString>("how"); // "cancel", "disk full"
    QTest::addColumn<bool>("earlier");
    for (const char *how : { "cancel", "disk full" }) {
        QTest::addRow("%s, no earlier file", how) << how << false;
        QTest::addRow("%s, earlier file", how) << how << true;
    }
}

// While the copy runs the chosen name shows nothing new; a cancelled copy
// or a full disk leaves it as it was and no temporary file behind.
void TestBackup::finalNameOnlyEverHoldsACompleteFile()
{
    QFETCH(QString, how);
    QFETCH(bool, earlier);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source")), target = dir.filePath(QStringLiteral("copy.mdbB"));
    writeFile(source, pattern(100 * 1024));
    const QByteArray before = QByteArray(70 * 1024, 'e');
    if (earlier)
        writeFile(target, before);
    // When there was no earlier file, the target must stay absent, which readAll reports as
    // "<missing>".
    const QByteArray expected = earlier ? before : QByteArray("<missing>");

    bool sawTemporary = false;
    ChunkedCopy::Options options;
    options.beforePiece = [&](qint64 copied, qint64) {
        // 20 × 4048 = 80960 of the 102400 source bytes, so the checks run at offsets 80960, 85008,
        // 89056 and so on, while most of the copy is already written.
        if (copied >= 20 * 4048) {
            // Exactly one temporary file matching "copy.mdbB.*.part" must exist mid-copy.
            sawTemporary = QDir(dir.path()).entryList({ "copy.mdbB.*.part" }, QDir::Files).size() == 1;
            // A changed target returns false, which cancels the copy. In the disk-full rows this
            // makes the !r.cancelled check fail, which is how the change surfaces there.
            if (readAll(target) != expected)
                return false;
            if (how == QLatin1String("cancel"))
                return false;
        }
        return true;
    };
    ChunkedCopy::Result r;
    if (how == QLatin1String("disk full")) {
        // With the limit at 92160 bytes, the piece starting at 89056 would end at 93104 and fails,
        // after three checks have already run.
        FileSizeLimit limit(90 * 1024);
        r = ChunkedCopy::copy(source, target, options);
        QVERIFY(!r.cancelled);
        QVERIFY(!r.error.isEmpty());
    } else {
        r = ChunkedCopy::copy(source, target, options);
        QVERIFY(r.cancelled);
    }
    QVERIFY(!r.ok);
    QVERIFY(sawTemporary);
    QCOMPARE(readAll(target), expected);
    // Only the source remains, plus the untouched earlier target when there was one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), earlier ? 2 : 1);
}

// During the copy no write reaches the database file; it lands after.
void TestBackup::noWriteLandsDuringTheCopy()
{
    TestDataFolder data;
    QVERIFY(data.addSubjects(3000));
    // The file must span more than 20 pieces, so the write attempted at 10 × 4048 = 40480 falls in
    // the middle of the copy.
    QVERIFY(QFileInfo(Backup::databasePath()).size() > 20 * 4048);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("b.mdbB"));

    QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
    writer.setDatabaseName(Backup::databasePath());
    // With no busy timeout, the insert fails at once while the file is locked instead of waiting
    // for the copy to end.
    writer.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    QVERIFY(writer.open());
    QString refused;
    ChunkedCopy::Options options;
    options.beforePiece = [&](qint64 copied, qint64) {
        // The exact comparison works because beforePiece only ever sees multiples of 4048.
        if (copied == 10 * 4048) {
            QSqlQuery q(writer);
            if (!q.exec(QStringLiteral("INSERT INTO IDE (Code) VALUES ('during')")))
                refused = q.lastError().text();
        }
        return true;
    };
    const ChunkedCopy::Result r = Backup::backUpRecord(target, options);
    QVERIFY2(r.ok, qPrintable(r.error));
    // The write during the copy must be refused with a "locked" error.
    QVERIFY2(refused.contains(QLatin1String("locked")), qPrintable(refused));
    // Once the backup has returned, the lock is gone and writes succeed again.
    QVERIFY(QSqlQuery(writer).exec(QStringLiteral("INSERT INTO IDE (Code) VALUES ('after')")));
    writer.close();
    // The handle is dropped before removeDatabase; otherwise the connection would still be in use
    // when it is removed. The copy connection below follows the same order.
    writer = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));

    QCOMPARE(Provisioner::check(target, SchemaCatalog::RecordBackup), QString());
    QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
    copy.setDatabaseName(target);
    QVERIFY(copy.open());
    QSqlQuery q(copy);
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM IDE")) && q.next());
    // 3000: neither the refused insert nor the later one is in the copy.
    QCOMPARE(q.value(0).toInt(), 3000);
    q = QSqlQuery();
    copy.close();
    copy = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("copy"));
    // 3001: only the insert made after the copy reached the database.
    QCOMPARE(data.scalar(Schema::MainFile, QStringLiteral("SELECT COUNT(*) FROM IDE")), QStringLiteral("3001"));
}

// A copy killed halfway leaves its temporary file; the next copy into that
// folder removes it, but never a file of a writer still running or a file
// this program did not make.
void TestBackup::killedCopiesLeftoversGoAtTheNextCopy()
{
    TestDataFolder data;
    QVERIFY(data.addSubjects(10));
    QProcess gone;
    gone.start(QStringLiteral("true"));
    QVERIFY(gone.waitForFinished());
    // processId() of a finished process may be 0, in which case 999999 is used for the dead
    // writer's id.
    const QString deadPid = QString::number(gone.processId() ? gone.processId() : 999999);
    QProcess alive;
    alive.start(QStringLiteral("sleep"), { QStringLiteral("30") });
    QVERIFY(alive.waitForStarted());
    const QString livePid = QString::number(alive.processId());

    QTemporaryDir dir;
    // These names are expected to be removed: a backup-style name, the id of a process no longer
    // running, and a six-character suffix before ".part".
    const QStringList leftovers { QStringLiteral("1405-09-01 10.15.mdbB.%1-a1b2c3.part").arg(deadPid),
        QStringLiteral("b.mdbB.%1-zz9zz9.part").arg(deadPid) };
    // These are expected to survive: a running process's id, a name that is not a backup, no id at
    // all, an eight-character suffix, and a bare ".part".
    const QStringList kept { QStringLiteral("1405-09-02 11.00.mdbB.%1-a1b2c3.part").arg(livePid),
        QStringLiteral("notes.txt.%1-a1b2c3.part").arg(deadPid), QStringLiteral("video.part"),
        QStringLiteral("x.mdbB.%1-TOOLONG1.part").arg(deadPid), QStringLiteral("x.mdbB.part") };
    for (const QString &name : leftovers + kept)
        writeFile(dir.filePath(name), "left");

    const ChunkedCopy::Result r = Backup::backUpRecord(dir.filePath(QStringLiteral("b.mdbB")), {});
    QVERIFY2(r.ok, qPrintable(r.error));
    QStringList expected = kept;
    expected << QStringLiteral("b.mdbB");
    expected.sort();
    // The listing must be every kept name plus the new backup, so both leftovers are gone.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected);
    // Stops the sleeping process that stood for a writer still running.
    alive.kill();
    alive.waitForFinished();
}

void TestBackup::destinationProblems_data()
{
    QTest::addColumn<QString>("path"); // relative to the data folder; "/..." absolute
    QTest::addColumn<bool>("refused");
    QTest::newRow("the database") << "DBpalor.mdb" << true;
    QTest::newRow("the clinic file") << "Theme.skn" << true;
    QTest::newRow("the interpretation file") << "ThemeB.skn" << true;
    QTest::newRow("the staging file") << "Logo.skn" << true;
    QTest::newRow("the database by another spelling") << "Back/../DBpalor.mdb" << true;
    QTest::newRow("the database's journal") << "DBpalor.mdb-journal" << true;
    QTest::newRow("a file in the themes' folder") << "skin/b.mdbB" << true;
    QTest::newRow("the themes' choice") << "skin/skin.txt" << true;
    QTest::newRow("the folder's lock") << "pallora.lock" << true;
    QTest::newRow("the logo") << "PalloraLogo.jpg" << true;
    QTest::newRow("the vendor's addresses") << "vendor.ini" << true;
    QTest::newRow("a folder") << "skin" << true;
    QTest::newRow("a device") << "/dev/null" << true;
    QTest::newRow("a missing folder") << "nowhere/b.mdbB" << true;
    QTest::newRow("a new file") << "b.mdbB" << false;
    QTest::newRow("in Back") << "Back/b.mdbB" << false;
}

void TestBackup::destinationProblems()
{
    QFETCH(QString, path);
    QFETCH(bool, refused);
    TestDataFolder data(false); // the names are enough
    for (const QString &f : { Schema::MainFile, Schema::ThemeFile, Schema::ThemeBFile, Schema::LogoFile })
        writeFile(data.file(f), "x");
    QDir(data.path()).mkpath(QStringLiteral("Back"));
    QDir(data.path()).mkpath(QStringLiteral("skin"));
    // Paths starting with '/' are used as they are; all others are placed inside the data folder.
    const QString full = path.startsWith('/') ? path : data.file(path);
    // Any non-empty message counts as a refusal.
    QCOMPARE(!Backup::destinationProblem(full).isEmpty(), refused);
}

void TestBackup::defaultFileName()
{
    // The date and time strings passed in appear in the name unchanged, with the time in
    // parentheses and the ".mdbB" suffix.
    QCOMPARE(Backup::defaultFileName(QStringLiteral("1403.1.17"), QStringLiteral("9.05")),
        QStringLiteral("پالورا در تاريخ 1403.1.17 ساعت (9.05).mdbB"));
}

void TestBackup::restoreRefuses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // words of the reason given
    QTest::newRow("a text file") << "text"
                                 << "قالب فايل";
    QTest::newRow("an empty file") << "empty"
                                   << "خالي";
    QTest::newRow("a truncated backup") << "truncated"
                                        << "ناقص";
    QTest::newRow("another program's database") << "foreign"
                                                << "IDE";
    QTest::newRow("a database without a column") << "column"
                                                 << "Jens";
    QTest::newRow("no such file") << "missing"
                                  << "پيدا نشد";
    // What only this program makes is trusted: each of these would make it
    // do what it never meant to (a trigger deleted 19 of 20 subjects at the
    // next import; a damaged index sent code 5 to subject 7).
    QTest::newRow("a trigger") << "trigger"
                               << "تريگر";
    QTest::newRow("a trigger that skips deletions") << "ignoretrigger"
                                                    << "تريگر";
    QTest::newRow("a view") << "view"
                            << "view";
    QTest::newRow("an extra index") << "extraindex"
                                    << "ix_extra";
    QTest::newRow("a changed index") << "changedindex"
                                     << "ix_IDE_FName";
    QTest::newRow("a changed type") << "type"
                                    << "INTEGER";
    QTest::newRow("a NOT NULL constraint") << "notnull"
                                           << "قيد";
    QTest::newRow("a CHECK constraint") << "check"
                                        << "قيد";
    QTest::newRow("a generated column") << "generated"
                                        << "generated";
    QTest::newRow("a STRICT table") << "strict"
                                    << "STRICT";
    QTest::newRow("a foreign page size") << "pagesize"
                                         << "8192";
    QTest::newRow("a newer schema") << "newer"
                                    << "جديدتر";
    QTest::newRow("an index that disagrees with its table") << "damagedindex"
                                                            << "آسيب";
    QTest::newRow("a commit left in its -wal file") << "walpending"
                                                    << "-wal";
    QTest::newRow("a backup of the database alone, with a trigger") << "oldtrigger"
                                                                    << "تريگر";
    // Refused from the header before anything is copied.
    QTest::newRow("2 GB holding a small database") << "oversized"
                                                   << "طول فايل";
    QTest::newRow("2 GB of zeros") << "zeros"
                                   << "قالب فايل";
}

// Anything but a sound backup of this program is refused with the reason;
// the data folder and Back stay exactly as they were.
void TestBackup::restoreRefuses()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    TestDataFolder data;
    QVERIFY(data.addSubjects(50));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.mdbB"));
    // 2 << 30 = 2147483648 bytes, which is 2 GiB.
    const qint64 twoGB = qint64(2) << 30;
    QString error;
    // The order of these branches matters: the branch using CraftedDatabase catches every kind
    // outside the six listed names, so only those six reach the branches after it.
    if (kind == QLatin1String("zeros")) {
        QFile f(file);
        // Resizing an empty file fills all 2 GiB with zeros.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(twoGB));
    } else if (kind == QLatin1String("oversized")) {
        QVERIFY(Backup::backUpRecord(file, {}).ok);
        QFile f(file);
        // A real backup is padded with zeros to 2 GiB, so its header describes a database much
        // smaller than the file.
        QVERIFY(f.open(QIODevice::ReadWrite) && f.resize(twoGB));
    } else if (kind == QLatin1String("oldtrigger")) {
        // The store's connections are closed before the raw database file is copied, as in
        // olderBackupNeverCrossesPeople.
        Database::closeAll();
        QVERIFY(QFile::copy(Backup::databasePath(), file));
        QVERIFY2(CraftedDatabase::apply(file, QStringLiteral("trigger"), &error), qPrintable(error));
    } else if (!QStringList { "text", "empty", "truncated", "foreign", "column", "missing" }.contains(kind)) {
        QVERIFY(Backup::backUpRecord(file, {}).ok);
        QVERIFY2(CraftedDatabase::apply(file, kind, &error), qPrintable(error));
    } else if (kind == QLatin1String("text")) {
        writeFile(file, "Code,FName\n1,Ali\n");
    } else if (kind == QLatin1String("empty")) {
        writeFile(file, QByteArray());
    } else if (kind == QLatin1String("truncated")) {
        QVERIFY(Backup::backUpRecord(file, {}).ok);
        const QByteArray whole = readAll(file);
        // Keeps the first half of a real backup's bytes.
        writeFile(file, whole.left(whole.size() / 2));
    } else if (kind != QLatin1String("missing")) {
        QVERIFY(Backup::backUpRecord(file, {}).ok);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery q(db);
        if (kind == QLatin1String("foreign")) {
            for (const char *t : { "IDE", "Answer", "Answer2", "Qu" })
                QVERIFY(q.exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t))));
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE Invoices (No, Amount)")));
        } else {
            QVERIFY(q.exec(QStringLiteral("ALTER TABLE IDE DROP COLUMN Jens")));
        }
        // The query is released, then the connection is closed, its handle dropped and its name
        // removed, in that order.
        q = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("edit"));
    }
    const QByteArray before = readAll(Backup::databasePath());
    // The listing includes hidden entries, so any temporary file the restore might leave would
    // show.
    const QStringList filesBefore = QDir(data.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    const Backup::RestoreResult r = Backup::restoreRecord(file, {});
    QVERIFY(!r.ok);
    QVERIFY(r.refused);
    QVERIFY2(r.error.contains(reason), qPrintable(r.error));
    // A refused restore makes no safety copy.
    QVERIFY(r.safetyCopy.isEmpty());
    QCOMPARE(readAll(Backup::databasePath()), before);
    QCOMPARE(QDir(data.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), filesBefore);
}

// A backup smaller than the database: afterwards the database is exactly
// the backup, the replaced file is in Back, and the store's record sets
// read the restored data.
void TestBackup::restoreReplacesAndKeepsTheOldFile()
{
    TestDataFolder data;
    QVERIFY(data.addSubjects(3));
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("small.mdbB"));
    QVERIFY(Backup::backUpRecord(backup, {}).ok);
    QVERIFY(data.addSubjects(2000));
    RecordSet subjects(Schema::MainFile, Schema::IDE);
    // A RecordSet opened before the restore must read the restored data after refresh().
    QVERIFY(subjects.refresh());
    QCOMPARE(subjects.recordCount(), 2003);
    const QByteArray current = readAll(Backup::databasePath());
    // The backup is smaller than the current database, so the size check after the restore proves
    // that no stale tail of the old file remains.
    QVERIFY(current.size() > QFileInfo(backup).size());

    // A fixed time makes the names of the safety copies predictable.
    const QDateTime now(QDate(2024, 4, 5), QTime(9, 7, 3));
    Backup::RestoreResult r = Backup::restoreRecord(backup, {}, now);
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(r.wholeRecord);
    QCOMPARE(RecordDump::ofFolder(data.path()), RecordDump::ofBackup(backup));
    QCOMPARE(QFileInfo(Backup::databasePath()).size(), QFileInfo(backup).size());
    // The safety copy is named from the given time and holds exactly the bytes of the database
    // that was replaced.
    QCOMPARE(r.safetyCopy, data.file(QStringLiteral("Back/Pallora قبل از بازيابي 1403.1.17 ساعت 9.07.03.mdbB")));
    QCOMPARE(readAll(r.safetyCopy), current);
    QVERIFY(subjects.refresh());
    QCOMPARE(subjects.recordCount(), 3);
    // No temporary, journal or ".restore-" file remains, hidden or not.
    QCOMPARE(QDir(data.path()).entryList({ "*.part", "*-journal", ".restore-*" }, QDir::AllEntries | QDir::Hidden),
        QStringList());

    // The same second again: the first safety copies are kept.
    r = Backup::restoreRecord(backup, {}, now);
    QVERIFY(r.ok);
    // A second restore in the same second gets " (2)" in its names, and the first safety copies
    // are left in place.
    QCOMPARE(r.safetyCopy, data.file(QStringLiteral("Back/Pallora قبل از بازيابي 1403.1.17 ساعت 9.07.03 (2).mdbB")));
    // Each restore keeps three files: the database plus the Theme and ThemeB files. No logo was
    // ever saved here, so no logo copy appears.
    QCOMPARE(QDir(data.file(QStringLiteral("Back"))).entryList(QDir::Files),
        (QStringList { "Pallora قبل از بازيابي 1403.1.17 ساعت 9.07.03 (2) - Theme.skn",
            "Pallora قبل از بازيابي 1403.1.17 ساعت 9.07.03 (2) - ThemeB.skn",
            "Pallora قبل از بازيابي 1403.1.17 ساعت 9.07.03 (2).mdbB",
            "Pallora قبل از بازيابي 1403.1.17 ساعت 9.07.03 - Theme.skn",
            "Pallora قبل از بازيابي 1403.1.17 ساعت 9.07.03 - ThemeB.skn",
            "Pallora قبل از بازيابي 1403.1.17 ساعت 9.07.03.mdbB" }));
}

void TestBackup::restoreFailingMidwayChangesNothing()
{
    TestDataFolder data;
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("big.mdbB"));
    QVERIFY(data.addSubjects(3000));
    QVERIFY(Backup::backUpRecord(backup, {}).ok);
    // Codes are compared as text, so this deletes every code that sorts after '5'.
    QVERIFY(data.exec(Schema::MainFile, QStringLiteral("DELETE FROM IDE WHERE Code > '5'")));
    // VACUUM shrinks the file, so the backup ends up more than 8192 bytes larger than the current
    // database.
    QVERIFY(data.exec(Schema::MainFile, QStringLiteral("VACUUM")));
    const QByteArray before = readAll(Backup::databasePath());
    QVERIFY(QFileInfo(backup).size() > before.size() + 8192);
    Backup::RestoreResult r;
    {
        // The limit allows the current size plus 4096 bytes but not the whole backup, so the
        // restore fails partway; it is lifted when the scope ends, before the checks run.
        FileSizeLimit limit(before.size() + 4096);
        r = Backup::restoreRecord(backup, {});
    }
    QVERIFY(!r.ok);
    // Not refused: the backup passed its checks and the failure came while writing.
    QVERIFY(!r.refused);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(readAll(Backup::databasePath()), before);
    QCOMPARE(QDir(data.path()).entryList({ "*.part", ".restore-*" }, QDir::AllEntries | QDir::Hidden), QStringList());
}

void TestBackup::wholeRecordGoesBackTogether_data()
{
    QTest::addColumn<bool>("logoAtBackup");
    QTest::newRow("with a logo") << true;
    QTest::newRow("the logo chosen after the backup") << false;
}

// Subjects, their saved interpretations, the clinic details and the logo go
// into one backup and come back together; every file replaced is kept in
// Back as it was.
void TestBackup::wholeRecordGoesBackTogether()
{
    QFETCH(bool, logoAtBackup);
    TestDataFolder data;
    QVERIFY(data.addSubjects(5));
    QVERIFY(data.exec(
        Schema::ThemeBFile, "INSERT INTO TafSave (Code, Comment) VALUES ('1', 'note on 1'), ('2', 'note on 2')"));
    QVERIFY(data.exec(Schema::ThemeFile, "UPDATE Theme SET Name = 'Clinic A', T6 = '021-1'"));
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    // Only the first row has a logo at backup time.
    if (logoAtBackup)
        QVERIFY(ClinicLogo::save(data.path(), red, nullptr));
    const QString atBackup = RecordDump::ofFolder(data.path());
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("whole.mdbB"));
    const ChunkedCopy::Result made = Backup::backUpRecord(backup, {});
    QVERIFY2(made.ok, qPrintable(made.error));
    // The backup holds exactly what the folder held when it was made.
    QCOMPARE(RecordDump::ofBackup(backup), atBackup);

    // Afterwards: subject 2 deleted with its note, 6 registered with one,
    // note 1 rewritten, other clinic details, another logo.
    QVERIFY(data.exec(Schema::MainFile, "DELETE FROM IDE WHERE Code = '2'"));
    QVERIFY(data.exec(Schema::ThemeBFile, "DELETE FROM TafSave WHERE Code = '2'"));
    QVERIFY(data.addSubject(QStringLiteral("6")));
    QVERIFY(data.exec(Schema::ThemeBFile, "INSERT INTO TafSave (Code, Comment) VALUES ('6', 'note on 6')"));
    QVERIFY(data.exec(Schema::ThemeBFile, "UPDATE TafSave SET Comment = 'rewritten' WHERE Code = '1'"));
    QVERIFY(data.exec(Schema::ThemeFile, "UPDATE Theme SET Name = 'Clinic B'"));
    QImage blue(30, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QVERIFY(ClinicLogo::save(data.path(), blue, nullptr));
    // Connections are closed so the bytes read next are the files as they stand on disk.
    Database::closeAll();
    QMap<QString, QByteArray> replaced;
    // A blue logo is saved in both rows, so the logo file is always among those replaced.
    for (const QString &file : { Schema::MainFile, Schema::ThemeBFile, Schema::ThemeFile, ClinicLogo::FileName })
        replaced.insert(file, readAll(data.file(file)));

    const QDateTime now(QDate(2024, 4, 5), QTime(9, 7, 3));
    const Backup::RestoreResult r = Backup::restoreRecord(backup, {}, now);
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(r.wholeRecord);
    // A whole-record backup sets no notes aside.
    QCOMPARE(r.setAside, 0);
    QCOMPARE(RecordDump::ofFolder(data.path()), atBackup);
    // When the backup had no logo, the logo chosen later is removed; its bytes stay in Back.
    QCOMPARE(QFileInfo::exists(data.file(ClinicLogo::FileName)), logoAtBackup);
    QCOMPARE(Provisioner::check(Backup::databasePath(), Schema::MainFile), QString());
    const QString stem = data.file(QStringLiteral("Back/Pallora قبل از بازيابي 1403.1.17 ساعت 9.07.03"));
    QCOMPARE(r.safetyCopy, stem + QStringLiteral(".mdbB"));
    QCOMPARE(readAll(r.safetyCopy), replaced[Schema::MainFile]);
    // The other replaced files are kept in Back under the stem followed by " - " and their own
    // name.
    for (const QString &file : { Schema::ThemeBFile, Schema::ThemeFile, ClinicLogo::FileName })
        QCOMPARE(readAll(stem + QStringLiteral(" - ") + file), replaced[file]);
    QCOMPARE(QDir(data.path()).entryList({ ".restore-*", "*.part", "*-journal" }, QDir::AllEntries | QDir::Hidden),
        QStringList());
    // The backup, the safety copies and their folder are the owner's alone.
    const auto others = QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther;
    // Neither group nor others may read or write the backup.
    QVERIFY((QFile::permissions(backup) & others) == 0);
    // Back itself also grants group and others no execute permission, so they cannot enter it.
    QVERIFY((QFile::permissions(data.file("Back")) & (others | QFile::ExeGroup | QFile::ExeOther)) == 0);
    for (const QString &name : QDir(data.file("Back")).entryList(QDir::Files))
        QVERIFY2((QFile::permissions(data.file("Back/" + name)) & others) == 0, qPrintable(name));
}

void TestBackup::olderBackupNeverCrossesPeople_data()
{
    QTest::addColumn<QString>("afterBackup");
    QTest::addColumn<QStringList>("kept"); // codes whose notes stay
    QTest::addColumn<QStringList>("setAside");
    // For example, in "another", code 13 is deleted and given to Reza after the backup: the note
    // on 12 stays, and the note on 13 is set aside.
    QTest::newRow("another person has taken the code") << "another" << QStringList { "12" } << QStringList { "13" };
    QTest::newRow("the same people") << "same" << QStringList { "12", "13" } << QStringList();
    QTest::newRow("a code the backup does not know") << "new" << QStringList { "12", "13" } << QStringList { "14" };
}

// A backup made before backups held the whole record (the database file
// alone) is still restored, but a saved note stays only where its code
// still belongs to the same person: code, names, registration date and
// time.  The clinic's client 13 must never print the note written about the
// man who was given code 13 after she was deleted.  The other notes are set
// aside in a file in Back, never shown under another person.
void TestBackup::olderBackupNeverCrossesPeople()
{
    QFETCH(QString, afterBackup);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, setAside);
    TestDataFolder data;
    // Registers a subject with rows in IDE, Answer and Answer2, all under the same code.
    auto registerSubject = [&](const QString &code, const QString &first, const QString &time) {
        return data.exec(Schema::MainFile,
                   QStringLiteral("INSERT INTO IDE (Code, FName, LName, Date, Time) VALUES ('%1', '%2', 'Karimi', "
                                  "'1403/01/17', '%3')")
                       .arg(code, first, time))
            && data.exec(Schema::MainFile, QStringLiteral("INSERT INTO Answer (Code) VALUES ('%1')").arg(code))
            && data.exec(Schema::MainFile, QStringLiteral("INSERT INTO Answer2 (Code) VALUES ('%1')").arg(code));
    };
    QVERIFY(registerSubject("12", "Maryam", "10:00:00"));
    QVERIFY(registerSubject("13", "Sara", "10:05:00"));
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("before whole records.mdbB"));
    Database::closeAll();
    // The store is closed beforehand, so this copies the database file as it stands on disk.
    QVERIFY(QFile::copy(Backup::databasePath(), old)); // what a backup used to be
    if (afterBackup == QLatin1String("another")) {
        QVERIFY(data.exec(Schema::MainFile, "DELETE FROM IDE WHERE Code = '13'"));
        QVERIFY(registerSubject("13", "Reza", "11:30:00"));
    } else if (afterBackup == QLatin1String("new")) {
        QVERIFY(registerSubject("14", "Ali", "11:40:00"));
    }
    // In every row a note is written for 12, 13 and 14 after the backup, even where 14 is no
    // subject at all.
    for (const QString &code : { "12", "13", "14" })
        QVERIFY(data.exec(Schema::ThemeBFile,
            QStringLiteral("INSERT INTO TafSave (Code, Comment) VALUES ('%1', 'confidential note on %1')").arg(code)));
    QVERIFY(data.exec(Schema::ThemeFile, "UPDATE Theme SET Name = 'Clinic A'"));
    Database::closeAll();
    // The clinic file's bytes before the restore; an old backup lacks that file, so it must stay
    // as it is.
    const QByteArray clinic = readAll(data.file(Schema::ThemeFile));

    const QDateTime now(QDate(2024, 4, 5), QTime(9, 7, 3));
    const Backup::RestoreResult r = Backup::restoreRecord(old, {}, now);
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(!r.wholeRecord);
    // The restored database is exactly the old backup.
    QCOMPARE(RecordDump::ofDatabase(Backup::databasePath()), RecordDump::ofDatabase(old));
    QStringList present;
    for (const QString &code : { "12", "13", "14" })
        if (data.scalar(Schema::ThemeBFile, QStringLiteral("SELECT COUNT(*) FROM TafSave WHERE Code = '%1'").arg(code))
            != QLatin1String("0"))
            present << code;
    // 14 is not a subject of the restored data: its note goes too.
    QStringList expectedPresent = kept;
    // Code 14 is never a subject in the old backup, so its note never stays.
    expectedPresent.removeAll(QStringLiteral("14"));
    QCOMPARE(present, expectedPresent);
    QCOMPARE(readAll(data.file(Schema::ThemeFile)), clinic);
    // For example, "another" gives gone = {13, 14} and a count of 2; "same" and "new" each give
    // {14} and a count of 1.
    QStringList gone = setAside;
    if (afterBackup != QLatin1String("new"))
        gone << QStringLiteral("14"); // a note without a subject in the restored data
    gone.sort();
    QCOMPARE(r.setAside, int(gone.size()));
    QCOMPARE(r.setAsideFile, data.file(QStringLiteral("Back/Pallora تفسيرهاي کنار گذاشته 1403.1.17 ساعت 9.07.03.txt")));
    const QString text = QString::fromUtf8(readAll(r.setAsideFile));
    for (const QString &code : gone)
        QVERIFY2(text.contains(QStringLiteral("confidential note on %1").arg(code)), qPrintable(text));
    for (const QString &code : expectedPresent)
        QVERIFY(!text.contains(QStringLiteral("confidential note on %1").arg(code)));
    // The set-aside text names Reza, the person the note on 13 was written about.
    if (afterBackup == QLatin1String("another"))
        QVERIFY2(text.contains(QStringLiteral("Reza")), qPrintable(text)); // whose note it was
    // Group and others may not read the set-aside file.
    QVERIFY((QFile::permissions(r.setAsideFile) & (QFile::ReadGroup | QFile::ReadOther)) == 0);
    // The report gives both the number of notes set aside and the name of their file.
    QVERIFY(Backup::setAsideReport(r).contains(QString::number(gone.size())));
    QVERIFY(Backup::setAsideReport(r).contains(QFileInfo(r.setAsideFile).fileName()));
}

// A backup in write-ahead-log mode with nothing left in a -wal file is
// accepted and goes back to the data files' rollback journal.
void TestBackup::writeAheadLogBackupWithNothingPending()
{
    TestDataFolder data;
    QVERIFY(data.addSubjects(20));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("wal.mdbB"));
    QVERIFY(Backup::backUpRecord(file, {}).ok);
    QString error;
    QVERIFY2(CraftedDatabase::apply(file, QStringLiteral("walclean"), &error), qPrintable(error));
    // No -wal file exists beside the backup, so nothing is pending in it.
    QVERIFY(!QFileInfo::exists(file + QStringLiteral("-wal")));
    const Backup::RestoreResult r = Backup::restoreRecord(file, {});
    QVERIFY2(r.ok, qPrintable(r.error));
    const QByteArray head = readAll(Backup::databasePath()).left(20);
    // Bytes 18 and 19 of an SQLite header are the write and read format versions: 1 means rollback
    // journal and 2 means write-ahead log, so 1 in both shows the restored file is back in
    // rollback-journal mode.
    QCOMPARE(int(head[18]), 1);
    QCOMPARE(int(head[19]), 1);
    // 21 is the subject count the backup held when it was made.
    QCOMPARE(data.scalar(Schema::MainFile, "SELECT COUNT(*) FROM IDE"), QStringLiteral("21"));
}

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
