#include "charts/ChartPaging.h"

#include "charts/ChartDateWindows.h"
#include "platform/foundation/NumberText.h"

#include <cmath>

namespace ChartPaging {

namespace {

bool near(double x, double v)
{
    return std::fabs(float(x - v)) < 10.0f;
}

QString dateOf(const QVariant& point)
{
    return point.toMap().value(QStringLiteral("date")).toString();
}

} // namespace

RestAction restAction(double contentWidth, double offsetX, int slotCount, double velocity)
{
    if (near(contentWidth, 672)) {
        if (near(offsetX, 0))
            return RestAction::ShowSecond;
        if (near(offsetX, 336))
            return RestAction::ShowFirst;
        return RestAction::Nothing;
    }
    if (!near(contentWidth, 1008))
        return RestAction::Nothing;
    if (slotCount <= 18) {
        if (near(offsetX, 0))
            return RestAction::ShowThird;
        if (near(offsetX, 336))
            return RestAction::ShowSecond;
        if (near(offsetX, 672))
            return RestAction::ShowFirst;
        return RestAction::Nothing;
    }
    if (near(offsetX, 336))
        return RestAction::ShowSecondAndAlign;
    if (velocity > 0.5)
        return RestAction::StepNewer;
    if (velocity < -0.5)
        return RestAction::StepOlder;
    return RestAction::Nothing;
}

Step stepNewer(int m)
{
    Step step;
    if (m <= 6) {
        if (m >= 1) {
            step.show = RestAction::ShowFirst;
            step.restOffset = 672;
        }
        return step;
    }
    const ChartWindow right = m > 12 ? ChartWindow{m - 12, 6} : ChartWindow{0, m - 6};
    step.windows = {right, ChartWindow{m - 6, 6}, ChartWindow{m, 6}};
    step.restOffset = 336;
    return step;
}

Step stepOlder(int k, int n)
{
    Step step;
    if (k <= 6) {
        if (k >= 1) {
            step.show = RestAction::ShowThird;
            step.restOffset = 0;
        }
        return step;
    }
    const ChartWindow left = k >= 12 ? ChartWindow{n - k + 6, 6} : ChartWindow{n - k + 6, k - 6};
    step.windows = {ChartWindow{n - k - 6, 6}, ChartWindow{n - k, 6}, left};
    step.restOffset = 336;
    return step;
}

int newerIndex(int period, const QVariantList& middlePage, const QVariantList& weightSeries)
{
    if (middlePage.isEmpty() || weightSeries.isEmpty())
        return -1;
    const QString seriesFirst = dateOf(weightSeries.first());
    switch (period) {
    case 0: {
        const QDate pageFirst = ChartDateWindows::dateFromString(dateOf(middlePage.first()));
        const QDate newest = ChartDateWindows::dateFromString(seriesFirst);
        return pageFirst.isValid() && newest.isValid() ? int(pageFirst.daysTo(newest)) : -1;
    }
    case 1:
        return ChartDateWindows::getIndexWithSecondViewLastDate(dateOf(middlePage.last()), seriesFirst);
    case 2:
        return ChartDateWindows::getIndexWithQuarterSecondViewFirstDate(dateOf(middlePage.first()), seriesFirst);
    case 3:
        return ChartDateWindows::getIndexWithYearSecondViewFirstDate(dateOf(middlePage.first()), seriesFirst);
    default:
        return -1;
    }
}

int olderCount(int period, const QVariantList& middlePage, const QVariantList& weightSeries)
{
    if (middlePage.isEmpty() || weightSeries.isEmpty())
        return 0;
    const QString seriesLast = dateOf(weightSeries.last());
    switch (period) {
    case 0: {
        const QDate oldest = ChartDateWindows::dateFromString(seriesLast);
        const QDate pageLast = ChartDateWindows::dateFromString(dateOf(middlePage.last()));
        return oldest.isValid() && pageLast.isValid() ? int(oldest.daysTo(pageLast)) : 0;
    }
    case 1:
        return ChartDateWindows::getCountWithSecondViewFirstDate(dateOf(middlePage.first()), seriesLast);
    case 2:
        return ChartDateWindows::getIndexWithQuarterSecondViewLastDate(dateOf(middlePage.last()), seriesLast);
    case 3:
        return ChartDateWindows::getIndexWithYearSecondViewLastDate(dateOf(middlePage.last()), seriesLast);
    default:
        return 0;
    }
}

int newestMeasuredIndex(const QVariantList& page)
{
    for (int i = 0; i < page.size(); ++i) {
        if (NumberText::floatValue(page.at(i).toMap().value(QStringLiteral("value"))) > 0.1f)
            return i;
    }
    return -1;
}

} // namespace ChartPaging
