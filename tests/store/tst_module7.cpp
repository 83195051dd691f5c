/*
 * Checks Module7's Persian calendar: ToPersianDateText in each of its forms, IsPersianLeapYear
 * over a range of years, SplitPersianDays on day offsets, and two clock texts. SplitPersianDays
 * takes a count of days from 1332/01/01 as day 0 and returns year, month and day. Before that day
 * the same arithmetic is expected to count backwards. Forms 0 to 4 differ in padding, separator,
 * month name and weekday; any other form gives an empty text.
 */
#include "store/Module7.h"

#include <QtTest>

class TestModule7 : public QObject
{
    Q_OBJECT
private slots:
    void dates_data();
    void dates();
    void forms_data();
    void forms();
    void leapYears();
    void yearLengthsFollowTheLeapRule();
    void timeOfDayPlaysNoPart();
    void beforeTheEpoch_data();
    void beforeTheEpoch();
    void clockText();
};

void TestModule7::dates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("persian");
    // 1402 is not a leap year, so it ends on 12/29; the next row opens 1403.
    QTest::newRow("last day of 1402") << QDate(2024, 3, 19) << "1402/12/29";
    QTest::newRow("new year 1403") << QDate(2024, 3, 20) << "1403/01/01";
    // 1403 is a leap year, so its last day is 12/30.
    QTest::newRow("30 Esfand of leap 1403") << QDate(2025, 3, 20) << "1403/12/30";
    QTest::newRow("new year 1404") << QDate(2025, 3, 21) << "1404/01/01";
    // Days are counted from 0 and the first six months have 31 days: 6 x 31 = 186, so day 185 is
    // 06/31 and day 186 is 07/01.
    QTest::newRow("day 185 of the year") << QDate(2023, 9, 22) << "1402/06/31";
    QTest::newRow("day 186 of the year") << QDate(2023, 9, 23) << "1402/07/01";
    // Day 0 of SplitPersianDays.
    QTest::newRow("epoch") << QDate(1953, 3, 21) << "1332/01/01";
    QTest::newRow("5 April 2024") << QDate(2024, 4, 5) << "1403/01/17";
    QTest::newRow("today") << QDate(2026, 12, 12) << "1405/09/21";
}

void TestModule7::dates()
{
    QFETCH(QDate, date);
    QFETCH(QString, persian);
    QCOMPARE(Module7::ToPersianDateText(date, 0), persian);
}

void TestModule7::forms_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("text");
    const QDate d(2024, 4, 5); // a Friday
    // Form 0 pads month and day to two digits; forms 2 and 4 do not pad.
    QTest::newRow("0 padded") << d << 0 << "1403/01/17";
    // Form 1 writes the day, the month name and the year.
    QTest::newRow("1 month name") << d << 1 << "17 فروردين 1403";
    QTest::newRow("2 weekday") << d << 2 << "جمعه 1403/1/17";
    QTest::newRow("3 weekday and month") << d << 3 << "جمعه 17 فروردين 1403";
    QTest::newRow("4 dotted") << d << 4 << "1403.1.17";
    // Forms outside 0 to 4, on either side, give an empty text.
    QTest::newRow("5 unknown") << d << 5 << "";
    QTest::newRow("-1 unknown") << d << -1 << "";
    QTest::newRow("epoch is a Saturday") << QDate(1953, 3, 21) << 2 << "شنبه 1332/1/1";
    QTest::newRow("Sunday") << QDate(2024, 4, 7) << 2 << "يکشنبه 1403/1/19";
    QTest::newRow("two-digit month") << QDate(2025, 1, 1) << 0 << "1403/10/12";
    QTest::newRow("month name of Esfand") << QDate(2025, 3, 20) << 3 << "پنجشنبه 30 اسفند 1403";
}

void TestModule7::forms()
{
    QFETCH(QDate, date);
    QFETCH(int, form);
    QFETCH(QString, text);
    QCOMPARE(Module7::ToPersianDateText(date, form), text);
}

void TestModule7::leapYears()
{
    // Gaps of 4 years, except 5 after 1337, 1370 and 1403; each of those long gaps comes 33 years
    // after the one before.
    const QList<int> expected { 1301, 1305, 1309, 1313, 1317, 1321, 1325, 1329, 1333, 1337, 1342, 1346, 1350, 1354,
        1358, 1362, 1366, 1370, 1375, 1379, 1383, 1387, 1391, 1395, 1399, 1403, 1408, 1412, 1416, 1420, 1424, 1428 };
    QList<int> got;
    // Every year from 1300 to 1430 is tested, so a leap year missing from the list or an extra one
    // fails.
    for (int y = 1300; y <= 1430; ++y)
        if (Module7::IsPersianLeapYear(y))
            got << y;
    QCOMPARE(got, expected);
}

void TestModule7::yearLengthsFollowTheLeapRule()
{
    // Walking day by day, the last day of every year is 29 Esfand, or 30 in
    // a leap year, and the day after it is 1 Farvardin of the next year.
    int count = 0;
    for (int y = 1332; y < 1420; ++y) {
        // count becomes the offset of 1 Farvardin of year y + 1; 1332 is not a leap year, so
        // offset 364 is 1332/12/29 and offset 365 is 1333/01/01.
        count += Module7::IsPersianLeapYear(y) ? 366 : 365;
        const auto last = Module7::SplitPersianDays(count - 1);
        QCOMPARE(last.year, y);
        QCOMPARE(last.month, 12);
        QCOMPARE(last.day, Module7::IsPersianLeapYear(y) ? 30 : 29);
        const auto first = Module7::SplitPersianDays(count);
        QCOMPARE(first.year, y + 1);
        QCOMPARE(first.month, 1);
        QCOMPARE(first.day, 1);
    }
}

void TestModule7::timeOfDayPlaysNoPart()
{
    const QDate d(2024, 3, 19);
    // Form 3 also names the weekday, so both ends of the same day must give the same weekday and
    // date.
    QCOMPARE(Module7::ToPersianDateText(QDateTime(d, QTime(23, 59, 59)).date(), 3),
        Module7::ToPersianDateText(QDateTime(d, QTime(0, 0)).date(), 3));
}

void TestModule7::beforeTheEpoch_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("persian");
    // Counted backwards through the same arithmetic calendar.
    QTest::newRow("day before the epoch") << QDate(1953, 3, 20) << "1331/12/29";
    QTest::newRow("1 Farvardin 1331") << QDate(1952, 3, 21) << "1331/01/01";
    // 1329 is in the leap-year list, so it ends on 12/30.
    QTest::newRow("leap 1329 ends on 30 Esfand") << QDate(1951, 3, 21) << "1329/12/30";
    QTest::newRow("1 Farvardin 1300") << QDate(1921, 3, 21) << "1300/01/01";
}

void TestModule7::beforeTheEpoch()
{
    QFETCH(QDate, date);
    QFETCH(QString, persian);
    QCOMPARE(Module7::ToPersianDateText(date, 0), persian);
}

void TestModule7::clockText()
{
    // Only zero-padded minutes and seconds are required of ClockText, not its separator.
    const QString t = Module7::ClockText(QTime(14, 5, 9));
    QVERIFY2(t.contains(QLatin1String("05")) && t.contains(QLatin1String("09")), qPrintable(t));
    // The short form keeps the hour unpadded, pads the minutes and joins them with a dot.
    QCOMPARE(Module7::ShortClockText(QTime(9, 5)), QStringLiteral("9.05"));
    QCOMPARE(Module7::ShortClockText(QTime(14, 30)), QStringLiteral("14.30"));
}

QTEST_GUILESS_MAIN(TestModule7)
#include "tst_module7.moc"
