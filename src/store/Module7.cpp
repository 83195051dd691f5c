/*
 * Converts Gregorian dates to Persian calendar dates and formats them as text, and formats times
 * of day. ToPersianDateText counts the days from epoch() to the date. SplitPersianDays turns that
 * count into a year, month and day by subtracting whole year lengths taken from IsPersianLeapYear.
 * The form number then picks the layout, and the weekday name comes from the Gregorian weekday.
 * The month and weekday name lists are built once, on first use, and shared.
 */
#include "store/Module7.h"

#include <QLocale>
#include <QStringList>

namespace Module7
{

namespace
{
constexpr int BaseYear = 1332;

const QStringList &months()
{
    static const QStringList names { "فروردين", "ارديبهشت", "خرداد", "تير", "مرداد", "شهريور", "مهر", "آبان", "آذر",
        "دي", "بهمن", "اسفند" };
    return names;
}

const QStringList &weekdays()
{
    static const QStringList names { "يکشنبه", "دوشنبه", "سه شنبه", "چهارشنبه", "پنجشنبه", "جمعه", "شنبه" };
    return names;
}

int yearLength(int year)
{
    return IsPersianLeapYear(year) ? 366 : 365;
}

QString pad2(int n)
{
    return n < 10 ? QLatin1Char('0') + QString::number(n) : QString::number(n);
}
} // namespace

QDate epoch()
{
    return QDate(1953, 3, 21);
}

bool IsPersianLeapYear(int year)
{
    const int d = year - 1309;
    // Example: for 1403, d = 94, and 94 % 32 = 30 minus 94 / 32 = 2 gives r = 28, so the year is
    // leap.
    const int r = (d % 32) - (d / 32); // C++ division truncates toward zero
    return r % 4 == 0;
}

PersianDate SplitPersianDays(int dayCount)
{
    int d = dayCount;
    int k = 0;
    // Before the epoch: step back whole years until the count is inside one.
    while (d < 0) {
        --k;
        d += yearLength(BaseYear + k);
    }
    // k counts years from BaseYear, and the loop stops once d is an offset inside year BaseYear +
    // k: 0..365 in a leap year, 0..364 otherwise.
    while (d - yearLength(BaseYear + k) >= 0) {
        d -= yearLength(BaseYear + k);
        ++k;
    }
    PersianDate p;
    p.year = BaseYear + k;
    // The first six months have 31 days (offsets 0..185) and the rest have 30. Example: d = 186
    // gives month 7, day 1, and d = 365 in a leap year gives 179, so month 12, day 30.
    if (d <= 185) {
        p.month = d / 31 + 1;
        p.day = d % 31 + 1;
    } else {
        d -= 186;
        p.month = d / 30 + 7;
        p.day = d % 30 + 1;
    }
    return p;
}

int weekdayOf(const QDate &date)
{
    // Shifts Qt's numbering so that Sunday (7) becomes 1 and Monday (1) becomes 2, matching the
    // order of the weekday list.
    return date.dayOfWeek() % 7 + 1; // Qt: 1 = Monday .. 7 = Sunday
}

QString monthName(int month)
{
    return month >= 1 && month <= 12 ? months().at(month - 1) : QString();
}

QString weekdayName(int weekday)
{
    return weekday >= 1 && weekday <= 7 ? weekdays().at(weekday - 1) : QString();
}

QString ToPersianDateText(const QDate &date, int form)
{
    if (!date.isValid())
        return {};
    const PersianDate p = SplitPersianDays(int(epoch().daysTo(date)));
    const QString y = QString::number(p.year);
    const QString m = QString::number(p.month);
    const QString d = QString::number(p.day);
    const QString w = weekdayName(weekdayOf(date));
    switch (form) {
    case 0:
        return y + '/' + pad2(p.month) + '/' + pad2(p.day);
    case 1:
        return d + ' ' + monthName(p.month) + ' ' + y;
    case 2:
        return w + ' ' + y + '/' + m + '/' + d;
    case 3:
        return w + ' ' + d + ' ' + monthName(p.month) + ' ' + y;
    case 4:
        return y + '.' + m + '.' + d;
    default:
        return {};
    }
}

QString ClockText(const QTime &time)
{
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // The long format may name the time zone; a stored time of day has none.
    format.remove(QLatin1Char('t')).replace(QLatin1String("  "), QLatin1String(" "));
    return QLocale::system().toString(time, format.trimmed());
}

QString ShortClockText(const QTime &time)
{
    return time.toString(QStringLiteral("h.mm"));
}

} // namespace Module7
