/*
 * Checks the key that turns one answer text per item into raw scores per factor. It covers the
 * rule table's shape, the sums for a sheet with every item given the same answer, the items the
 * key never scores, the points of single items and how answer texts are read. Each test builds its
 * answers with allAnswers, scores them with ScoringKey::rawScores and compares the per-factor
 * values as a list. uniformAnswers and answerTexts also check that AnswerValue's numeric path
 * gives the same result as the text path.
 */
#include "scoring/FactorScores.h"
#include "scoring/ScoringKey.h"
#include "store/AnswerValue.h"
#include "store/Schema.h"

#include <QtTest>

class TestScoringKey : public QObject
{
    Q_OBJECT
private slots:
    void ruleTable();
    void uniformAnswers_data();
    void uniformAnswers();
    void unscoredItemsNeverCount();
    void itemPoints_data();
    void itemPoints();
    void answerTexts_data();
    void answerTexts();
};

// Gives Schema::ItemCount answers, all the same text. Tests then overwrite single entries by
// zero-based index, so item n sits at index n - 1.
static QStringList allAnswers(const QString &value)
{
    QStringList a;
    for (int i = 0; i < Schema::ItemCount; ++i)
        a << value;
    return a;
}

// Copies the per-factor values into a QList so QCOMPARE can compare them with the data rows and
// print both on a mismatch.
static QList<int> toList(const FactorValues &v)
{
    return QList<int>(v.begin(), v.end());
}

void TestScoringKey::ruleTable()
{
    const QVector<KeyRule> &rules = ScoringKey::rules();
    QCOMPARE(rules.size(), 355);
    QHash<int, int> factorOfItem;
    QHash<int, QSet<int>> itemsOfFactor;
    int maxRaw[Factor::Count] = {};
    QHash<int, int> bestPoints; // item -> most points any answer gives
    for (const KeyRule &r : rules) {
        QVERIFY(r.item >= 3 && r.item <= 186);
        QVERIFY(r.answer >= 1 && r.answer <= 3);
        QVERIFY(r.points == 1 || r.points == 2);
        // An item may have several rules, one for each answer that scores, but all of them must
        // name the same factor.
        QVERIFY2(!factorOfItem.contains(r.item) || factorOfItem[r.item] == r.factor,
            qPrintable(QStringLiteral("item %1 in two factors").arg(r.item)));
        factorOfItem[r.item] = r.factor;
        itemsOfFactor[r.factor].insert(r.item);
        // Keeps only the item's best-scoring answer, so that summing these over a factor's items
        // gives the highest raw score the factor can reach.
        bestPoints[r.item] = qMax(bestPoints.value(r.item), r.points);
    }
    // The 355 rules cover 184 distinct items, 3 to 186, which leaves items 1, 2 and 187 without a
    // factor.
    QCOMPARE(factorOfItem.size(), 184);
    for (int item : { 1, 2, 187 })
        QCOMPARE(ScoringKey::factorOf(item), -1);
    for (auto it = bestPoints.cbegin(); it != bestPoints.cend(); ++it)
        maxRaw[factorOfItem[it.key()]] += it.value();
    const QStringList ten { "A", "G", "I", "L", "N", "Q1", "Q2", "Q3" };
    for (int f = 0; f < Factor::Count; ++f) {
        const int items = ten.contains(Factor::name(f)) ? 10 : 13;
        QCOMPARE(itemsOfFactor[f].size(), items);
        // Each item can give at most 2 points, so a factor's maximum is twice its item count. The
        // exception is B, whose 13 items give at most 1 point each, for a maximum of 13.
        QCOMPARE(maxRaw[f], Factor::name(f) == "B" ? 13 : 2 * items);
    }
}

void TestScoringKey::uniformAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QList<int>>("raw");
    //                       A   B   C   E   F   G   H   I   L   M   N   O  Q1  Q2  Q3  Q4
    QTest::newRow("empty") << "" << QList<int> { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    QTest::newRow("all 2") << "2" << QList<int> { 10, 6, 13, 13, 13, 10, 13, 10, 10, 13, 10, 13, 10, 10, 10, 13 };
    QTest::newRow("all 3") << "3" << QList<int> { 10, 3, 14, 14, 14, 10, 14, 10, 10, 14, 10, 14, 10, 10, 10, 14 };
    QTest::newRow("all 1") << "1" << QList<int> { 10, 4, 12, 12, 12, 10, 12, 10, 10, 12, 10, 12, 10, 10, 10, 12 };
    // "0" is not an answer, so it scores nothing, the same as empty.
    QTest::newRow("all 0") << "0" << QList<int> { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
}

void TestScoringKey::uniformAnswers()
{
    QFETCH(QString, answer);
    QFETCH(QList<int>, raw);
    QCOMPARE(toList(ScoringKey::rawScores(allAnswers(answer))), raw);
    // The value path (as the export reads the store) agrees.
    AnswerValues values {};
    // AnswerValue::value reads the text as a number from 0 to 3, with 0 for a non-answer. Every
    // item gets that number, and rawScores on these numbers must give the same row.
    values.fill(quint8(AnswerValue::value(answer)));
    QCOMPARE(toList(ScoringKey::rawScores(values)), raw);
}

void TestScoringKey::unscoredItemsNeverCount()
{
    const QStringList base = allAnswers("2");
    const QList<int> expected = toList(ScoringKey::rawScores(base));
    for (const QString v : { "", "1", "2", "3", "9" }) {
        QStringList a = base;
        // Indices 0, 1 and 186 are items 1, 2 and 187, which have no rule. Any text there,
        // including "9", leaves the scores of the all-"2" sheet unchanged.
        a[0] = a[1] = a[186] = v;
        QCOMPARE(toList(ScoringKey::rawScores(a)), expected);
    }
    // Fewer than 187 answers: the missing ones count as empty.
    QCOMPARE(toList(ScoringKey::rawScores(QStringList { "3", "3", "3" })),
        (QList<int> { 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
}

void TestScoringKey::itemPoints_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<int>("points");
    // An item keyed towards a gives 2 points for "3" (a), 1 for "2" (b) and 0 for "1" (c); an item
    // keyed towards c reverses this. A B item gives 1 point, and only for its keyed answer.
    QTest::newRow("A towards a, a") << 3 << "3"
                                    << "A" << 2;
    QTest::newRow("A towards a, b") << 3 << "2"
                                    << "A" << 1;
    QTest::newRow("A towards a, c") << 3 << "1"
                                    << "A" << 0;
    QTest::newRow("A towards c, c") << 26 << "1"
                                    << "A" << 2;
    QTest::newRow("A towards c, a") << 26 << "3"
                                    << "A" << 0;
    QTest::newRow("B keyed b") << 28 << "2"
                               << "B" << 1;
    QTest::newRow("B keyed b, a") << 28 << "3"
                                  << "B" << 0;
    QTest::newRow("B keyed a") << 152 << "3"
                               << "B" << 1;
    QTest::newRow("B keyed c") << 153 << "1"
                               << "B" << 1;
    QTest::newRow("B keyed c, b") << 153 << "2"
                                  << "B" << 0;
    QTest::newRow("item 100 Q4") << 100 << "1"
                                 << "Q4" << 2;
    QTest::newRow("item 101 A") << 101 << "3"
                                << "A" << 2;
    QTest::newRow("item 186 H") << 186 << "3"
                                << "H" << 2;
}

void TestScoringKey::itemPoints()
{
    QFETCH(int, item);
    QFETCH(QString, answer);
    QFETCH(QString, factor);
    QFETCH(int, points);
    QStringList a = allAnswers("");
    // Only this item is answered. Every other item is empty and adds nothing.
    a[item - 1] = answer;
    const FactorValues raw = ScoringKey::rawScores(a);
    const int f = Factor::names().indexOf(factor);
    QCOMPARE(raw[f], points);
    // The total over all factors must equal the points checked above, which proves the item counts
    // towards no other factor.
    int total = 0;
    for (int v : raw)
        total += v;
    QCOMPARE(total, points);
}

void TestScoringKey::answerTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("3") << "3" << 3;
    QTest::newRow("leading blank") << " 3" << 3;
    QTest::newRow("leading blanks") << "   1" << 1;
    QTest::newRow("persian digit") << "۳" << 3;
    QTest::newRow("letter alef") << "الف" << 3;
    QTest::newRow("letter jim") << "ج" << 1;
    // No answer, whatever number it begins with: no point.
    QTest::newRow("trailing text") << "2x" << 0;
    QTest::newRow("TRUE") << "TRUE" << 0;
    QTest::newRow("4") << "4" << 0;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("letter") << "a" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("blank") << " " << 0;
    QTest::newRow("fraction") << "2.5" << 0;
    QTest::newRow("negative") << "-1" << 0;
    QTest::newRow("13") << "13" << 0;
}

void TestScoringKey::answerTexts()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(AnswerValue::value(text), value);
    const QByteArray utf8 = text.toUtf8();
    // The overload that takes UTF-8 bytes and a length must read the text exactly as the QString
    // overload does.
    QCOMPARE(AnswerValue::value(utf8.constData(), int(utf8.size())), value);
    // As the answer to item 3 (A, towards a).
    QStringList a = allAnswers("");
    a[2] = text;
    // Item 3 is keyed towards a on factor A (index 0), so its points follow the itemPoints rule: 3
    // gives 2, 2 gives 1, anything else 0.
    QCOMPARE(ScoringKey::rawScores(a)[0], value == 3 ? 2 : value == 2 ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestScoringKey)
#include "tst_scoringkey.moc"
