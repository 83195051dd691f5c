// What an answer is: one definition for the store, the workbook, the answer
// sheet's keys, the scoring and the words that explain it.
#include "store/AnswerValue.h"

#include <QtTest>

using AnswerValue::Digits;

class TestAnswerValue : public QObject
{
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void wordsShared();
};

void TestAnswerValue::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stored"); // choice in the stored coding (3 = الف), -1 none
    QTest::addColumn<int>("sheet"); // choice in the sheet's coding (1 = الف)
    QTest::newRow("3") << "3" << 0 << 2;
    QTest::newRow("2") << "2" << 1 << 1;
    QTest::newRow("1") << "1" << 2 << 0;
    QTest::newRow("blanks around") << " \t2 \n" << 1 << 1;
    QTest::newRow("no-break space and direction mark") << QStringLiteral("\u00a0\u200f3") << 0 << 2;
    QTest::newRow("Persian digit") << "۳" << 0 << 2;
    QTest::newRow("Arabic-Indic digit") << "١" << 2 << 0;
    QTest::newRow("الف") << "الف" << 0 << 0;
    QTest::newRow("ب with blanks") << " ب " << 1 << 1;
    QTest::newRow("ج") << "ج" << 2 << 2;
    QTest::newRow("empty") << "" << -1 << -1;
    QTest::newRow("blanks") << "   " << -1 << -1;
    QTest::newRow("0") << "0" << -1 << -1;
    QTest::newRow("4") << "4" << -1 << -1;
    QTest::newRow("x") << "x" << -1 << -1;
    QTest::newRow("TRUE") << "TRUE" << -1 << -1;
    QTest::newRow("two digits") << "33" << -1 << -1;
    QTest::newRow("a number and text") << "3x" << -1 << -1;
    QTest::newRow("fraction") << "2.5" << -1 << -1;
    QTest::newRow("whole as fraction") << "3.0" << -1 << -1;
    QTest::newRow("signed") << "+3" << -1 << -1;
    QTest::newRow("Latin a") << "a" << -1 << -1;
    QTest::newRow("first letter of الف alone") << "ا" << -1 << -1;
    QTest::newRow("two letters") << "الف ب" << -1 << -1;
}

void TestAnswerValue::texts()
{
    QFETCH(QString, text);
    QFETCH(int, stored);
    QFETCH(int, sheet);
    QCOMPARE(AnswerValue::choiceOf(text), stored);
    QCOMPARE(AnswerValue::choiceOf(text, Digits::Sheet), sheet);
    // Stored, scored and counted alike: an answer keeps its choice, anything
    // else is stored empty, scores nothing and counts as unanswered.
    const QString expected = stored < 0 ? QString() : QString::number(3 - stored);
    QCOMPARE(AnswerValue::stored(text), expected);
    QCOMPARE(AnswerValue::value(text), stored < 0 ? 0 : 3 - stored);
    const QByteArray utf8 = text.toUtf8();
    QCOMPARE(AnswerValue::value(utf8.constData(), int(utf8.size())), AnswerValue::value(text));
    QCOMPARE(AnswerValue::isAnswered(text), stored >= 0);
}

// The template and the sheet's key help explain the coding in the same
// words, the letter first, each with its own digit.
void TestAnswerValue::wordsShared()
{
    for (int choice = 0; choice < 3; ++choice) {
        const QString stored = AnswerValue::keyLine(choice, Digits::Stored);
        const QString sheet = AnswerValue::keyLine(choice, Digits::Sheet);
        const QString letter = AnswerValue::letter(choice);
        QCOMPARE(stored, QStringLiteral("گزينه %1: %1 يا %2").arg(letter).arg(3 - choice));
        QCOMPARE(sheet, QStringLiteral("گزينه %1: %1 يا %2").arg(letter).arg(choice + 1));
        QCOMPARE(AnswerValue::choiceOf(QString::number(AnswerValue::digitOf(choice, Digits::Stored))), choice);
        QCOMPARE(
            AnswerValue::choiceOf(QString::number(AnswerValue::digitOf(choice, Digits::Sheet)), Digits::Sheet), choice);
    }
}

QTEST_GUILESS_MAIN(TestAnswerValue)
#include "tst_answervalue.moc"
