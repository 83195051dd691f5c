/*
 * Tests TextRules and Schema with table-driven cases. leadingValue reads the number at the start
 * of a text, after leading blanks, taking a sign, decimals and Persian or Arabic-Indic digits, and
 * gives 0 when no number starts it. toAsciiDigits maps both digit sets to ASCII and leaves other
 * characters alone. letterSpellings lists the variants of a text over yeh and kaf forms, and
 * persianLetters gives their common Persian form. Schema::itemPlace maps an item number to a table
 * and column, and answerText and practiceText map answer indices to stored text.
 */
#include "store/Schema.h"
#include "store/TextRules.h"

#include <QtTest>

class TestTextRules : public QObject
{
    Q_OBJECT
private slots:
    void leadingNumber_data();
    void leadingNumber();
    void asciiDigits();
    void letterSpellings_data();
    void letterSpellings();
    void itemPlaces_data();
    void itemPlaces();
    void answerCoding();
};

void TestTextRules::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "3" << 3.0;
    QTest::newRow("leading blank") << " 3" << 3.0;
    // Reading stops at the first non-digit, so "12ab" gives 12, while "x5" below gives 0 because
    // the number must come first.
    QTest::newRow("trailing text") << "12ab" << 12.0;
    QTest::newRow("letters") << "a" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blank") << "   " << 0.0;
    QTest::newRow("negative") << "-2" << -2.0;
    QTest::newRow("decimal") << "2.5" << 2.5;
    QTest::newRow("leading zeros") << "005" << 5.0;
    QTest::newRow("persian digits") << "۱۲" << 12.0;
    QTest::newRow("arabic-indic digits") << "٣" << 3.0;
    QTest::newRow("text first") << "x5" << 0.0;
}

void TestTextRules::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(TextRules::leadingValue(text), value);
    // int() truncates toward zero, so "2.5" must give 2 and "-2" must give -2.
    QCOMPARE(TextRules::leadingNumber(text), int(value));
}

void TestTextRules::asciiDigits()
{
    QCOMPARE(TextRules::toAsciiDigits(QStringLiteral("۰۱۲۳۴۵۶۷۸۹")), QStringLiteral("0123456789"));
    QCOMPARE(TextRules::toAsciiDigits(QStringLiteral("٠١٢٣٤٥٦٧٨٩")), QStringLiteral("0123456789"));
    // Mixed digits in one word are converted, and the letters stay as they are.
    QCOMPARE(TextRules::toAsciiDigits(QStringLiteral("کد ۱2")), QStringLiteral("کد 12"));
    // U+06F5 lies inside the range ۰..۹ converted in the first comparison.
    QVERIFY(TextRules::isDigit(QChar(0x06F5)));
    QVERIFY(!TextRules::isDigit(QChar('a')));
}

void TestTextRules::letterSpellings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("persian");
    QTest::addColumn<int>("spellings");
    // Each yeh or kaf, in either form, doubles the count: one Arabic yeh gives 2; a kaf and two
    // yehs give 2×2×2 = 8; none gives 1.
    QTest::newRow("no yeh or kaf") << QStringLiteral("سارا") << QStringLiteral("سارا") << 1;
    QTest::newRow("Arabic yeh") << QStringLiteral("علي") << QStringLiteral("علی") << 2;
    QTest::newRow("kaf and two yeh") << QStringLiteral("کريمي") << QStringLiteral("کریمی") << 8;
    QTest::newRow("Latin") << QStringLiteral("Ali") << QStringLiteral("Ali") << 1;
    // Past the limit only three spellings are tried.
    QTest::newRow("nine letters, mixed") << QStringLiteral("يیيييييكک") << QStringLiteral("یییییییکک") << 3;
}

void TestTextRules::letterSpellings()
{
    QFETCH(QString, text);
    QFETCH(QString, persian);
    QFETCH(int, spellings);
    QCOMPARE(TextRules::persianLetters(text), persian);
    QStringList all = TextRules::letterSpellings(text);
    QCOMPARE(all.size(), spellings);
    // The input itself comes first. removeDuplicates returns how many were removed, so 0 means all
    // spellings are distinct.
    QCOMPARE(all.first(), text);
    QCOMPARE(QStringList(all).removeDuplicates(), 0);
    for (const QString &s : all)
        QCOMPARE(TextRules::persianLetters(s), persian);
    QVERIFY(all.contains(persian));
}

void TestTextRules::itemPlaces_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    // Items 1 to 100 go to Answer and 101 to 187 to Answer2, with the item number as the column
    // name. 0 and 188 get an empty table and column.
    QTest::newRow("1") << 1 << "Answer"
                       << "1";
    QTest::newRow("100") << 100 << "Answer"
                         << "100";
    QTest::newRow("101") << 101 << "Answer2"
                         << "101";
    QTest::newRow("187") << 187 << "Answer2"
                         << "187";
    QTest::newRow("0") << 0 << ""
                       << "";
    QTest::newRow("188") << 188 << ""
                         << "";
}

void TestTextRules::itemPlaces()
{
    QFETCH(int, item);
    QFETCH(QString, table);
    QFETCH(QString, column);
    const Schema::ItemPlace p = Schema::itemPlace(item);
    QCOMPARE(p.table, table);
    QCOMPARE(p.column, column);
}

void TestTextRules::answerCoding()
{
    // The coding runs in reverse: index 0 is "3" and 2 is "1". Practice maps 0 to "2" and 2 to
    // "0", and index 3 gives an empty text.
    QCOMPARE(Schema::answerText(0), QStringLiteral("3"));
    QCOMPARE(Schema::answerText(1), QStringLiteral("2"));
    QCOMPARE(Schema::answerText(2), QStringLiteral("1"));
    QCOMPARE(Schema::practiceText(0), QStringLiteral("2"));
    QCOMPARE(Schema::practiceText(2), QStringLiteral("0"));
    QVERIFY(Schema::answerText(3).isEmpty());
}

QTEST_GUILESS_MAIN(TestTextRules)
#include "tst_textrules.moc"
