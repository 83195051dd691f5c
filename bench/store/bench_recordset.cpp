// Cost of the record-set operations every window uses, with few and with
// many subjects: finding a subject by code, re-reading a table, moving to
// the last row (the registration's code proposal) and writing one answer.
// Run: build/bench/store/bench_recordset
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "support/TestDataFolder.h"

#include <QtTest>

class BenchRecordSet : public QObject
{
    Q_OBJECT
private slots:
    void filterByCode_data() { subjects(); }
    void filterByCode();
    void refresh_data() { subjects(); }
    void refresh();
    void moveLast_data() { subjects(); }
    void moveLast();
    void writeAnswer_data() { subjects(); }
    void writeAnswer();

private:
    static void subjects()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("100 subjects") << 100;
        QTest::newRow("100000 subjects") << 100000;
    }
};

// The code jumps around the table: with count 100 it goes 1, 20, 81, …, since 1·7919 % 100 + 1 =
// 20. Each filter must leave exactly one row, which is checked after the loop.
void BenchRecordSet::filterByCode()
{
    QFETCH(int, count);
    TestDataFolder folder;
    QVERIFY(folder.addSubjects(count));
    RecordSet ide(Schema::MainFile, Schema::IDE);
    ide.refresh();
    int code = 0;
    QBENCHMARK
    {
        code = code * 7919 % count + 1;
        ide.setFilter(QStringLiteral("code"), QString::number(code));
    }
    QCOMPARE(ide.recordCount(), 1);
}

void BenchRecordSet::refresh()
{
    QFETCH(int, count);
    TestDataFolder folder;
    QVERIFY(folder.addSubjects(count));
    // Each round re-reads the whole Answer table; afterwards the current row's Code must be "1".
    RecordSet answer(Schema::MainFile, Schema::Answer);
    QBENCHMARK
    {
        answer.refresh();
    }
    QCOMPARE(answer.value("Code"), QStringLiteral("1"));
}

void BenchRecordSet::moveLast()
{
    QFETCH(int, count);
    TestDataFolder folder;
    QVERIFY(folder.addSubjects(count));
    // Each round re-reads the table before moving, as the registration's code proposal does; the
    // last row must carry code count.
    RecordSet ide(Schema::MainFile, Schema::IDE);
    QBENCHMARK
    {
        ide.refresh();
        ide.moveLast();
    }
    QCOMPARE(ide.value("Code"), QString::number(count));
}

void BenchRecordSet::writeAnswer()
{
    QFETCH(int, count);
    TestDataFolder folder;
    QVERIFY(folder.addSubjects(count));
    RecordSet answer(Schema::MainFile, Schema::Answer);
    // The filter is set once outside the loop. Item cycles 1..100 (100 % 100 + 1 = 1), writing "2"
    // into that column and updating once per round.
    answer.setFilter(QStringLiteral("Code"), QString::number(count / 2));
    int item = 0;
    QBENCHMARK
    {
        item = item % 100 + 1;
        answer.setValue(QString::number(item), QStringLiteral("2"));
        answer.update();
    }
}

QTEST_GUILESS_MAIN(BenchRecordSet)
#include "bench_recordset.moc"
