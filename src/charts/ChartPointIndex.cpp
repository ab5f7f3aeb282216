#include "charts/ChartPointIndex.h"

#include "charts/ChartDateWindows.h"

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
    for (int slot = 0; slot < 6; ++slot) {
        const float gap = float(x - (kRightSlotX - kSlotStep * slot));
        if (std::fabs(gap) >= 1.0f)
            continue;
        const int index = slot - slotOffset(page, period);
        return index >= 0 && index < page.size() ? index : 0;
    }
    return 0;
}

} // namespace ChartPointIndex
