#pragma once

#include "PlanStepRecord.h"

#include <QDate>
#include <QList>
#include <QString>

// One point of a report chart: a day and its value as text; the empty text and "0" (any value
// below 0.1) mark a day without data.
struct PlanChartPoint
{
    QString date;
    QString value;

    double number() const;
    bool hasData() const;  // a magnitude of 0.1 or more
    friend bool operator==(const PlanChartPoint& a, const PlanChartPoint& b)
    {
        return a.date == b.date && a.value == b.value;
    }
};
using PlanChartSeries = QList<PlanChartPoint>;

namespace PlanTrendSeries {

enum class Measure { Weight, BodyFat };

// A stage (phase 1 or 2): one point per day of the stage, the day's value or the empty text.
PlanChartSeries stage(const PlanStepRecords& records, int phaseType, const QDate& firstDay, Measure measure);
// The whole plan: at most one point per three-day window. `firstDayText` is the plan's start as
// given, the date of window 1's empty point.
PlanChartSeries wholePlan(const PlanStepRecords& records, const QString& firstDayText, Measure measure);

struct Bounds
{
    double max = 0;
    double min = 0;
    QString maxText;  // both empty when the chart has no data
    QString minText;
};
// Widened around the values by half their spread (5 when they are all alike), never below 0.
// `current` are the chart's bounds before, kept as the centre when no point has data.
Bounds bounds(const PlanChartSeries& series, double currentMax = 0, double currentMin = 0);

} // namespace PlanTrendSeries
