#include "app/AppDelegate.h"
#include "platform/health/HealthStore.h"

#include "support/QtPrinters.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Samples asked to be saved just before the app quits are in the store once it has quit: the
// quit waits for the store's queue instead of leaving it to race the program's end.
TEST(QuitTest, SamplesAskedForBeforeTheQuitAreStored)
{
    HealthStore store;
    bool allowed = false;
    store.requestAuthorizationToShareTypes({HealthQuantityType::BodyMass}, {}, [&](bool ok, const QString&) { allowed = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return allowed; }, 2000));

    const int count = 20;
    const QDateTime start(QDate(2024, 3, 1), QTime(7, 0));
    for (int i = 0; i < count; ++i) {
        const QDateTime at = start.addSecs(60 * i);
        store.saveObject(HealthQuantitySample::make(HealthQuantityType::BodyMass, 60 + i / 100.0, "kg", at, at),
                         [](bool, const QString&) {});
    }
    // No event is handled from here on, as after the event loop has ended.
    AppDelegate::sharedAppDelegate()->applicationWillTerminate();

    EXPECT_EQ(store.samplesOfType(HealthQuantityType::BodyMass).size(), count);
}

} // namespace
