/*
 * Checks the second-order scores derived from the factor stens. SecondOrder::fromSum turns a
 * weighted sum into a score, and SecondOrder::compute gives all eight scores only for a recognised
 * sex text. FactorScores ties these together: fromRaw and compute always fill the stens and add
 * second-order scores only when the sex is recognised. The last test runs a whole answer sheet,
 * worked by hand, from the answers to all three results.
 */
#include "scoring/FactorScores.h"
#include "scoring/SecondOrderFactor.h"

#include <QtTest>

using Values = QList<int>;

class TestSecondOrder : public QObject
{
    Q_OBJECT
private slots:
    void roundingAndCap_data();
    void roundingAndCap();
    void uniformStens_data();
    void uniformStens();
    void noScoresWithoutSex_data();
    void noScoresWithoutSex();
    void wholeComputation();
};

// Gives every factor the same sten, which makes the expected scores easy to work out by hand.
static FactorValues uniform(int sten)
{
    FactorValues v;
    v.fill(sten);
    return v;
}

static Values toList(const SecondOrderValues &v)
{
    return Values(v.begin(), v.end());
}

void TestSecondOrder::roundingAndCap_data()
{
    QTest::addColumn<int>("sum");
    QTest::addColumn<int>("score");
    // From these rows, the score is the sum divided by ten, rounded to the nearest whole number
    // with halves going to the even neighbour (15 and 25 both give 2, 35 gives 4, 95 gives 10). It
    // is capped at 10 above but not floored below, so -26 gives -3.
    const QList<QPair<int, int>> rows { { 0, 0 }, { 24, 2 }, { 25, 2 }, { 26, 3 }, { 35, 4 }, { 15, 2 }, { 5, 0 },
        { 94, 9 }, { 95, 10 }, { 96, 10 }, { 105, 10 }, { 200, 10 }, { -5, 0 }, { -12, -1 }, { -15, -2 }, { -25, -2 },
        { -26, -3 } };
    for (const auto &r : rows)
        QTest::addRow("%d", r.first) << r.first << r.second;
}

void TestSecondOrder::roundingAndCap()
{
    QFETCH(int, sum);
    QFETCH(int, score);
    QCOMPARE(SecondOrder::fromSum(sum), score);
}

void TestSecondOrder::uniformStens_data()
{
    QTest::addColumn<int>("sten");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<Values>("scores");
    // Extraversion, Anxiety, Flexibility, Independence, InstinctControl,
    // Adjustment, Leadership, Creativity
    QTest::newRow("5 male") << 5 << "مرد" << Values { 5, 5, 6, 6, 5, 6, 5, 5 };
    // In the rows labelled female, Adjustment is 0 at sten 5 and -4 at sten 10. The formulas
    // therefore differ by sex, and a score can fall below zero.
    QTest::newRow("5 female") << 5 << "زن" << Values { 5, 5, 6, 5, 5, 0, 5, 5 };
    QTest::newRow("1 male") << 1 << "مرد" << Values { 2, 5, 10, 2, 0, 5, 2, 2 };
    QTest::newRow("10 female") << 10 << "زن" << Values { 9, 6, 4, 10, 10, -4, 9, 10 };
}

void TestSecondOrder::uniformStens()
{
    QFETCH(int, sten);
    QFETCH(QString, sex);
    QFETCH(Values, scores);
    const auto s = SecondOrder::compute(uniform(sten), sex);
    QVERIFY(s.has_value());
    QCOMPARE(toList(*s), scores);
}

void TestSecondOrder::noScoresWithoutSex_data()
{
    QTest::addColumn<QString>("sex");
    QTest::newRow("empty") << "";
    // Only the exact text is recognised: a trailing blank is enough to refuse it.
    QTest::newRow("trailing blank") << "مرد ";
    QTest::newRow("other") << "male";
}

void TestSecondOrder::noScoresWithoutSex()
{
    QFETCH(QString, sex);
    QVERIFY(!SecondOrder::compute(uniform(5), sex).has_value());
    // Raw scores of all zero still give stens, each of them 1, but with no recognised sex there
    // are no second-order scores.
    const FactorScores s = FactorScores::fromRaw(FactorValues {}, sex);
    QVERIFY(!s.secondOrder.has_value());
    QCOMPARE(s.iranian, uniform(1)); // stens are computed all the same
}

void TestSecondOrder::wholeComputation()
{
    // Every item answered "2", scored for a man, worked through by hand.
    QStringList answers;
    for (int i = 0; i < 187; ++i)
        answers << "2";
    // The 187 answers go through the whole chain: raw scores, then both sten tables, then the
    // second-order scores.
    const FactorScores s = FactorScores::compute(answers, "مرد");
    //                               A  B  C  E  F  G  H  I  L  M  N  O Q1 Q2 Q3 Q4
    QCOMPARE(Values(s.iranian.begin(), s.iranian.end()), (Values { 7, 1, 5, 7, 6, 3, 6, 5, 5, 6, 5, 7, 5, 6, 3, 6 }));
    QCOMPARE(Values(s.foreign.begin(), s.foreign.end()), (Values { 7, 3, 3, 6, 5, 4, 5, 6, 5, 8, 5, 8, 5, 5, 4, 7 }));
    QVERIFY(s.secondOrder.has_value());
    // Sums 62, 64, 55, 73, 25, 53, 40, 41.
    QCOMPARE(toList(*s.secondOrder), (Values { 6, 6, 6, 7, 2, 5, 4, 4 }));
}

QTEST_GUILESS_MAIN(TestSecondOrder)
#include "tst_secondorder.moc"
