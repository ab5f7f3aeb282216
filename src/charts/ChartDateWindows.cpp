#include "charts/ChartDateWindows.h"

#include "charts/rules/DrawChartSingleton.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>

namespace ChartDateWindows {

namespace {

const QString kPattern = QStringLiteral("yyyy-MM-dd");

// The day compared as text; an absent date matches whatever it is compared with.
bool dayNotBefore(const QString& date, const char* day)
{
    if (date.isEmpty())
        return true;
    return date.mid(8) >= QLatin1String(day);
}

int quarterOf(int month)
{
    return (month - 1) / 3 + 1;
}

int ceilThird(int m)
{
    return m / 3 + (m % 3 != 0 ? 1 : 0);
}

QString seriesDate(const QVariantList& series, bool newest)
{
    if (series.isEmpty())
        return QString();
    return (newest ? series.first() : series.last()).toMap().value(QStringLiteral("date")).toString();
}

const QVariantList& weightSeries(DrawChartSingleton::Period period)
{
    return DrawChartSingleton::sharedDrawChartSingleton()->series(DrawChartSingleton::Indicator::Weight, period);
}

} // namespace

int year(const QString& date)
{
    return NumberText::intValue(date.left(4));
}

int month(const QString& date)
{
    return NumberText::intValue(date.mid(5, 2));
}

int getMonthsWithFirstDate(const QString& first, const QString& last)
{
    return 12 * (year(first) - year(last)) + month(first) - month(last) + 1;
}

int getViewCountsWithFirstDate(const QString& first, const QString& last)
{
    return getMonthsWithFirstDate(first, last);
}

int getQuarterViewCountsWithFirstDate(const QString& first, const QString& last)
{
    const int mF = month(first);
    if (mF < 1 || mF > 12)
        return 0;
    const int qF = quarterOf(mF);
    const int qL = quarterOf(month(last));
    const int years = year(first) - year(last);
    if (years >= 2)
        return 4;
    if (years == 1)
        return std::min(4, 5 + qF - qL);
    if (qL <= qF)
        return qF - qL + 1;
    return qF == 1 ? 1 : 0;
}

int getYearViewCountsWithFirstDate(const QString& first, const QString& last)
{
    return year(first) - year(last) + 1;
}

int getRightCountWithDates(const QString& date)
{
    const char* days[] = {"26", "21", "16", "11", "06", "01"};
    for (int i = 0; i < 6; ++i) {
        if (dayNotBefore(date, days[i]))
            return 6 - i;
    }
    return 0;
}

int getLeftCountWithDates(const QString& date)
{
    const int right = getRightCountWithDates(date);
    return right == 0 ? 0 : 7 - right;
}

int getRightCountWithFirstQuarterDate(const QString& date)
{
    const int m = month(date);
    if (m < 1 || m > 12)
        return 0;
    const int place = (m - 1) % 3;  // 0 first, 1 second, 2 third month of the quarter
    if (dayNotBefore(date, "16"))
        return 2 * place + 2;
    if (dayNotBefore(date, "01"))
        return 2 * place + 1;
    return 0;
}

int getLeftCountWithLastQuarterDate(const QString& date)
{
    const int right = getRightCountWithFirstQuarterDate(date);
    return right == 0 ? 0 : 7 - right;
}

int getRightCountWithFirstYearDate(const QString& date)
{
    const int m = month(date);
    if (m < 1)
        return 0;
    return std::min(6, (m + 1) / 2);
}

int getLeftCountWithLastYearDate(const QString& date)
{
    const int right = getRightCountWithFirstYearDate(date);
    return right == 0 ? 0 : 7 - right;
}

int getIndexWithSecondViewLastDate(const QString& pageDate, const QString& first)
{
    const int right = getRightCountWithDates(seriesDate(weightSeries(DrawChartSingleton::Period::Month), true));
    return 6 * (12 * (year(first) - year(pageDate)) + month(first) - month(pageDate) - 1) + right;
}

int getIndexWithQuarterSecondViewFirstDate(const QString& pageDate, const QString& first)
{
    const int right =
        getRightCountWithFirstQuarterDate(seriesDate(weightSeries(DrawChartSingleton::Period::Quarter), true));
    return 6 * (4 * (year(first) - year(pageDate)) + ceilThird(month(first)) - month(pageDate) / 3 - 1) + right;
}

int getIndexWithYearSecondViewFirstDate(const QString& pageDate, const QString& first)
{
    const int right = getRightCountWithFirstYearDate(seriesDate(weightSeries(DrawChartSingleton::Period::Year), true));
    return 6 * (year(first) - year(pageDate) - 1) + right;
}

int getCountWithSecondViewFirstDate(const QString& pageDate, const QString& last)
{
    const int left = getLeftCountWithDates(seriesDate(weightSeries(DrawChartSingleton::Period::Month), false));
    return 6 * (12 * (year(pageDate) - year(last)) + month(pageDate) - month(last) - 1) + left;
}

int getIndexWithQuarterSecondViewLastDate(const QString& pageDate, const QString& last)
{
    const int left =
        getLeftCountWithLastQuarterDate(seriesDate(weightSeries(DrawChartSingleton::Period::Quarter), false));
    return 6 * (4 * (year(pageDate) - year(last)) + month(pageDate) / 3 - ceilThird(month(last))) + left;
}

int getIndexWithYearSecondViewLastDate(const QString& pageDate, const QString& last)
{
    const int left = getLeftCountWithLastYearDate(seriesDate(weightSeries(DrawChartSingleton::Period::Year), false));
    return 6 * (year(pageDate) - year(last) - 1) + left;
}

int getDaysFromFirstPointDate(const QString& date)
{
    const QDate day = dateFromString(date);
    if (!day.isValid())
        return 0;
    return int(day.daysTo(Clock::today())) + 1;
}

QString getCurrentDate()
{
    return stringFromDate(Clock::today());
}

QDate dateFromString(const QString& text)
{
    return QDate::fromString(text, kPattern);
}

QString stringFromDate(const QDate& date)
{
    return date.isValid() ? date.toString(kPattern) : QString();
}

} // namespace ChartDateWindows
