#include "PlanChartGeometry.h"

#include "platform/foundation/NumberText.h"

#include <cmath>

namespace PlanChartGeometry {

double slotX(int slot)
{
    return 10 + 15.0 * slot;
}

QList<Point> points(const PlanChartSeries& series, double max, double min, double height)
{
    QList<Point> drawn;
    if (!(max > min))
        return drawn;
    for (int slot = 0; slot < series.size(); ++slot) {
        const double value = series.at(slot).number();
        if (value >= 0.1)
            drawn.append({slot, QPointF(slotX(slot), height * (max - value) / (max - min))});
    }
    return drawn;
}

int slotAt(double x, int slotCount)
{
    for (int slot = 0; slot < slotCount - 1; ++slot) {
        if (std::fabs(x - slotX(slot)) < 1)
            return slot;
    }
    return std::max(0, slotCount - 1);
}

QString dayOfMonth(const PlanChartPoint& point)
{
    return NumberText::integer(NumberText::intValue(point.date.mid(8)));
}

} // namespace PlanChartGeometry
