#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// Persian (Solar Hijri) calendar by plain day counting from 1 Farvardin 1332
// (21 March 1953) with the 33-year arithmetic leap rule.
namespace Module7
{

struct PersianDate {
    int year = 0;
    int month = 0; // 1..12
    int day = 0; // 1..31
};

// The epoch, 1 Farvardin 1332.
QDate epoch();

bool IsPersianLeapYear(int year);

// Year, month and day for a count of days since the epoch.  Negative counts
// (dates before the epoch) are counted backwards through the same
// arithmetic calendar, so every date gets a proper Persian date.
PersianDate SplitPersianDays(int dayCount);

// Forms: 0 "1403/01/17", 1 "17 فروردين 1403", 2 "جمعه 1403/1/17",
// 3 "جمعه 17 فروردين 1403", 4 "1403.1.17"; any other form gives "".
QString ToPersianDateText(const QDate &date, int form = 0);

QString monthName(int month); // 1..12
QString weekdayName(int weekday); // 1 = Sunday .. 7 = Saturday
int weekdayOf(const QDate &date); // 1 = Sunday .. 7 = Saturday

// Time of day as the system formats a time (hours, minutes, seconds).
QString ClockText(const QTime &time);
// The backup window's "h.mm".
QString ShortClockText(const QTime &time);

} // namespace Module7
