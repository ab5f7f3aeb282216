// The weighing state's values at each step of the screen's life and the chart-check guard.
#include "measure/ChartCheckGuard.h"
#include "measure/WeighingState.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <thread>

TEST(WeighingStateTest, LoadAndAppearanceSetTheirValues)
{
    WeighingState state;
    state._scale_type = QStringLiteral("5");
    state._scale_ble_name = QStringLiteral("Quenvar-KM74");
    state._scale_mode = QStringLiteral("02");
    state._newbabyWeight = -1;
    state._babyWeight = 12.5;
    WeighingState::lastFetchedServerID() = QStringLiteral("88");

    state.resetOnLoad();
    EXPECT_EQ(state._scale_type, QStringLiteral("0"));
    EXPECT_TRUE(state._scale_ble_name.isEmpty());
    EXPECT_EQ(state._scale_mode, QStringLiteral("00"));
    EXPECT_EQ(state._newbabyWeight, 0);
    EXPECT_EQ(WeighingState::lastFetchedServerID(), QStringLiteral("0"));
    EXPECT_EQ(state._babyWeight, 12.5) << "only an appearance clears the held step";

    UserDefaults::standard().setObject(QStringLiteral("88"), QStringLiteral("HaveGetTheLastMeasurement"));
    state.resetOnAppearance(true, false);
    EXPECT_EQ(state._user_mode, QStringLiteral("3"));
    EXPECT_EQ(state._babyWeight, 0);
    EXPECT_EQ(WeighingState::lastFetchedServerID(), QStringLiteral("88"));

    UserDefaults::standard().removeObjectForKey(QStringLiteral("HaveGetTheLastMeasurement"));
    state.resetOnAppearance(true, true);
    EXPECT_EQ(state._user_mode, QStringLiteral("0")) << "a visitor is never weighed in baby mode";
    EXPECT_EQ(WeighingState::lastFetchedServerID(), QStringLiteral("0"));
}

TEST(WeighingStateTest, GoingOutOfViewStopsAndDropsBothModeTimers)
{
    WeighingState state;
    state._babyTimer = std::make_unique<QTimer>();
    state._babyTimer->start(400);
    state._normalTimer = std::make_unique<QTimer>();
    state.stopModeTimers();
    EXPECT_FALSE(state._babyTimer);
    EXPECT_FALSE(state._normalTimer);
}

// A check that ends on another thread than the one that took the guard must free it for the
// next check, also after the screen that made the guard is gone.
TEST(WeighingStateTest, GuardOutlivesTheScreenAndIsFreedByAnyThread)
{
    std::shared_ptr<ChartCheckGuard> guard;
    {
        WeighingState state;
        guard = state.chartCheckGuard();
        EXPECT_EQ(guard, state.chartCheckGuard()) << "made once per screen";
        std::thread([guard] { guard->acquire(); }).join();
    }
    EXPECT_FALSE(guard->isFree()) << "the screen leaves a running check its guard";
    guard->release();
    EXPECT_TRUE(guard->tryAcquire());
    guard->release();
}
