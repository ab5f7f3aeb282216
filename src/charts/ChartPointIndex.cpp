#include "charts/ChartPointIndex.h"

#include "charts/ChartDateWindows.h"
#include "platform/foundation/NumberText.h"

#include <cmath>

namespace ChartPointIndex {

int getIndexWithFirstMonthValueDate(const QString& date)
{
    // The month's right count is the bucket number; the slot counts the buckets after it.
    const int right = ChartDateWindows::getRightCountWithDates(date);
    return right == 0 ? 0 : 6 - right;
}

int getIndexWithFirstQuarterDate(const QString& date)
{
    const int right = ChartDateWindows::getRightCountWithFirstQuarterDate(date);
    return right == 0 ? 0 : 6 - right;
}

int getIndexWithFirstYearDate(const QString& date)
{
    const int right = ChartDateWindows::getRightCountWithFirstYearDate(date);
    return right == 0 ? 0 : 6 - right;
}

int slotOffset(const QVariantList& page, int period)
{
    if (page.isEmpty() || page.size() >= 6)
        return 0;
    const QString newest = page.first().toMap().value(QStringLiteral("date")).toString();
    switch (period) {
    case 1:
        return getIndexWithFirstMonthValueDate(newest);
    case 2:
        return getIndexWithFirstQuarterDate(newest);
    case 3:
        return getIndexWithFirstYearDate(newest);
    default:
        return 0;
    }
}

double pointX(const QVariantList& page, int period, int index)
{
    return kRightSlotX - kSlotStep * (index + slotOffset(page, period));
}

int getIndexWithPoint(double x, const QVariantList& page, int period)
{
    // Only a full page maps slots to entries without knowing the period.
    const bool knownPeriod = period >= 0 && period <= 3;
    if (!knownPeriod && page.size() < 6)
        return 0;
    for (int slot = 0; slot < 6; ++slot) {
        const float gap = float(x - (kRightSlotX - kSlotStep * slot));
        if (std::fabs(gap) >= 1.0f)
            continue;
        const int index = slot - slotOffset(page, period);
        return index >= 0 && index < page.size() ? index : 0;
    }
    return 0;
}

QVector<PlacedPoint> placePoints(const QVariantList& page, int period, double max, double min)
{
    QVector<PlacedPoint> points;
    for (int i = 0; i < page.size(); ++i) {
        const double value = NumberText::floatValue(page.at(i).toMap().value(QStringLiteral("value")));
        if (value < 0.1)
            continue;
        points.append(PlacedPoint{i, pointX(page, period, i), 98.0 * (max - value) / (max - min)});
    }
    return points;
}

WeekDays weekDayLabels(const QVariantList& page)
{
    WeekDays days;
    if (page.isEmpty())
        return days;
    days.firstDate = page.first().toMap().value(QStringLiteral("date")).toString();
    const QDate newest = ChartDateWindows::dateFromString(days.firstDate);
    for (int s = 0; s < 6; ++s) {
        const QString date = s == 0 ? days.firstDate : ChartDateWindows::stringFromDate(newest.addDays(-s));
        days.dayTexts.append(date.mid(8));
        if (s == 5)
            days.lastDate = date;
    }
    return days;
}

} // namespace ChartPointIndex
