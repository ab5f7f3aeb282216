#include "PlanTrendSeries.h"

#include "platform/foundation/NumberText.h"

#include <cmath>

double PlanChartPoint::number() const
{
    return NumberText::floatValue(value);
}

bool PlanChartPoint::hasData() const
{
    return std::fabs(number()) >= 0.1;
}

namespace PlanTrendSeries {

namespace {

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
constexpr PlanDecimal kLeastData = PlanDecimal::fromMillionths(100000);

PlanDecimal valueOf(const PlanStepRecord& record, Measure measure)
{
    return measure == Measure::Weight ? record.weight : record.bodyfat;
}

QString dayText(const QDate& firstDay, int day)
{
    return firstDay.addDays(day - 1).toString(kDayFormat);
}

} // namespace

PlanChartSeries stage(const PlanStepRecords& records, int phaseType, const QDate& firstDay, Measure measure)
{
    const int firstStageDay = phaseType == 2 ? 8 : 1;
    PlanChartSeries series;
    for (int day = firstStageDay; day < firstStageDay + PlanStepRecord::kStageDays; ++day)
        series.append({dayText(firstDay, day), QString()});
    for (const PlanStepRecord& record : PlanSteps::forPhase(records, phaseType == 2 ? 2 : 1))
        series[record.position - firstStageDay].value = NumberText::oneDecimal(valueOf(record, measure).toDouble());
    return series;
}

PlanChartSeries wholePlan(const PlanStepRecords& records, const QString& firstDayText, Measure measure)
{
    const QDate firstDay = QDate::fromString(firstDayText, kDayFormat);
    PlanChartSeries series;
    for (int window = 0; window < 6; ++window) {
        const int from = 1 + 3 * window;
        const int to = from + 2;
        for (const PlanStepRecord& record : records) {
            if (record.position < from)
                continue;
            if (record.position > to) {
                series.append({window == 0 ? firstDayText : dayText(firstDay, from), QStringLiteral("0")});
                break;
            }
            if (valueOf(record, measure) > kLeastData) {
                series.append({dayText(firstDay, record.position), NumberText::oneDecimal(valueOf(record, measure).toDouble())});
                break;
            }
        }
    }
    // The last window takes its latest weighed day.
    for (auto record = records.crbegin(); record != records.crend(); ++record) {
        if (record->position > PlanStepRecord::kPlanDays)
            continue;
        if (record->position < 19) {
            series.append({dayText(firstDay, 19), QStringLiteral("0")});
            break;
        }
        if (valueOf(*record, measure) > kLeastData) {
            series.append({dayText(firstDay, record->position), NumberText::oneDecimal(valueOf(*record, measure).toDouble())});
            break;
        }
    }
    return series;
}

Bounds bounds(const PlanChartSeries& series, double currentMax, double currentMin)
{
    double max = currentMax;
    double min = currentMin;
    bool first = true;
    for (const PlanChartPoint& point : series) {
        if (!point.hasData())
            continue;
        const double value = point.number();
        if (first) {
            max = min = value;
            first = false;
        } else if (value > max) {
            max = value;
        } else if (value < min) {
            min = value;
        }
    }
    double pad = max - (max + min) / 2;
    if (std::fabs(pad) < 0.1)
        pad = 5;
    max += pad;
    min = std::max(0.0, min - pad);
    Bounds result{max, min, NumberText::oneDecimal(max), NumberText::oneDecimal(min)};
    if (result.maxText == QLatin1String("5.0") && result.minText == QLatin1String("0.0"))
        result.maxText = result.minText = QString();
    return result;
}

} // namespace PlanTrendSeries
