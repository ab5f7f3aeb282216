#pragma once

#include <QList>
#include <QPointF>
#include <QString>

// One sector of the meal wheel: the wheel angles (radians, clockwise positive) for which it
// stands under the pointer, and the angle the wheel snaps to for it. The sector across the
// bottom of the wheel wraps: its lower bound is positive, its upper bound negative.
struct HealthClove
{
    float minValue = 0;
    float maxValue = 0;
    float midValue = 0;
    int value = 0;

    bool wraps() const { return minValue > 0 && maxValue < 0; }
    // "%i | %f, %f, %f" of value, min, mid and max.
    QString description() const;
};

// The arithmetic of the meal wheel: its sectors, the meal of the hour, where a lift snaps.
namespace MealWheelSectors {

constexpr double twoPi = 6.283185307179586;
constexpr double pi = 3.141592653589793;

QList<HealthClove> build(int sections);
// 0 breakfast ... 5 supper for an hour 0 to 23.
int mealOfHour(int hour);
// "早餐" ... "夜宵"; empty for any other index.
QString cloveName(int index);
// The turn that puts the meal under the pointer as the wheel is made.
double initialTurn(int meal, int sections);

// The direction of a point from the centre, in single precision (straight up is -pi/2).
float direction(const QPointF& point, const QPointF& centre);
// A lift within 10 points of the touch-down in both directions.
bool isTap(const QPointF& down, const QPointF& up);
// The turn that brings the point touched first straight above the centre.
double tapTurn(float touchDownDirection);

struct Snap
{
    double correction = 0;  // the wheel turns back by this much
    int value = 0;          // the sector chosen; the earlier one on a boundary
};
// The sector under the pointer at wheel angle theta. An angle on a boundary matches none.
Snap snap(float theta, const QList<HealthClove>& cloves, int currentValue);

} // namespace MealWheelSectors
