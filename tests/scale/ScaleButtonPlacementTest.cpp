#include "scale/BindDeviceViewController.h"
#include "scale/ScaleButtonPlacement.h"

#include <QList>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QPointF kCentre(160, 284);

// Hands out the given numbers in turn, then repeats the last; counts the draws.
struct ScriptedRandom {
    QList<quint32> numbers;
    int draws = 0;

    ScaleButtonPlacement::RandomSource source()
    {
        return [this] { return numbers.value(std::min<int>(draws++, int(numbers.size()) - 1)); };
    }
};

double distanceFromCentre(const QPointF& p)
{
    return std::hypot(p.x() - kCentre.x(), p.y() - kCentre.y());
}

TEST(ScaleButtonPlacementTest, RadiusComesFromTheSignalStrength)
{
    const QList<QPair<double, double>> cases{{-50, 95}, {-100, 134}, {-140, 134}, {0, 56}, {-25, 75.5}, {50, 95}};
    for (const auto& [rssi, radius] : cases)
        EXPECT_DOUBLE_EQ(BindDeviceViewController::radiusForDistance(rssi), radius) << rssi;
}

TEST(ScaleButtonPlacementTest, SpotsLieOnTheCircleInTheirQuarter)
{
    ScriptedRandom random{{30, 94, 200}};
    ScaleButtonPlacement placement(kCentre, random.source());

    // The random number is the spot's height above or below the middle.
    const QPointF odd = placement.place(71, 95);
    EXPECT_EQ(odd.y(), 284 + 30) << "odd tags below and right of the middle";
    EXPECT_GT(odd.x(), 160);
    const QPointF even = placement.place(70, 134);
    EXPECT_EQ(even.y(), 284 - 94) << "even tags above and left";
    EXPECT_LT(even.x(), 160);
    const QPointF wrapped = placement.place(72, 56);
    EXPECT_EQ(wrapped.y(), 284 - 200 % 56) << "the number is taken modulo the radius";
    for (const auto& [spot, radius] : {std::pair{odd, 95.0}, {even, 134.0}, {wrapped, 56.0}})
        EXPECT_NEAR(distanceFromCentre(spot), radius, 0.001);
    EXPECT_EQ(random.draws, 3);
    EXPECT_EQ(placement.placedCentres(), QList<QPointF>({odd, even, wrapped}));
}

TEST(ScaleButtonPlacementTest, ATooNearSpotIsDrawnAgainAtMostElevenTimesInARow)
{
    // Every draw gives the same spot, so every later button is too near the first.
    ScriptedRandom random{{10}};
    ScaleButtonPlacement placement(kCentre, random.source());
    const QPointF first = placement.place(70, 100);
    ASSERT_EQ(random.draws, 1);

    const QPointF second = placement.place(72, 100);
    EXPECT_EQ(random.draws, 1 + 12) << "eleven redraws, then the twelfth spot is taken wherever it falls";
    EXPECT_EQ(second, first);
    EXPECT_EQ(placement.rotateCount(), 0) << "the counter starts again after giving up";
    EXPECT_EQ(placement.placedCentres().size(), 2);
}

TEST(ScaleButtonPlacementTest, TheRetryCounterIsSharedByAllButtons)
{
    // Second button: three spots too near the first, then a free one.
    ScriptedRandom random{{0, 0, 0, 0, 90, 0}};
    ScaleButtonPlacement placement(kCentre, random.source());
    placement.place(70, 100);
    const QPointF second = placement.place(72, 100);
    EXPECT_EQ(random.draws, 5);
    EXPECT_GE(std::abs(second.x() - (160 - 100)), ScaleButtonPlacement::minimumGap);
    EXPECT_EQ(placement.rotateCount(), 3) << "a free spot keeps the count";

    // The third button starts from there: redraws while the count is 3 to 10, then gives up.
    random.numbers = {0};
    random.draws = 0;
    placement.place(74, 100);
    EXPECT_EQ(random.draws, 9);
    EXPECT_EQ(placement.rotateCount(), 0);
}

TEST(ScaleButtonPlacementTest, OnlyTheHorizontalDistanceDecides)
{
    // The second spot lies 50 points above the first but only 3.5 to its right: too near.
    ScriptedRandom random{{60, 110, 0}};
    ScaleButtonPlacement placement(kCentre, random.source());
    EXPECT_EQ(placement.place(70, 100), QPointF(80, 224));
    const QPointF second = placement.place(72, 134);
    EXPECT_EQ(random.draws, 3);
    EXPECT_EQ(second, QPointF(26, 284));
}

} // namespace
