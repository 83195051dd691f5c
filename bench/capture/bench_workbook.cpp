// Reading answer workbooks: a sound .xlsx and .xls, and the refusal of
// decompression bombs (an entry of 2 GB, once told by its headers and once
// hidden behind a claim of just under the part limit).
// Run: build/bench/capture/bench_workbook
#include "WorkbookFixtures.h"
#include "capture/AnswerWorkbook.h"
#include "capture/Workbook.h"

#include <QTemporaryDir>
#include <QtTest>

class BenchWorkbook : public QObject
{
    Q_OBJECT
private slots:
    void read_data();
    void read();

private:
    QTemporaryDir m_dir;
};

void BenchWorkbook::read_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("readable");
    const auto bomb = [this](const char *name, quint32 declared) {
        const QString p = m_dir.filePath(QLatin1String(name));
        WorkbookFixtures::writeFile(p, WorkbookFixtures::bomb(2047LL << 20, declared));
        return p;
    };
    QTest::newRow("xlsx (LibreOffice)") << WorkbookFixtures::path("libreoffice.xlsx") << true;
    QTest::newRow("xls (LibreOffice)") << WorkbookFixtures::path("libreoffice.xls") << true;
    QTest::newRow("2 GB entry, told") << bomb("told.xlsx", 2047U << 20) << false;
    QTest::newRow("2 GB entry, claiming 16 MB")
        << bomb("hidden.xlsx", quint32(Workbook::MaxPartSize - 1)) << false;
}

void BenchWorkbook::read()
{
    QFETCH(QString, file);
    QFETCH(bool, readable);
    AnswerWorkbook::Reading r;
    QBENCHMARK
    {
        r = AnswerWorkbook::read(file);
    }
    QCOMPARE(r.outcome == AnswerWorkbook::Outcome::Read, readable);
}

QTEST_GUILESS_MAIN(BenchWorkbook)
#include "bench_workbook.moc"
