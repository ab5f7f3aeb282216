#include "charts/DrawChartSingleton.h"

#include "platform/foundation/NumberText.h"

#include <cmath>
#include <limits>

DrawChartSingleton* DrawChartSingleton::sharedDrawChartSingleton()
{
    static DrawChartSingleton* model = new DrawChartSingleton;
    return model;
}

void DrawChartSingleton::set(Indicator indicator, Period period, const QVariantList& points)
{
    m_series[int(indicator)][int(period)] = points;
}

const QVariantList& DrawChartSingleton::series(Indicator indicator, Period period) const
{
    return m_series[int(indicator)][int(period)];
}

double DrawChartSingleton::maximum(Indicator indicator, Period period) const
{
    return m_max[int(indicator)][int(period)];
}

double DrawChartSingleton::minimum(Indicator indicator, Period period) const
{
    return m_min[int(indicator)][int(period)];
}

void DrawChartSingleton::findExtremes(Indicator indicator)
{
    for (int p = 0; p < kPeriods; ++p) {
        double high = -std::numeric_limits<double>::infinity();
        double low = std::numeric_limits<double>::infinity();
        for (const QVariant& point : m_series[int(indicator)][p]) {
            const double value = NumberText::doubleValue(point.toMap().value(QStringLiteral("value")));
            if (std::fabs(value) < 0.1)
                continue;
            high = std::max(high, value);
            low = std::min(low, value);
        }
        const bool any = low <= high;
        m_max[int(indicator)][p] = any ? high : 0;
        m_min[int(indicator)][p] = any ? low : 0;
    }
}
