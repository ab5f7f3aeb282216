#include "platform/foundation/Clock.h"
#include "platform/kit/Transition.h"
#include "plans/HealthRotaryProtocol.h"
#include "plans/HealthRotaryWheel.h"

#include "support/Finger.h"
#include "support/Ui.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

class HeardMeals : public HealthRotaryProtocol
{
public:
    void wheelDidChangeValue(const QString& name) override { heard.append(name); }
    QStringList heard;
};

double degreesOf(float radians)
{
    return double(radians) * 180 / MealWheelSectors::pi;
}

// How far apart two directions are, in degrees: -180 and 180 are one.
double apart(double degrees, double otherDegrees)
{
    const double difference = std::fmod(std::fabs(degrees - otherDegrees), 360.0);
    return std::min(difference, 360 - difference);
}

class MealWheelTest : public ::testing::Test
{
protected:
    // A 200-point wheel on a shown page, made at that time of day.
    HealthRotaryWheel* makeWheel(QTime time, int sections = 6)
    {
        Clock::setFixed(QDateTime(QDate(2026, 12, 14), time));
        page = std::make_unique<QWidget>();
        page->resize(320, 400);
        wheel = new HealthRotaryWheel(QRect(60, 50, 200, 200), &meals, sections, page.get());
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        return wheel;
    }
    // A point `radius` from the centre in a direction (degrees, clockwise from the right).
    static QPoint at(double degrees, double radius = 80)
    {
        const double radians = degrees * MealWheelSectors::pi / 180;
        return QPoint(int(std::lround(100 + radius * std::cos(radians))), int(std::lround(100 + radius * std::sin(radians))));
    }

    HeardMeals meals;
    std::unique_ptr<QWidget> page;
    HealthRotaryWheel* wheel = nullptr;
};

TEST_F(MealWheelTest, MadeAtAnHourItTurnsToThatMealAndSaysSo)
{
    struct Case
    {
        QTime time;
        double turn;
        const char* meal;
    };
    const Case cases[] = {{QTime(7, 30), 0, "早餐"}, {QTime(23, 15), 0, "早餐"}, {QTime(13, 0), 180, "下午茶"}, {QTime(20, 0), 60, "夜宵"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meal);
        meals.heard.clear();
        makeWheel(c.time);
        EXPECT_EQ(meals.heard, QStringList{QString::fromUtf8(c.meal)});
        EXPECT_NEAR(std::fabs(degreesOf(wheel->rotationAngle())), c.turn, 1e-3);
    }
}

TEST_F(MealWheelTest, DragsSnapToTheSectorUnderThePointer)
{
    struct Case
    {
        double endDirection;  // where the finger lifts, the drag having started at the top (-90)
        double snapsTo;
        const char* meal;
    };
    // Ends 170 degrees clockwise of the start, 170 anticlockwise, and 40 towards 上午茶.
    const Case cases[] = {{80, 180, "下午茶"}, {100, -180, "下午茶"}, {-130, -60, "上午茶"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endDirection);
        makeWheel(QTime(7, 30));
        meals.heard.clear();
        Finger::press(wheel, at(-90));
        Finger::moveTo(wheel, at(-45));
        Finger::moveTo(wheel, at(c.endDirection));
        Finger::release(wheel, at(c.endDirection));
        EXPECT_EQ(meals.heard, QStringList{QString::fromUtf8(c.meal)});
        EXPECT_LT(apart(degreesOf(wheel->rotationAngle()), c.snapsTo), 0.5) << degreesOf(wheel->rotationAngle());
    }
}

TEST_F(MealWheelTest, ATapBringsThePointTouchedUnderThePointer)
{
    makeWheel(QTime(7, 30));
    meals.heard.clear();
    // 10 degrees clockwise past the middle of 上午茶: the wheel turns to -70, then glides to -60.
    Finger::tapAt(wheel, at(-20));
    EXPECT_EQ(meals.heard, QStringList{QStringLiteral("上午茶")});
    EXPECT_NEAR(degreesOf(wheel->rotationAngle()), -60, 0.5);
    EXPECT_EQ(wheel->currentValue(), 1);

    // A drag that comes back within 10 points of its start is a tap too: the point touched, now
    // 70 degrees clockwise of the pointer, comes under it (-130 degrees: 午餐).
    meals.heard.clear();
    Finger::press(wheel, at(-20));
    Finger::moveTo(wheel, at(60));
    Finger::moveTo(wheel, at(-20) + QPoint(6, -6));
    Finger::release(wheel, at(-20) + QPoint(6, -6));
    EXPECT_EQ(meals.heard, QStringList{QStringLiteral("午餐")});
    EXPECT_NEAR(degreesOf(wheel->rotationAngle()), -120, 0.5);
}

TEST_F(MealWheelTest, ATapOnABoundaryKeepsTheEarlierMeal)
{
    makeWheel(QTime(7, 30));
    meals.heard.clear();
    // Level with the centre on the right: the wheel turns to exactly -90, between 上午茶 and 午餐.
    Finger::tapAt(wheel, QPoint(180, 100));
    EXPECT_EQ(meals.heard, QStringList{QStringLiteral("早餐")});
    EXPECT_EQ(wheel->currentValue(), 0);
    EXPECT_NEAR(degreesOf(wheel->rotationAngle()), -90, 1e-3);
}

TEST_F(MealWheelTest, FiveSectorsMeetAtTheBottom)
{
    makeWheel(QTime(7, 30), 5);
    ASSERT_EQ(wheel->cloves().size(), 5);
    meals.heard.clear();
    // Turned back 100 degrees: sector 1 (-108 to -36) snaps to -72.
    Finger::press(wheel, at(-90));
    Finger::moveTo(wheel, at(-140));
    Finger::release(wheel, at(-190));
    EXPECT_EQ(meals.heard, QStringList{QStringLiteral("上午茶")});
    EXPECT_NEAR(degreesOf(wheel->rotationAngle()), -72, 0.5);
}

TEST_F(MealWheelTest, TheSnapGlidesAndANewTouchStartsWhereItHeads)
{
    const bool animated = Transition::animationsEnabled();
    Transition::setAnimationsEnabled(true);
    makeWheel(QTime(7, 30));
    meals.heard.clear();
    Finger::tapAt(wheel, at(-20));
    // Told at once, as the wheel starts to glide from -70 towards -60; a touch that comes before
    // the glide ends (or after) starts from -60.
    EXPECT_EQ(meals.heard, QStringList{QStringLiteral("上午茶")});
    Finger::press(wheel, at(90));
    EXPECT_FALSE(wheel->isSnapping());
    EXPECT_NEAR(degreesOf(wheel->rotationAngle()), -60, 1e-3);
    Finger::moveTo(wheel, at(60));
    Finger::release(wheel, at(30));
    // Dragged back 60 degrees from there: 午餐.
    EXPECT_EQ(meals.heard.last(), QStringLiteral("午餐"));
    Transition::setAnimationsEnabled(animated);
}

} // namespace
