/*
 * Tests NormTable, which maps a factor's raw score to a sten from 1 to 10 under either the Iranian
 * or the foreign norms. For each factor and norm set, it walks every raw score from 0 to that
 * factor's maximum. Each score must fall in exactly one sten range, except for one known gap, and
 * stens must never decrease. Raw scores outside the table must clamp to the lowest or highest
 * sten. The test also counts the sten ranges that are empty, and checks spot values around the
 * range edges.
 */
#include "scoring/NormTable.h"

#include <QtTest>

class TestNormTable : public QObject
{
    Q_OBJECT
private slots:
    void everyRawScoreHasOneSten_data();
    void everyRawScoreHasOneSten();
    void skippedStens();
    void stens_data();
    void stens();
};

static int maxRaw(int factor)
{
    // The highest raw score is 13 for B, 20 for the eight factors listed, and 26 for all the
    // others.
    static const QStringList ten { "A", "G", "I", "L", "N", "Q1", "Q2", "Q3" };
    const QString name = Factor::name(factor);
    return name == "B" ? 13 : ten.contains(name) ? 20 : 26;
}

void TestNormTable::everyRawScoreHasOneSten_data()
{
    QTest::addColumn<NormSet>("set");
    QTest::newRow("iranian") << NormSet::Iranian;
    QTest::newRow("foreign") << NormSet::Foreign;
}

void TestNormTable::everyRawScoreHasOneSten()
{
    QFETCH(NormSet, set);
    for (int f = 0; f < Factor::Count; ++f) {
        const QString where = QStringLiteral("%1 %2").arg(normSetCaption(set), Factor::name(f));
        int previousSten = 0;
        // For each raw score, every sten whose range contains it is collected. A range that
        // overlaps another, or a raw score that no range covers, is caught here.
        for (int raw = 0; raw <= maxRaw(f); ++raw) {
            QList<int> holders;
            for (int s = 1; s <= 10; ++s)
                if (NormTable::range(set, f, s).contains(raw))
                    holders << s;
            const int sten = NormTable::sten(set, f, raw);
            if (set == NormSet::Iranian && Factor::name(f) == "N" && raw == 17) {
                // The gap of the Iranian N table: 17 goes with 15-16.
                QVERIFY(holders.isEmpty());
                QCOMPARE(sten, 9);
            } else {
                QVERIFY2(holders.size() == 1, qPrintable(where + QStringLiteral(" raw %1").arg(raw)));
                QCOMPARE(sten, holders.first());
            }
            QVERIFY2(sten >= previousSten, qPrintable(where)); // never decreasing
            previousSten = sten;
        }
        QCOMPARE(NormTable::sten(set, f, 0), 1);
        // Iranian B tops out at sten 9, because its sten 10 range is empty, as skippedStens
        // checks.
        const int top = set == NormSet::Iranian && Factor::name(f) == "B" ? 9 : 10;
        QCOMPARE(NormTable::sten(set, f, maxRaw(f)), top);
        // Beyond the table: below takes sten 1, above the top sten.
        QCOMPARE(NormTable::sten(set, f, -5), 1);
        QCOMPARE(NormTable::sten(set, f, 99), top);
    }
}

void TestNormTable::skippedStens()
{
    // These are the factor indices passed to NormTable, matching the names B and G that the spot
    // values use.
    const int b = 1, g = 5;
    QVERIFY(NormTable::range(NormSet::Iranian, b, 8).isEmpty());
    QVERIFY(NormTable::range(NormSet::Iranian, b, 10).isEmpty());
    QVERIFY(NormTable::range(NormSet::Foreign, b, 8).isEmpty());
    QVERIFY(NormTable::range(NormSet::Iranian, g, 9).isEmpty());
    int empty = 0;
    for (NormSet set : { NormSet::Iranian, NormSet::Foreign })
        for (int f = 0; f < Factor::Count; ++f)
            for (int s = 1; s <= 10; ++s)
                empty += NormTable::range(set, f, s).isEmpty() ? 1 : 0;
    // Exactly four ranges are empty across both norm sets and all factors. These are the four
    // asserted above, so no other sten is skipped.
    QCOMPARE(empty, 4);
}

void TestNormTable::stens_data()
{
    QTest::addColumn<NormSet>("set");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<int>("raw");
    QTest::addColumn<int>("sten");
    const NormSet ir = NormSet::Iranian, fo = NormSet::Foreign;
    QTest::newRow("foreign O 0") << fo << "O" << 0 << 1;
    QTest::newRow("foreign O 1") << fo << "O" << 1 << 2;
    QTest::newRow("foreign O 2") << fo << "O" << 2 << 3;
    QTest::newRow("foreign Q4 0") << fo << "Q4" << 0 << 1;
    QTest::newRow("foreign Q4 1") << fo << "Q4" << 1 << 1;
    QTest::newRow("foreign Q4 2") << fo << "Q4" << 2 << 2;
    QTest::newRow("foreign B 11") << fo << "B" << 11 << 9;
    QTest::newRow("foreign B 12") << fo << "B" << 12 << 10;
    QTest::newRow("foreign C 10") << fo << "C" << 10 << 1;
    QTest::newRow("foreign C 11") << fo << "C" << 11 << 2;
    QTest::newRow("foreign H 22") << fo << "H" << 22 << 8;
    QTest::newRow("iranian A 4") << ir << "A" << 4 << 3;
    // Iranian B 12 gives sten 7 and B 13 gives sten 9, jumping over the empty sten 8. Iranian G 18
    // and 19 likewise skip the empty sten 9.
    QTest::newRow("iranian B 12") << ir << "B" << 12 << 7;
    QTest::newRow("iranian B 13") << ir << "B" << 13 << 9;
    QTest::newRow("iranian G 18") << ir << "G" << 18 << 8;
    QTest::newRow("iranian G 19") << ir << "G" << 19 << 10;
    QTest::newRow("iranian N 16") << ir << "N" << 16 << 9;
    // Raw 17 lies in the gap of the Iranian N table and takes sten 9, the same as 16.
    QTest::newRow("iranian N 17") << ir << "N" << 17 << 9;
    QTest::newRow("iranian N 18") << ir << "N" << 18 << 10;
    QTest::newRow("iranian Q3 19") << ir << "Q3" << 19 << 9;
    QTest::newRow("iranian Q4 21") << ir << "Q4" << 21 << 9;
}

void TestNormTable::stens()
{
    QFETCH(NormSet, set);
    QFETCH(QString, factor);
    QFETCH(int, raw);
    QFETCH(int, sten);
    // The factor is given by name in the data rows and turned into its index through
    // Factor::names().
    QCOMPARE(NormTable::sten(set, Factor::names().indexOf(factor), raw), sten);
}

QTEST_GUILESS_MAIN(TestNormTable)
#include "tst_normtable.moc"
