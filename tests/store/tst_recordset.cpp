/*
 * Exercises RecordSet as a cursor over one table of a data file. refresh loads every row in stored
 * order, setFilter narrows the rows to exact matches on one column, and addNew, setValue, update
 * and remove change the current row. An edit stays on the current row until update or a move
 * writes it, and a failed write keeps the edit and reports the failure through lastError.
 * Transaction groups writes from several record sets on one file and rolls them back when it is
 * destroyed without a commit. main also serves as a child-process entry, so one test can kill a
 * writer right after it reports success.
 */
#include "store/DataFolder.h"
#include "store/Database.h"
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "store/Transaction.h"
#include "support/TestDataFolder.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

// Each private slot is one test; a slot with a _data sibling runs once per row that sibling adds.
class TestRecordSet : public QObject
{
    Q_OBJECT
private slots:
    void emptyTable();
    void storedOrderAndMoveLast();
    void filterMatchesTextExactly_data();
    void filterMatchesTextExactly();
    void filterColumnIgnoresCase();
    void filterWithNoMatch();
    void refreshDropsFilterAndEdits();
    void addUpdateDelete();
    void editsAreWrittenWhenTheRowChanges();
    void writeFailureIsReported();
    void writeTheFileSkippedIsAFailure_data();
    void writeTheFileSkippedIsAFailure();
    void transactionIsAllOrNothing();
    void writeSurvivesKill();
    void noSideFilesBetweenWrites();
};

// Starts a new row, sets Code and FName (default "x") and returns whether update wrote it.
static bool addIde(RecordSet &rs, const QString &code, const QString &name = QStringLiteral("x"))
{
    rs.addNew();
    rs.setValue(QStringLiteral("Code"), code);
    rs.setValue(QStringLiteral("FName"), name);
    return rs.update();
}

void TestRecordSet::emptyTable()
{
    TestDataFolder folder;
    RecordSet rs(Schema::MainFile, Schema::IDE);
    QVERIFY(rs.refresh());
    QCOMPARE(rs.recordCount(), 0);
    // On an empty table bof is true and values read as empty; update has no row to write, so it
    // fails and leaves a message.
    QVERIFY(rs.bof());
    QVERIFY(rs.value("Code").isEmpty());
    QVERIFY(!rs.update());
    QVERIFY(!rs.lastError().isEmpty());
}

void TestRecordSet::storedOrderAndMoveLast()
{
    TestDataFolder folder;
    RecordSet rs(Schema::MainFile, Schema::IDE);
    rs.refresh();
    // Codes are inserted in the order 1, 2, 10, 3.
    for (const char *c : { "1", "2", "10", "3" })
        QVERIFY(addIde(rs, QString::fromLatin1(c)));
    // A second record set reads what the first one wrote.
    RecordSet other(Schema::MainFile, Schema::IDE);
    QVERIFY(other.refresh());
    QCOMPARE(other.recordCount(), 4);
    QCOMPARE(other.value("Code"), QStringLiteral("1"));
    QVERIFY(other.moveLast());
    QCOMPARE(other.value("code"), QStringLiteral("3")); // stored order, not numeric or text order
    QVERIFY(other.movePrevious());
    QCOMPARE(other.value("Code"), QStringLiteral("10"));
    const int id10 = other.value("ID").toInt();
    QVERIFY(other.moveNext());
    // The rows were inserted one after another, so the row after "10" has the next ID.
    QCOMPARE(other.value("ID").toInt(), id10 + 1);
    QVERIFY(!other.moveNext());
    // Past the last row moveNext fails and bof reports true, so there is no current row.
    QVERIFY(other.bof());
}

void TestRecordSet::filterMatchesTextExactly_data()
{
    QTest::addColumn<QString>("code");
    // Codes containing quotes, LIKE wildcards, SQL text, Persian letters and a leading zero must
    // be matched as plain text.
    QTest::newRow("quote") << "O'Brien";
    QTest::newRow("closing quote and or") << "x' OR '1'='1";
    QTest::newRow("percent") << "1%";
    QTest::newRow("underscore") << "1_";
    QTest::newRow("sql text") << "1'; DROP TABLE IDE; --";
    QTest::newRow("double quote") << "a\"b";
    QTest::newRow("persian") << "کد۱";
    QTest::newRow("leading zero") << "012";
}

void TestRecordSet::filterMatchesTextExactly()
{
    QFETCH(QString, code);
    TestDataFolder folder;
    RecordSet rs(Schema::MainFile, Schema::IDE);
    rs.refresh();
    // Neighbours that a LIKE, a numeric compare or broken quoting would match.
    for (const QString &c : { QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("x"),
             QStringLiteral("1a"), code + QStringLiteral(" ") })
        QVERIFY(addIde(rs, c, QStringLiteral("other")));
    QVERIFY(addIde(rs, code, QStringLiteral("target")));

    RecordSet find(Schema::MainFile, Schema::IDE);
    // A lower-case column name is accepted.
    QVERIFY(find.setFilter(QStringLiteral("code"), code));
    QCOMPARE(find.recordCount(), 1);
    QCOMPARE(find.value("Code"), code);
    QCOMPARE(find.value("FName"), QStringLiteral("target"));
    // Six neighbours plus the target make 7 rows; the SQL text in a code was stored, not run.
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT COUNT(*) FROM IDE"), QStringLiteral("7"));
}

void TestRecordSet::filterColumnIgnoresCase()
{
    TestDataFolder folder;
    RecordSet qu(Schema::MainFile, Schema::Qu);
    // Filtering works on the lower-case "id"; row 95's QUS contains its own number.
    QVERIFY(qu.setFilter(QStringLiteral("id"), QStringLiteral("95")));
    QCOMPARE(qu.recordCount(), 1);
    QCOMPARE(qu.value("ID"), QStringLiteral("95"));
    QVERIFY(qu.value("QUS").contains(QLatin1String("95")));
    RecordSet taf(Schema::ThemeBFile, Schema::Tafsir);
    QVERIFY(taf.setFilter(QStringLiteral("ID"), QStringLiteral("21")));
    QCOMPARE(taf.recordCount(), 1);
    QVERIFY(!taf.value("up").isEmpty());
    QVERIFY(!taf.value("down").isEmpty());
}

void TestRecordSet::filterWithNoMatch()
{
    TestDataFolder folder;
    QVERIFY(folder.addSubject("5"));
    RecordSet rs(Schema::MainFile, Schema::Answer);
    QVERIFY(rs.setFilter("Code", "6"));
    QCOMPARE(rs.recordCount(), 0);
    QVERIFY(rs.bof());
    QVERIFY(rs.value("Code").isEmpty());
    // With no current row, setValue and update have nothing to change, and update fails.
    rs.setValue("1", "3"); // no current row: nothing to change
    QVERIFY(!rs.update());
    // An unknown column makes setFilter fail and leaves no rows.
    QVERIFY(!rs.setFilter("NoSuchColumn", "5"));
    QCOMPARE(rs.recordCount(), 0);
}

void TestRecordSet::refreshDropsFilterAndEdits()
{
    TestDataFolder folder;
    QVERIFY(folder.addSubject("1"));
    QVERIFY(folder.addSubject("2"));
    RecordSet rs(Schema::MainFile, Schema::IDE);
    QVERIFY(rs.setFilter("Code", "2"));
    rs.setValue("FName", "edited");
    // The spy counts currentChanged from this point on, so only the refresh's signal is counted.
    QSignalSpy spy(&rs, &RecordSet::currentChanged);
    QVERIFY(rs.refresh());
    QCOMPARE(spy.count(), 1);
    QVERIFY(!rs.hasFilter());
    QCOMPARE(rs.recordCount(), 2);
    QCOMPARE(rs.value("Code"), QStringLiteral("1"));
    // The pending edit was discarded: FName still holds what addSubject stored.
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT FName FROM IDE WHERE Code='2'"), QStringLiteral("نام"));

    rs.addNew();
    rs.setValue("Code", "3");
    rs.refresh(); // a started new row is thrown away
    QCOMPARE(rs.recordCount(), 2);
}

void TestRecordSet::addUpdateDelete()
{
    TestDataFolder folder;
    RecordSet rs(Schema::MainFile, Schema::Answer2);
    rs.refresh();
    rs.addNew();
    QVERIFY(rs.isNew());
    rs.setValue("Code", "7");
    // The ID set here is replaced by the one the store assigns.
    rs.setValue("ID", "999"); // the store assigns the row number
    QVERIFY(rs.update());
    QVERIFY(!rs.isNew());
    // After the insert, the ID column matches currentId.
    QCOMPARE(rs.value("ID"), QString::number(rs.currentId()));
    // A new row's numbered columns start out empty.
    QVERIFY(rs.value("187").isEmpty());
    rs.setValue("187", "1");
    QVERIFY(rs.update());
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT \"187\" FROM Answer2 WHERE Code='7'"), QStringLiteral("1"));
    QVERIFY(rs.remove());
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT COUNT(*) FROM Answer2"), QStringLiteral("0"));
    // Deleting the only row leaves no current row.
    QVERIFY(rs.bof());
}

void TestRecordSet::editsAreWrittenWhenTheRowChanges()
{
    TestDataFolder folder;
    QVERIFY(folder.addSubject("1"));
    QVERIFY(folder.addSubject("2"));
    RecordSet rs(Schema::MainFile, Schema::IDE);
    rs.refresh();
    rs.setValue("LName", "changed");
    QVERIFY(rs.moveLast());
    // The edit was written by moving to another row, with no update call.
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT LName FROM IDE WHERE Code='1'"), QStringLiteral("changed"));
}

void TestRecordSet::writeFailureIsReported()
{
    TestDataFolder folder;
    QVERIFY(folder.addSubject("1"));
    // failWrites makes writes to IDE fail with a "disk full" error.
    QVERIFY(folder.failWrites(Schema::MainFile, Schema::IDE));
    RecordSet rs(Schema::MainFile, Schema::IDE);
    QVERIFY(rs.setFilter("Code", "1"));
    rs.setValue("FName", "new");
    QVERIFY(!rs.update());
    QVERIFY(rs.lastError().contains(QLatin1String("disk full")));
    QVERIFY(rs.isDirty()); // the edit is still there to retry
    // addNew refuses while an edit is still unwritten, and the edit keeps its value.
    QVERIFY(!rs.addNew()); // the unwritten edit is not dropped for a new row
    QCOMPARE(rs.value("FName"), QStringLiteral("new"));
    // cancelUpdate discards the edit, so addNew is allowed again.
    rs.cancelUpdate();
    QVERIFY(rs.addNew());
    rs.setValue("Code", "2");
    QVERIFY(!rs.update());
    // The failed insert adds nothing; only the seeded subject remains.
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT COUNT(*) FROM IDE"), QStringLiteral("1"));
}

void TestRecordSet::writeTheFileSkippedIsAFailure_data()
{
    QTest::addColumn<QString>("what"); // INSERT, UPDATE or DELETE
    QTest::newRow("a new row") << "INSERT";
    QTest::newRow("an edit") << "UPDATE";
    QTest::newRow("a deletion") << "DELETE";
}

// A statement that runs without an error but changes nothing (a trigger of
// the file ignores it) fails as a refused write would.
void TestRecordSet::writeTheFileSkippedIsAFailure()
{
    QFETCH(QString, what);
    TestDataFolder folder;
    QVERIFY(folder.addSubject("1"));
    QVERIFY(folder.exec(Schema::MainFile,
        QStringLiteral("CREATE TRIGGER skip BEFORE %1 ON IDE BEGIN SELECT RAISE(IGNORE); END").arg(what)));
    RecordSet rs(Schema::MainFile, Schema::IDE);
    QVERIFY(rs.setFilter("Code", "1"));
    bool written = true;
    if (what == QLatin1String("INSERT")) {
        // For INSERT a second code is added; the filtered row remains the one the other cases
        // change or remove.
        written = addIde(rs, "2");
    } else if (what == QLatin1String("UPDATE")) {
        rs.setValue("FName", "new");
        written = rs.update();
    } else {
        written = rs.remove();
    }
    QVERIFY(!written);
    QVERIFY(!rs.lastError().isEmpty());
    // The table is exactly as seeded: one row, Code 1 followed by its stored FName.
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT group_concat(Code || FName) FROM IDE"), QStringLiteral("1نام"));
}

void TestRecordSet::transactionIsAllOrNothing()
{
    TestDataFolder folder;
    // Writes to Answer2 fail, so the second write inside the transaction is refused.
    QVERIFY(folder.failWrites(Schema::MainFile, Schema::Answer2));
    {
        Transaction tx(Schema::MainFile);
        QVERIFY(tx.isActive());
        RecordSet ide(Schema::MainFile, Schema::IDE), a2(Schema::MainFile, Schema::Answer2);
        ide.refresh();
        a2.refresh();
        // The IDE insert succeeds inside the transaction; the failed Answer2 write then leaves it
        // uncommitted, and leaving the scope discards both.
        QVERIFY(addIde(ide, "1"));
        a2.addNew();
        a2.setValue("Code", "1");
        QVERIFY(!a2.update());
        // not committed: rolled back when it goes out of scope
    }
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT COUNT(*) FROM IDE"), QStringLiteral("0"));
    {
        Transaction tx(Schema::MainFile);
        RecordSet ide(Schema::MainFile, Schema::IDE);
        ide.refresh();
        QVERIFY(addIde(ide, "2"));
        // After an explicit commit, the row remains once the scope ends.
        QVERIFY(tx.commit());
    }
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT COUNT(*) FROM IDE"), QStringLiteral("1"));
}

void TestRecordSet::writeSurvivesKill()
{
    // A child process writes through a record set, reports, and is killed
    // at once: what update() reported as written must be in the file.
    TestDataFolder folder;
    QProcess child;
    // The test binary relaunches itself; main sees the childWrite argument and runs the child
    // side.
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({ "childWrite" });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child learns the parent's folder through PALLORA_CHILD_DIR.
    env.insert("PALLORA_CHILD_DIR", folder.path());
    child.setProcessEnvironment(env);
    child.start();
    QVERIFY(child.waitForStarted());
    // Waits up to 20 seconds for the child's report line.
    QVERIFY(child.waitForReadyRead(20000));
    const QByteArray line = child.readLine();
    // The child is killed at once, without any chance to close the file cleanly.
    child.kill();
    child.waitForFinished();
    QCOMPARE(line.trimmed(), QByteArray("written"));
    // The row the child reported as written holds 3 in column 5.
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT \"5\" FROM Answer WHERE Code='k'"), QStringLiteral("3"));
}

void TestRecordSet::noSideFilesBetweenWrites()
{
    TestDataFolder folder;
    RecordSet rs(Schema::MainFile, Schema::IDE);
    rs.refresh();
    QVERIFY(addIde(rs, "1"));
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    // After a write, no rollback journal or write-ahead log file is left in the folder.
    for (const QString &f : files)
        QVERIFY2(!f.contains(QLatin1String("-journal")) && !f.contains(QLatin1String("-wal")), qPrintable(f));
}

// The child side of writeSurvivesKill.
static int childWrite()
{
    TestDataFolder folder(false);
    // Points the store at the parent's folder before the record set opens it.
    DataFolder::setCurrent(qEnvironmentVariable("PALLORA_CHILD_DIR"));
    RecordSet rs(Schema::MainFile, Schema::Answer);
    rs.refresh();
    rs.addNew();
    rs.setValue("Code", "k");
    rs.setValue("5", "3");
    // On a failed update the child exits with 1 and prints nothing.
    if (!rs.update())
        return 1;
    // fflush sends the line straight away, so the parent can kill the child as soon as it reads
    // it.
    fputs("written\n", stdout);
    fflush(stdout);
    // The child waits here until the parent kills it.
    for (;;)
        QThread::sleep(1);
}

// A hand-written main replaces the usual test macro so the same binary can act as the child
// writer.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "childWrite") == 0)
        return childWrite();
    TestRecordSet tc;
    // Sets the source path used to locate test data, as the standard test main does, before the
    // tests run.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_recordset.moc"
