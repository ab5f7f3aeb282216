#include "charts/rules/DrawChartSingleton.h"

#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"

#include <cmath>

namespace {

float pointValue(const QVariant& point)
{
    return NumberText::floatValue(point.toMap().value(QStringLiteral("value")));
}

QString pointDate(const QVariant& point)
{
    const QVariant date = point.toMap().value(QStringLiteral("date"));
    return date.isValid() ? date.toString() : QString();
}

// A value above this is a measurement for the newest and oldest valid point.
constexpr float kValidAbove = 1.0f;

} // namespace

DrawChartSingleton* DrawChartSingleton::sharedDrawChartSingleton()
{
    static DrawChartSingleton* model = new DrawChartSingleton;
    return model;
}

int DrawChartSingleton::chosenPeriod()
{
    return NumberText::intValue(UserDefaults::standard().stringForKey(QStringLiteral("chartViewChoiceKey")));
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
    return m_bounds[int(indicator)][int(period)].max;
}

double DrawChartSingleton::minimum(Indicator indicator, Period period) const
{
    return m_bounds[int(indicator)][int(period)].min;
}

void DrawChartSingleton::fill(const IndicatorSeries& weight, const IndicatorSeries& bmi, const IndicatorSeries& fatRate)
{
    const IndicatorSeries* given[kIndicators] = {&weight, &bmi, &fatRate};
    for (int i = 0; i < kIndicators; ++i) {
        for (int p = 0; p < kPeriods; ++p)
            m_series[i][p] = (*given[i])[p];
        computeBounds(Indicator(i));
    }
}

void DrawChartSingleton::reset()
{
    *this = DrawChartSingleton();
}

const QVariantList* DrawChartSingleton::chosenSeries(Indicator indicator) const
{
    const int period = chosenPeriod();
    if (period < 0 || period >= kPeriods)
        return nullptr;
    return &m_series[int(indicator)][period];
}

double DrawChartSingleton::newestValid(Indicator indicator)
{
    const QVariantList* points = chosenSeries(indicator);
    if (!points)
        return 0.0;
    for (const QVariant& point : *points) {
        const float value = pointValue(point);
        if (value > kValidAbove) {
            m_newestDate[int(indicator)] = pointDate(point);
            return value;
        }
    }
    return 0.0;
}

double DrawChartSingleton::oldestValid(Indicator indicator)
{
    const QVariantList* points = chosenSeries(indicator);
    if (!points)
        return 0.0;
    for (qsizetype i = points->size() - 1; i >= 0; --i) {
        const float value = pointValue(points->at(i));
        if (value > kValidAbove) {
            m_oldestDate[int(indicator)] = pointDate(points->at(i));
            return value;
        }
    }
    return 0.0;
}

DrawChartSingleton::Bounds DrawChartSingleton::boundsOf(const QVariantList& series)
{
    bool any = false;
    double max = 0.0;
    double min = 0.0;
    for (const QVariant& point : series) {
        const float value = pointValue(point);
        if (std::fabs(value) < 0.1f)
            continue;  // no measurement
        if (!any) {
            max = min = value;
            any = true;
        } else if (value > max) {
            max = value;
        } else if (value < min) {
            min = value;
        }
    }
    // Without a value the scale would otherwise grow from whatever the last series left.
    if (!any)
        return Bounds{5.0, 0.0};
    double half = max - (max + min) / 2;
    if (std::fabs(half) < 0.1)
        half = 5.0;
    Bounds bounds{max + half, min - half};
    if (bounds.min < 0.0)
        bounds.min = 0.0;
    return bounds;
}

void DrawChartSingleton::computeBounds(Indicator indicator)
{
    for (int p = 0; p < kPeriods; ++p)
        m_bounds[int(indicator)][p] = boundsOf(m_series[int(indicator)][p]);
}
