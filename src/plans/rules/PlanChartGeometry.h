#pragma once

#include "PlanTrendSeries.h"

#include <QList>
#include <QPointF>

// Where a plan line chart puts its points: slot i at x 10 + 15 i, the value's height on a scale
// of the chart's own height from max (top) to min (bottom).
namespace PlanChartGeometry {

struct Point
{
    int slot = 0;
    QPointF centre;
};

// The points of the slots with data (0.1 or more), in slot order; none for an empty range.
QList<Point> points(const PlanChartSeries& series, double max, double min, double height);
double slotX(int slot);
// The slot of a point from its x: the first of all but the last slot within 1 point of it,
// else the last slot.
int slotAt(double x, int slotCount);
// The day of the month under an entry: its date from the ninth character on.
QString dayOfMonth(const PlanChartPoint& point);

} // namespace PlanChartGeometry
