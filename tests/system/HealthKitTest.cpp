#include "system/HealthKitExplainViewController.h"

#include "app/AppDelegate.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/Window.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/DownloadTestHelpers.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

using DownloadTestHelpers::waitUntil;

struct Answer {
    bool called = false;
    std::optional<HealthQuantitySample> sample;
    QString error;
};

Answer ask(HealthStore& store, HealthQuantityType type, const std::optional<HealthStore::DateWindow>& predicate = std::nullopt)
{
    Answer answer;
    HealthStoreQuenvarExtensions::quenvar_mostRecentQuantitySampleOfType(
        &store, type, predicate, [&](const std::optional<HealthQuantitySample>& sample, const QString& error) {
            answer.called = true;
            answer.sample = sample;
            answer.error = error;
        });
    waitUntil([&] { return answer.called; });
    return answer;
}

void save(HealthStore& store, const HealthQuantitySample& sample)
{
    bool done = false;
    store.requestAuthorizationToShareTypes({sample.type}, {}, [](bool, const QString&) {});
    store.saveObject(sample, [&](bool, const QString&) { done = true; });
    waitUntil([&] { return done; });
}

TEST(NewestSampleQueryTest, AnswersOnceWithTheNewestOrNothing)
{
    HealthStore store;
    const Answer none = ask(store, HealthQuantityType::BasalEnergyBurned);
    EXPECT_TRUE(none.called);
    EXPECT_FALSE(none.sample);
    EXPECT_TRUE(none.error.isEmpty());

    const QDateTime day(QDate(2026, 4, 1), QTime(8, 0));
    save(store, HealthQuantitySample::make(HealthQuantityType::BasalEnergyBurned, 1400, "kcal", day, day));
    save(store, HealthQuantitySample::make(HealthQuantityType::BasalEnergyBurned, 1500, "kcal", day.addDays(1), day.addDays(1)));
    // The predicate is not applied: a window around the older one still gives the newest.
    const Answer newest = ask(store, HealthQuantityType::BasalEnergyBurned, HealthStore::DateWindow{day.addSecs(-60), day.addSecs(60)});
    ASSERT_TRUE(newest.sample);
    EXPECT_EQ(newest.sample->value, 1500);

    // A null completion is simply not called.
    HealthStoreQuenvarExtensions::quenvar_mostRecentQuantitySampleOfType(&store, HealthQuantityType::BasalEnergyBurned,
                                                                         std::nullopt, nullptr);
    TestUi::settle();
}

TEST(HealthKitPageTest, ShowsTheExplanationOnBothScreens)
{
    AppDelegate::sharedAppDelegate()->setNavigationTheme();
    for (int height : {568, 480}) {
        ScreenProfile::setHeight(height);
        Window window;
        window.resize(320, height);
        auto* stack = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
        window.setRootViewController(stack);
        window.show();
        auto* page = new HealthKitExplainViewController;
        stack->pushViewController(page, false);
        TestUi::settle();
        EXPECT_EQ(page->title(), "HealthKit 设置说明");
        EXPECT_EQ(page->scrollView()->contentSize(), QSize(320, 850));
        // The scrolling area is the page, so the picture's foot can be scrolled into view.
        EXPECT_EQ(page->scrollView()->geometry(), page->rect()) << height;
        EXPECT_EQ(page->height(), height - 64);
        TestUi::saveScreenshot(&window, QStringLiteral("healthkit_%1").arg(height));
    }
    ScreenProfile::setHeight(568);
}

} // namespace
