#pragma once

#include <QDate>
#include <QString>

// Calendar arithmetic on the "yyyy-MM-dd" dates of chart points: how many month, quarter or year
// windows a series spans, how many six-bucket slots of its newest and oldest window it fills, and
// where a page's window starts in the series. Year and month are read as integers, the day as
// text; a missing date reads as year 0, month 0 and a day equal to any day.
namespace ChartDateWindows {

int year(const QString& date);
int month(const QString& date);

// Calendar windows from the oldest date `last` to the newest `first`, both included.
int getMonthsWithFirstDate(const QString& first, const QString& last);
int getViewCountsWithFirstDate(const QString& first, const QString& last);
int getQuarterViewCountsWithFirstDate(const QString& first, const QString& last);  // at most 4
int getYearViewCountsWithFirstDate(const QString& first, const QString& last);

// Right count: the buckets of the date's window up to and including its own (1 to 6).
// Left count: the buckets from its own to the window's end (1 to 6). 0 outside the rules.
int getRightCountWithDates(const QString& date);
int getLeftCountWithDates(const QString& date);
int getRightCountWithFirstQuarterDate(const QString& date);
int getLeftCountWithLastQuarterDate(const QString& date);
int getRightCountWithFirstYearDate(const QString& date);
int getLeftCountWithLastYearDate(const QString& date);

// Index of the newest bucket of the window holding `pageDate`, counted from the series' newest
// point; the right count comes from the first point of the model's weight series of the period.
int getIndexWithSecondViewLastDate(const QString& pageDate, const QString& first);
int getIndexWithQuarterSecondViewFirstDate(const QString& pageDate, const QString& first);
int getIndexWithYearSecondViewFirstDate(const QString& pageDate, const QString& first);

// Points older than the window holding `pageDate`; the left count comes from the last point of
// the model's weight series of the period.
int getCountWithSecondViewFirstDate(const QString& pageDate, const QString& last);
int getIndexWithQuarterSecondViewLastDate(const QString& pageDate, const QString& last);
int getIndexWithYearSecondViewLastDate(const QString& pageDate, const QString& last);

// Days from `date` to today, both included (1 for today); 0 for a text that is no date.
int getDaysFromFirstPointDate(const QString& date);
QString getCurrentDate();
QDate dateFromString(const QString& text);  // null when the text is no "yyyy-MM-dd" date
QString stringFromDate(const QDate& date);  // empty for a null date

} // namespace ChartDateWindows
