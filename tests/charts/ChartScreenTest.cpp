// The trend chart screen driven as a user: opened over a cached or downloaded series, paged with
// flicks, points tapped, periods switched, and left while it still waits for the server.
#include "ChartPointsFixture.h"

#include "app/AppDelegate.h"
#include "charts/ChartPagingStrip.h"
#include "charts/ChartViewController.h"
#include "charts/DrawLinkView.h"
#include "charts/DrawPointChartView.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SegmentedControl.h"
#include "platform/kit/Window.h"
#include "store/ChartSeriesCache.h"
#include "store/ChartSeriesMaintenance.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/Localizable.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Indicator = DrawChartSingleton::Indicator;
namespace U = QuenvarUserDefault;

const QDate kToday(2026, 6, 15);

// `days` daily points up to today: weight 60 + i/10 (i days back), BMI 20 + i/10, fat 18 + i/10.
void cacheWeekSeries(int days)
{
    QStringList weights, bmis, fats;
    for (int i = 0; i < days; ++i) {
        const QString d = kToday.addDays(-i).toString("yyyy-MM-dd");
        weights.append(d + "=" + QString::number(60 + i / 10.0, 'f', 1));
        bmis.append(d + "=" + QString::number(20 + i / 10.0, 'f', 1));
        fats.append(d + "=" + QString::number(18 + i / 10.0, 'f', 1));
    }
    U::saveArrayToLocForSaveDoenload("WeightDataDownloadWeek", ChartPointsFixture::series(weights));
    U::saveArrayToLocForSaveDoenload("BMIDataDownloadWeek", ChartPointsFixture::series(bmis));
    U::saveArrayToLocForSaveDoenload("FatDataDownloadWeek", ChartPointsFixture::series(fats));
}

QString label(QWidget* screen, const QString& name)
{
    return TestUi::text(TestUi::findWidget(screen, name));
}

class ChartScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Clock::setFixed(QDateTime(kToday, QTime(9, 0)));
        QuenvarDB().createDataBase();
        U::SaveCurrentUser(QVariantMap{{"id", "1"}, {"serverID", "5"}, {"usertype", "0"}});
        U::SaveCurrentUserInfo(QVariantMap{{"id", "1"}, {"serverID", "5"}, {"usertype", "0"}});
        DrawChartSingleton::sharedDrawChartSingleton()->reset();
        AppDelegate::sharedAppDelegate()->setChartViewFirstPointDic({});
        AppDelegate::sharedAppDelegate()->setGloablTextColor(QColor(8, 152, 255));
    }
    void TearDown() override
    {
        window.reset();
        TestUi::settle();
        ScreenProfile::setHeight(568);
        Reachability::shared()->setForced(true);
        Clock::reset();
    }

    void markDownloaded() { UserDefaults::standard().setBool(true, "Default_HaveAllMeasurement5"); }

    ChartViewController* open(int height = 568)
    {
        ScreenProfile::setHeight(height);
        window = std::make_unique<Window>();
        auto* analysis = new QuenvarBaseViewController;
        navigation = new QuenvarBaseUINavigationController(analysis);
        window->setRootViewController(navigation);
        window->show();
        TestUi::settle();
        screen = new ChartViewController;
        navigation->pushViewController(screen, false);
        TestUi::settle();
        return screen;
    }

    // The first dates of the three weight pages, right to left.
    QStringList weightWindows() const
    {
        QStringList out;
        for (auto position : {ChartViewController::First, ChartViewController::Second, ChartViewController::Third}) {
            DrawPointChartView* page = screen->page(Indicator::Weight, position);
            out.append(page ? page->dataSource().first().toMap().value("date").toString() + "+"
                                  + QString::number(page->dataSource().size())
                            : QString("-"));
        }
        return out;
    }

    static QString day(int back, int count) { return kToday.addDays(-back).toString("yyyy-MM-dd") + "+" + QString::number(count); }

    // A quick flick on the weight strip, towards older (finger right) or newer data.
    void flick(bool older)
    {
        ChartPagingStrip* strip = screen->strip(Indicator::Weight);
        // Between the point buttons' rows, so the strip takes the press.
        const QPoint from(older ? 60 : 270, 120);
        const QPoint to(older ? 270 : 60, 120);
        TestUi::drag(strip, from, to, 6, 4);
        ASSERT_TRUE(QTest::qWaitFor([strip] { return !strip->isSettling(); }, 20000));
        TestUi::settle();
    }

    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseUINavigationController> navigation;
    QPointer<ChartViewController> screen;
};

TEST_F(ChartScreenTest, CachedWeekOpensOnTheNewestWindowWithTheNewestPointShownOnAllThreePanels)
{
    cacheWeekSeries(40);
    markDownloaded();
    open();

    ASSERT_NE(screen->segmentedControl(), nullptr);
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(UserDefaults::standard().stringForKey("chartViewChoiceKey"), "0");
    EXPECT_EQ(screen->waitingOverlay(), nullptr) << "the cache needs no waiting";
    EXPECT_EQ(weightWindows(), QStringList({day(0, 6), day(6, 6), day(12, 6)}));
    EXPECT_EQ(screen->strip(Indicator::Weight)->contentOffsetX(), 672);
    EXPECT_EQ(screen->strip(Indicator::BMI)->contentOffsetX(), 672);
    ASSERT_NE(screen->linkView(Indicator::Weight), nullptr);
    EXPECT_EQ(screen->linkView(Indicator::Weight)->width(), 952);

    // The newest weight point was handed over and selected when the page was laid out.
    EXPECT_EQ(label(screen, "weightValueLabel"), "60.0kg");
    EXPECT_EQ(label(screen, "weightDateLabel"), "2026-06-15");
    EXPECT_EQ(label(screen, "BMIValueLabel"), "20.0");
    EXPECT_EQ(label(screen, "fatRateValueLabel"), "18.0%");
    EXPECT_EQ(label(screen, "fatRateDateLabel"), "2026-06-15");
    EXPECT_TRUE(AppDelegate::sharedAppDelegate()->chartViewFirstPointDic().isEmpty());
    EXPECT_EQ(label(screen, "weightLeftUpLabel"), "2026年06月");
    EXPECT_EQ(label(screen, "weightMaxLabel"), "65.9");
}

TEST_F(ChartScreenTest, TappingAPointSelectsTheSameDayOnTheOtherPanels)
{
    cacheWeekSeries(40);
    markDownloaded();
    open();
    DrawPointChartView* weight = screen->page(Indicator::Weight, ChartViewController::First);
    ASSERT_EQ(weight->pointButtons().size(), 6);
    // Slot 3: three days back.
    Button* slot3 = weight->pointButtons().at(3);
    ASSERT_TRUE(TestUi::tap(slot3));
    EXPECT_TRUE(slot3->isSelectedState());
    EXPECT_FALSE(weight->pointButtons().at(0)->isSelectedState()) << "the former selection is dropped";
    EXPECT_EQ(label(screen, "weightValueLabel"), "60.3kg");
    EXPECT_EQ(label(screen, "weightDateLabel"), "2026-06-12");
    EXPECT_EQ(label(screen, "BMIValueLabel"), "20.3");
    EXPECT_EQ(label(screen, "BMIDateLabel"), "2026-06-12");
    EXPECT_EQ(label(screen, "fatRateValueLabel"), "18.3%");
    DrawPointChartView* bmi = screen->page(Indicator::BMI, ChartViewController::First);
    EXPECT_EQ(bmi->currentButton(), bmi->pointButtons().at(3));
}

TEST_F(ChartScreenTest, ASwipeThatStartsOnAPointPagesInsteadOfSelectingIt)
{
    cacheWeekSeries(40);
    markDownloaded();
    open();
    Button* slot3 = screen->page(Indicator::Weight, ChartViewController::First)->pointButtons().at(3);
    ChartPagingStrip* strip = screen->strip(Indicator::Weight);
    // In the strip's points: the point moves away under the finger as the page follows it.
    const QPoint start = slot3->mapTo(strip, slot3->rect().center());
    ASSERT_EQ(strip->childAt(start), slot3) << "the finger lands on the point";
    Finger::drag(strip, start, start + QPoint(150, 0), 6, 5);
    ASSERT_TRUE(QTest::qWaitFor([strip] { return !strip->isSettling(); }, 20000));
    TestUi::settle();
    EXPECT_EQ(strip->contentOffsetX(), 336) << "the swipe turned to the older page";
    EXPECT_FALSE(slot3->isSelectedState()) << "the point it started on was not chosen";
    EXPECT_EQ(label(screen, "weightDateLabel"), day(6, 0).left(10)) << "the older page's newest point is shown";
}

TEST_F(ChartScreenTest, AFingerRestingOnAPointChoosesItBeforeLifting)
{
    cacheWeekSeries(40);
    markDownloaded();
    open();
    Button* slot3 = screen->page(Indicator::Weight, ChartViewController::First)->pointButtons().at(3);
    ChartPagingStrip* strip = screen->strip(Indicator::Weight);
    const QPoint at = slot3->mapTo(strip, slot3->rect().center());

    // Held without a move: the point is chosen while the finger still rests on it.
    Finger::press(strip, at);
    const bool chosenWhileHeld = QTest::qWaitFor([&] { return slot3->isSelectedState(); }, 20000);
    Finger::release(strip, at);
    EXPECT_TRUE(chosenWhileHeld);
    EXPECT_EQ(label(screen, "weightDateLabel"), "2026-06-12");

    // A finger that trembles within a few points for a moment counts as resting too.
    Button* slot1 = screen->page(Indicator::Weight, ChartViewController::First)->pointButtons().at(1);
    const QPoint on1 = slot1->mapTo(strip, slot1->rect().center());
    Finger::press(strip, on1);
    Finger::moveTo(strip, on1 + QPoint(2, 1), 100);
    Finger::moveTo(strip, on1 + QPoint(1, 2), 100);
    EXPECT_TRUE(slot1->isSelectedState()) << "chosen as the finger's own events show it rested";
    Finger::release(strip, on1 + QPoint(1, 2));
    EXPECT_EQ(strip->contentOffsetX(), 672) << "no page moved";
}

TEST_F(ChartScreenTest, AShortDragHeldStillBeforeLiftingIsNoFlick)
{
    struct Case {
        const char* what;
        int restBeforeLifting;
        double restingOffset;
    };
    const Case cases[] = {
        {"lifted at once: a flick turns the page", 1, 336},
        {"held still, then lifted: back where it was", 300, 672},
    };
    cacheWeekSeries(40);
    markDownloaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        ChartPagingStrip* strip = screen->strip(Indicator::Weight);
        // Between the point buttons' rows, a tenth of a page to the right.
        Finger::press(strip, QPoint(150, 120));
        for (int x : {160, 170, 180, 184})
            Finger::moveTo(strip, QPoint(x, 120), 5);
        Finger::release(strip, QPoint(184, 120), c.restBeforeLifting);
        ASSERT_TRUE(QTest::qWaitFor([strip] { return !strip->isSettling(); }, 20000));
        TestUi::settle();
        EXPECT_EQ(strip->contentOffsetX(), c.restingOffset);
        EXPECT_EQ(screen->strip(Indicator::BMI)->contentOffsetX(), c.restingOffset) << "the other strips follow";
    }
}

TEST_F(ChartScreenTest, FlicksPageThroughFortyDaysAndBack)
{
    cacheWeekSeries(40);
    markDownloaded();
    open();

    flick(true);  // rests on the middle page
    EXPECT_EQ(screen->strip(Indicator::Weight)->contentOffsetX(), 336);
    EXPECT_EQ(screen->strip(Indicator::FatRate)->contentOffsetX(), 336)
        << "the other strips follow";
    EXPECT_EQ(label(screen, "weightDateLabel"), day(6, 0).left(10));

    flick(true);  // the left page: one window older, back on the middle page
    EXPECT_EQ(weightWindows(), QStringList({day(6, 6), day(12, 6), day(18, 6)}));
    EXPECT_EQ(screen->strip(Indicator::Weight)->contentOffsetX(), 336);
    TestUi::settle();
    EXPECT_EQ(label(screen, "weightDateLabel"), day(12, 0).left(10)) << "the middle page's newest point is selected";

    for (int i = 0; i < 3; ++i)
        flick(true);
    EXPECT_EQ(weightWindows(), QStringList({day(24, 6), day(30, 6), day(36, 4)}));
    flick(true);  // the oldest window is already on the left: no rebuild
    EXPECT_EQ(weightWindows(), QStringList({day(24, 6), day(30, 6), day(36, 4)}));
    EXPECT_EQ(screen->strip(Indicator::Weight)->contentOffsetX(), 0);

    flick(false);
    EXPECT_EQ(label(screen, "weightDateLabel"), day(30, 0).left(10));
    flick(false);
    EXPECT_EQ(weightWindows(), QStringList({day(18, 6), day(24, 6), day(30, 6)}));
}

TEST_F(ChartScreenTest, PeriodsAreRefusedUntilTheRebuildHasRunAndNeedEnoughMonths)
{
    cacheWeekSeries(40);
    markDownloaded();
    open();
    SegmentedControl* control = screen->segmentedControl();
    Finger::tapAt(control, control->segmentRect(1).center());
    ASSERT_NE(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(TestUi::shownAlert()->message(), Localizable::text("ChartViewController_wattingData"));
    EXPECT_EQ(control->selectedSegmentIndex(), 0);
    EXPECT_EQ(UserDefaults::standard().stringForKey("chartViewChoiceKey"), "0");
    TestUi::answerAlert(0);

    // The rebuild makes the month, season and year series; 40 days span two months only.
    auto rebuilt = U::getDataFromWeek();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rebuilt.isFinished(); }, 10000));
    TestUi::settle();
    Finger::tapAt(control, control->segmentRect(1).center());
    EXPECT_EQ(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
    EXPECT_EQ(UserDefaults::standard().stringForKey("chartViewChoiceKey"), "1");
    EXPECT_EQ(label(screen, "weightRightDownLabel"), "06月");

    Finger::tapAt(control, control->segmentRect(3).center());
    ASSERT_NE(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(TestUi::shownAlert()->message(), Localizable::text("ChartViewController_needMoreData"));
    EXPECT_EQ(control->selectedSegmentIndex(), 1) << "back on the stored period";
    TestUi::answerAlert(0);
}

TEST_F(ChartScreenTest, OnePageLayoutAfterThreePagesRestsAtTheStart)
{
    cacheWeekSeries(40);
    markDownloaded();
    open();
    ASSERT_EQ(screen->strip(Indicator::Weight)->contentOffsetX(), 672);
    DrawChartSingleton::sharedDrawChartSingleton()->setWeightWeekArray(ChartPointsFixture::days(kToday, 5, "61"));
    screen->addChartViewOn(Indicator::Weight);
    EXPECT_EQ(screen->strip(Indicator::Weight)->contentWidth(), 336);
    EXPECT_EQ(screen->strip(Indicator::Weight)->contentOffsetX(), 0) << "the single page stays in view";
    EXPECT_EQ(screen->strip(Indicator::Weight)->delegate(), nullptr);
    EXPECT_EQ(screen->linkView(Indicator::Weight), nullptr);
}

TEST_F(ChartScreenTest, FirstVisitDownloadsSavesTheCacheAndMarksTheUser)
{
    TestHttpServer server;
    AppSettings::set("api", server.apiBase());
    QVariantList measurements;
    for (int i = 0; i < 3; ++i)
        measurements.append(QVariantMap{
            {"measurement", QVariantMap{{"weight", 60.25 + i}, {"bmi", 21.04}, {"bodyfat", 18.0},
                                        {"local_updated_at", kToday.addDays(-i).toString("yyyy-MM-dd") + " 08:00:00"}}}});
    server.on("GET", "/api/v5/measurements.json",
              ScriptedReply::envelope(20000, QVariantMap{{"measurements", measurements}, {"data_nums", 3}}));
    open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen->segmentedControl() != nullptr; }, 5000)) << server.requests().size();
    TestUi::settle();
    EXPECT_EQ(server.lastRequest().field("user_id"), "5");
    EXPECT_TRUE(UserDefaults::standard().boolForKey("Default_HaveAllMeasurement5"));
    EXPECT_EQ(U::GetWeightDataDownloaded_week().first().toMap().value("value").toString(), "60.25");
    EXPECT_EQ(screen->waitingOverlay(), nullptr);
    EXPECT_EQ(label(screen, "weightValueLabel"), "60.25kg");
}

TEST_F(ChartScreenTest, AMeasurementDatedCenturiesAgoIsLeftOutOfTheDownloadedSeries)
{
    TestHttpServer server;
    AppSettings::set("api", server.apiBase());
    QVariantList measurements;
    for (const QString& when : {kToday.toString("yyyy-MM-dd") + " 08:00:00", QStringLiteral("1013-05-20 08:00:00"),
                                kToday.addDays(-1).toString("yyyy-MM-dd") + " 08:00:00"})
        measurements.append(QVariantMap{
            {"measurement", QVariantMap{{"weight", 60.5}, {"bmi", 21.0}, {"bodyfat", 18.0}, {"local_updated_at", when}}}});
    server.on("GET", "/api/v5/measurements.json",
              ScriptedReply::envelope(20000, QVariantMap{{"measurements", measurements}, {"data_nums", 3}}));
    open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen->segmentedControl() != nullptr; }, 5000));
    TestUi::settle();
    // Filled from year 1013, the week series would hold 370,000 days; it holds the two it can.
    EXPECT_EQ(U::GetWeightDataDownloaded_week().size(), 2);
    EXPECT_EQ(U::GetFatDataDownloaded_week().size(), 2);
    EXPECT_LE(U::GetWeightDataDownloaded_year().size(), 1);
    EXPECT_EQ(label(screen, "weightValueLabel"), "60.5kg");
}

TEST_F(ChartScreenTest, ACountThatDisagreesDropsTheCacheAndOffersARetryThatAsksAgain)
{
    TestHttpServer server;
    AppSettings::set("api", server.apiBase());
    server.on("GET", "/api/v5/measurements.json",
              ScriptedReply::envelope(20000, QVariantMap{{"measurements", QVariantList{QVariantMap{{"measurement", QVariantMap{
                                                              {"weight", 60}, {"local_updated_at", "2026-06-15"}}}}}},
                                                          {"data_nums", 2}}));
    cacheWeekSeries(3);
    open();
    ASSERT_TRUE(QTest::qWaitFor([] { return TestUi::shownAlert() != nullptr; }, 5000));
    EXPECT_EQ(TestUi::shownAlert()->message(), Localizable::text("ChartViewController_missData"));
    EXPECT_TRUE(U::GetWeightDataDownloaded_week().isEmpty()) << "the cache is dropped";
    EXPECT_FALSE(UserDefaults::standard().boolForKey("Default_HaveAllMeasurement5"));
    EXPECT_EQ(screen->segmentedControl(), nullptr);
    TestUi::answerAlert(0);
    EXPECT_TRUE(server.waitForRequests(2));
}

// Every way of leaving: the back item, and the stack popped under the screen.
TEST_F(ChartScreenTest, LeavingWhileTheDownloadRunsRemovesTheOverlayAndCancelsTheRequest)
{
    for (bool byBackItem : {true, false}) {
        SCOPED_TRACE(byBackItem ? "back item" : "stack popped");
        TestHttpServer server;
        AppSettings::set("api", server.apiBase());
        server.on("GET", "/api/v5/measurements.json",
                  ScriptedReply::envelope(20000, QVariantMap{{"measurements", QVariantList()}}).after(300));
        open();
        ASSERT_TRUE(server.waitForRequests(1));
        ASSERT_NE(screen->waitingOverlay(), nullptr);
        QPointer<QWidget> overlay = screen->waitingOverlay();
        EXPECT_TRUE(screen->isDownloading());
        if (byBackItem)
            screen->back();
        else
            navigation->popViewController(false);
        TestUi::settle();
        EXPECT_TRUE(overlay.isNull() || !overlay->isVisible());
        QTest::qWait(400);
        TestUi::settle();
        EXPECT_EQ(TestUi::shownAlert(), nullptr) << "a cancelled request shows no retry alert";
        window.reset();
        TestUi::settle();
    }
}

TEST_F(ChartScreenTest, OfflineFirstVisitAlertsAndAddsNoSwitch)
{
    Reachability::shared()->setForced(false);
    open();
    ASSERT_NE(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(TestUi::shownAlert()->message(), Localizable::text("noNetWork"));
    EXPECT_EQ(screen->segmentedControl(), nullptr);
}

TEST_F(ChartScreenTest, BabyShowsTheWeightPanelOnly)
{
    U::SaveCurrentUserInfo(QVariantMap{{"id", "1"}, {"serverID", "5"}, {"usertype", "3"}});
    cacheWeekSeries(10);
    markDownloaded();
    open();
    EXPECT_TRUE(TestUi::findWidget(screen, "weightBackView")->isVisible());
    EXPECT_FALSE(TestUi::findWidget(screen, "BMIBackView")->isVisible());
    EXPECT_FALSE(TestUi::findWidget(screen, "fatRateBackView")->isVisible());
}

// Pictures of every period on both heights, over a year and a half of measurements with gaps.
TEST_F(ChartScreenTest, PicturesOfEveryPeriod)
{
    QStringList weights, bmis, fats;
    for (int i = 0; i < 540; ++i) {
        const QString d = kToday.addDays(-i).toString("yyyy-MM-dd");
        const bool measured = i % 3 != 1;
        const double w = 62 + 3 * std::sin(i / 25.0) + (i % 7) * 0.2;
        weights.append(d + "=" + (measured ? QString::number(w, 'f', 1) : QString("0")));
        bmis.append(d + "=" + (measured ? QString::number(w / 2.9, 'f', 1) : QString("0")));
        fats.append(d + "=" + (measured ? QString::number(w / 3.2, 'f', 1) : QString("0")));
    }
    U::saveArrayToLocForSaveDoenload("WeightDataDownloadWeek", ChartPointsFixture::series(weights));
    U::saveArrayToLocForSaveDoenload("BMIDataDownloadWeek", ChartPointsFixture::series(bmis));
    U::saveArrayToLocForSaveDoenload("FatDataDownloadWeek", ChartPointsFixture::series(fats));
    auto rebuilt = U::getDataFromWeek();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rebuilt.isFinished(); }, 10000));
    TestUi::settle();
    markDownloaded();
    for (int height : {568, 480}) {
        open(height);
        SegmentedControl* control = screen->segmentedControl();
        ASSERT_NE(control, nullptr);
        const char* names[] = {"week", "month", "season", "year"};
        for (int period = 0; period < 4; ++period) {
            if (period > 0)
                Finger::tapAt(control, control->segmentRect(period).center());
            TestUi::settle();
            EXPECT_EQ(TestUi::shownAlert(), nullptr);
            EXPECT_EQ(control->selectedSegmentIndex(), period);
            EXPECT_FALSE(label(screen, "weightValueLabel").isEmpty()) << names[period];
            TestUi::saveScreenshot(window.get(), QString("chart_%1_%2").arg(names[period]).arg(height));
        }
        window.reset();
        TestUi::settle();
    }
}

} // namespace
