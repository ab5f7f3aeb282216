#include "charts/ChartPageLayout.h"

#include "charts/ChartDateWindows.h"

#include <algorithm>

namespace {

QString dateAt(const QVariantList& series, qsizetype index)
{
    return series.at(index).toMap().value(QStringLiteral("date")).toString();
}

} // namespace

int ChartPageLayout::slotCount(const QVariantList& series, int period)
{
    if (series.isEmpty())
        return 0;
    const QString first = dateAt(series, 0);
    const QString last = dateAt(series, series.size() - 1);
    switch (period) {
    case 0:
        return int(series.size());
    case 1:
        return 6 * ChartDateWindows::getViewCountsWithFirstDate(first, last);
    case 2:
        return 6 * ChartDateWindows::getQuarterViewCountsWithFirstDate(first, last);
    case 3:
        return 6 * ChartDateWindows::getYearViewCountsWithFirstDate(first, last);
    default:
        return 0;
    }
}

ChartPageLayout ChartPageLayout::forSeries(const QVariantList& series, int period)
{
    ChartPageLayout layout;
    layout.slotTotal = slotCount(series, period);
    const int n = layout.slotTotal;
    if (n < 1)
        return layout;
    if (n <= 6) {
        layout.pages = {ChartWindow{0, int(series.size())}};
        return layout;
    }
    // Newest and oldest window: a week page is six days, a calendar page the buckets of its
    // window that the series reaches.
    int right = 6;
    int left = 6;
    if (period != 0) {
        const QString first = dateAt(series, 0);
        const QString last = dateAt(series, series.size() - 1);
        if (period == 1) {
            right = ChartDateWindows::getRightCountWithDates(first);
            left = ChartDateWindows::getLeftCountWithDates(last);
        } else if (period == 2) {
            right = ChartDateWindows::getRightCountWithFirstQuarterDate(first);
            left = ChartDateWindows::getLeftCountWithLastQuarterDate(last);
        } else {
            right = ChartDateWindows::getRightCountWithFirstYearDate(first);
            left = ChartDateWindows::getLeftCountWithLastYearDate(last);
        }
    }
    if (n <= 12) {
        const int rest = period == 0 ? n - 6 : left;
        layout.pages = {ChartWindow{0, right}, ChartWindow{right, rest}};
        return layout;
    }
    const ChartWindow third = n <= 18 ? ChartWindow{right + 6, period == 0 ? n - 12 : left} : ChartWindow{right + 6, 6};
    layout.pages = {ChartWindow{0, right}, ChartWindow{right, 6}, third};
    return layout;
}

QVariantList ChartPageLayout::cut(const QVariantList& series, const ChartWindow& window)
{
    const qsizetype start = std::clamp<qsizetype>(window.start, 0, series.size());
    const qsizetype count = std::clamp<qsizetype>(window.count, 0, series.size() - start);
    return series.mid(start, count);
}
