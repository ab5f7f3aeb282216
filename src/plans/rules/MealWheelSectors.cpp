#include "plans/rules/MealWheelSectors.h"

#include "plans/rules/PlanDayKinds.h"
#include "platform/foundation/NumberText.h"

#include <cmath>

QString HealthClove::description() const
{
    return NumberText::format("%i | %f, %f, %f", value, double(minValue), double(midValue), double(maxValue));
}

namespace {

HealthClove makeClove(double middle, double width, int index)
{
    HealthClove clove;
    clove.midValue = float(middle);
    clove.minValue = float(middle - width / 2);
    clove.maxValue = float(middle + width / 2);
    clove.value = index;
    return clove;
}

QList<HealthClove> buildEven(int sections, double width)
{
    QList<HealthClove> cloves;
    double middle = 0;
    for (int i = 0; i < sections; ++i) {
        HealthClove clove = makeClove(middle, width, i);
        if (double(clove.maxValue) - width < -MealWheelSectors::pi) {
            middle = MealWheelSectors::pi;
            clove.midValue = float(MealWheelSectors::pi);
            clove.minValue = std::fabs(clove.maxValue);
        }
        middle -= width;
        cloves.append(clove);
    }
    return cloves;
}

QList<HealthClove> buildOdd(int sections, double width)
{
    QList<HealthClove> cloves;
    double middle = 0;
    for (int i = 0; i < sections; ++i) {
        const HealthClove clove = makeClove(middle, width, i);
        middle -= width;
        if (double(clove.minValue) < -MealWheelSectors::pi)
            middle = -middle - width;
        cloves.append(clove);
    }
    return cloves;
}

} // namespace

namespace MealWheelSectors {

QList<HealthClove> build(int sections)
{
    if (sections <= 0)
        return {};
    const double width = twoPi / sections;
    return sections % 2 ? buildOdd(sections, width) : buildEven(sections, width);
}

int mealOfHour(int hour)
{
    if (hour >= 6 && hour <= 8)
        return 0;
    if (hour >= 9 && hour <= 10)
        return 1;
    if (hour >= 11 && hour <= 12)
        return 2;
    if (hour >= 13 && hour <= 17)
        return 3;
    if (hour >= 18 && hour <= 19)
        return 4;
    if (hour >= 20 && hour <= 22)
        return 5;
    return 0;
}

QString cloveName(int index)
{
    // The six meals, the first kinds of the day.
    const PlanDayKind& kind = PlanDayKinds::byNumber(index + 1);
    if (index < 0 || kind.exercise)
        return QString();
    return kind.name;
}

double initialTurn(int meal, int sections)
{
    if (sections <= 0)
        return 0;
    // Six steps whatever the count: the picture has six meals.
    const int steps = meal == 0 ? 0 : 6 - meal;
    return twoPi / sections * steps;
}

float direction(const QPointF& point, const QPointF& centre)
{
    const float dy = float(point.y()) - float(centre.y());
    const float dx = float(point.x()) - float(centre.x());
    return std::atan2(dy, dx);
}

bool isTap(const QPointF& down, const QPointF& up)
{
    return std::fabs(up.x() - down.x()) < 10 && std::fabs(up.y() - down.y()) < 10;
}

double tapTurn(float touchDownDirection)
{
    return std::atan2(-50.0, 0.0) - double(touchDownDirection);
}

Snap snap(float theta, const QList<HealthClove>& cloves, int currentValue)
{
    Snap result{0, currentValue};
    const double angle = theta;
    for (const HealthClove& clove : cloves) {
        if (clove.wraps()) {
            if (angle < double(clove.maxValue) || angle > double(clove.minValue)) {
                result.correction = angle > 0 ? angle - pi : angle + pi;
                result.value = clove.value;
            }
        } else if (double(clove.minValue) < angle && angle < double(clove.maxValue)) {
            result.correction = angle - double(clove.midValue);
            result.value = clove.value;
        }
    }
    return result;
}

} // namespace MealWheelSectors
