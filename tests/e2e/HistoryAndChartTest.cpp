// The history and the trend charts against the dev server program: three weighings on three
// days, both screens opened from the analysis tab, one measurement deleted; the server, the
// phone's store and the chart agree afterwards.
#include "DevServerProcess.h"
#include "DevServerSignUp.h"

#include "account/SignedInAccountStore.h"
#include "api/QuenvarClient.h"
#include "app/AppDelegate.h"
#include "app/AppScreens.h"
#include "charts/ChartViewController.h"
#include "history/HistoryViewController.h"
#include "measure/HealthStoreWriter.h"
#include "measure/MeasurementSaving.h"
#include "measure/MeasurementUpload.h"
#include "measure/WeighingState.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/SegmentedControl.h"
#include "platform/kit/Window.h"
#include "reports/AnalysisViewController.h"
#include "store/ChartPeriodRebuild.h"
#include "store/ChartSeriesCache.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/HistoryCacheFiles.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/ClientCompletionRecorder.h"
#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QDate kLastDay(2026, 6, 15);

QString dayOf(const QDateTime& when)
{
    return when.date().toString("yyyy-MM-dd");
}

} // namespace

class HistoryAndChartTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        server = std::make_unique<DevServerProcess>(data.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        QuenvarDB().createDataBase();
        AppDelegate::sharedAppDelegate()->setGloablTextColor(QColor(8, 152, 255));
        AppScreens::installHistoryScreens();

        const QVariantMap user = signUpOnDevServer({{"user_name", "13800138066"}, {"password", "pw-5678"},
                                                    {"account_name", QStringLiteral("小明")}, {"birthday", "1990-05-06"},
                                                    {"height", "172"}, {"gender", "1"}, {"waistline", "80"},
                                                    {"hip", "90"}, {"avatar_have_flag", "0"}});
        ASSERT_FALSE(user.isEmpty());
        owner = SignedInAccountStore::store(user, {});
        serverId = QuenvarUserDefault::GetCurrentUser().value("serverID").toString();
        ASSERT_FALSE(serverId.isEmpty());
    }

    void TearDown() override
    {
        for (AlertView* alert : AlertView::shownAlerts())
            alert->dismiss();
        window.reset();
        TestUi::settle();
        Clock::reset();
    }

    // A weighing saved and uploaded as the measuring screen does it, at `when`.
    void weigh(const QDateTime& when, const QString& weight)
    {
        Clock::setFixed(when);
        bool answered = false;
        MeasurementUpload upload({nullptr, nullptr, [&] { answered = true; }});
        WeighingState state;
        state._scale_type = QStringLiteral("2");
        state._scale_mac = QStringLiteral("C8:FD:19:A1:B2:C3");
        HealthStoreWriter health(nullptr);
        MeasurementSaving saving(state, health, {nullptr, nullptr, nullptr, [&](const QVariantList& records) {
                                                     upload.PostMToServer(records);
                                                 }});
        const QVariantMap user = QuenvarUserDefault::GetCurrentUserInfo();
        ASSERT_TRUE(saving.savaMeasuremrnt({"480", "0", weight, "21.5", "18.1", "6", "55.2", "1500", "0", "40.2", "26"},
                                           std::nullopt, user, false));
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
    }

    AnalysisViewController* openAnalysisTab()
    {
        window = std::make_unique<Window>();
        auto* tab = new AnalysisViewController;
        navigation = new QuenvarBaseUINavigationController(tab);
        window->setRootViewController(navigation);
        window->show();
        TestUi::settle();
        return tab;
    }

    template <typename Screen>
    Screen* top() const
    {
        return qobject_cast<Screen*>(navigation->topViewController());
    }

    // The history opened from the tab, once it shows a measurement.
    HistoryViewController* openHistory(AnalysisViewController* tab)
    {
        EXPECT_TRUE(TestUi::tap(TestUi::findWidget(tab, "historyButton")));
        const bool shown = QTest::qWaitFor(
            [this] {
                auto* history = top<HistoryViewController>();
                return history && !TestUi::text(TestUi::findWidget(history, "weightTitle")).isEmpty();
            },
            10000);
        return shown ? top<HistoryViewController>() : nullptr;
    }

    // What the server holds for the person: every measurement's day and weight, in its order.
    QStringList serverMeasurements()
    {
        ClientCompletionRecorder all;
        QuenvarClient::sharedClient()->GetMeasurement({{"terminal_user_session_key", DBUser().getUserSession()}, {"local_updated_at", "0"}},
                                                      all.block());
        EXPECT_TRUE(all.wait());
        QStringList out;
        for (const QVariant& item : all.result().toMap().value("measurements").toList()) {
            const QVariantMap m = item.toMap().value("measurement").toMap();
            out << m.value("local_updated_at").toString().left(10) + "=" + m.value("weight").toString();
        }
        return out;
    }

    void checkPeriodsAfterARestart(bool killedBeforeThePeriodsWereWritten);

    QTemporaryDir data;
    std::unique_ptr<DevServerProcess> server;
    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseUINavigationController> navigation;
    QVariantMap owner;
    QString serverId;
};

TEST_F(HistoryAndChartTest, ThreeWeighingsOneDeletedAgreeOnTheServerThePhoneAndTheChart)
{
    const QDateTime first(kLastDay.addDays(-4), QTime(8, 0));
    const QDateTime second(kLastDay.addDays(-2), QTime(8, 10));
    const QDateTime third(kLastDay, QTime(7, 50));
    weigh(first, "63.4");
    weigh(second, "62.8");
    weigh(third, "62.1");
    ASSERT_EQ(serverMeasurements().size(), 3);

    // The charts first: their first visit downloads everything and marks the person.
    AnalysisViewController* tab = openAnalysisTab();
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(tab, "chartButton")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return top<ChartViewController>() && top<ChartViewController>()->segmentedControl(); },
                                10000));
    TestUi::settle();
    ChartViewController* chart = top<ChartViewController>();
    EXPECT_EQ(TestUi::text(TestUi::findWidget(chart, "weightValueLabel")), "62.1kg");
    EXPECT_EQ(TestUi::text(TestUi::findWidget(chart, "weightDateLabel")), dayOf(third));
    TestUi::saveScreenshot(window.get(), "e2e_chart_three_days");
    chart->back();
    TestUi::settle();

    // The history lists the three days and opens the newest.
    HistoryViewController* history = openHistory(tab);
    ASSERT_TRUE(history);
    EXPECT_EQ(history->listedDays(), QStringList({dayOf(third), dayOf(second), dayOf(first)}));
    EXPECT_EQ(server->log().count(QStringLiteral("get_history_dates")), 1) << "the tab's days are used, not asked again";
    EXPECT_EQ(TestUi::text(TestUi::findWidget(history, "weightTitle")), "62.1kg");
    TestUi::saveScreenshot(window.get(), "e2e_history_three_days");

    // The newest measurement goes.
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(history, "deleteButton")));
    ASSERT_TRUE(TestUi::answerAlert(1));
    ASSERT_TRUE(QTest::qWaitFor([history] { return history->listedDays().size() == 2; }, 10000));
    EXPECT_EQ(TestUi::text(TestUi::findWidget(history, "weightTitle")), "62.8kg");

    // The server, the phone's rows and the chart's point of that day agree.
    EXPECT_EQ(serverMeasurements(), QStringList({dayOf(second) + "=62.8", dayOf(first) + "=63.4"})) << "newest first";
    EXPECT_TRUE(DBData().findTheLastData(QuenvarUserDefault::GetCurrentUser().value("id").toString(), 1).value("weight").toString()
                == "62.8");
    const QVariantList week = QuenvarUserDefault::GetWeightDataDownloaded_week();
    ASSERT_FALSE(week.isEmpty());
    EXPECT_EQ(week.first().toMap().value("date").toString(), dayOf(third));
    EXPECT_EQ(week.first().toMap().value("value").toString(), "0") << "the deleted day's point is empty";
    EXPECT_EQ(week.value(2).toMap().value("value").toString(), "62.8");

    history->back();
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(tab, "chartButton")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return top<ChartViewController>() && top<ChartViewController>()->segmentedControl(); },
                                10000));
    TestUi::settle();
    EXPECT_EQ(TestUi::text(TestUi::findWidget(top<ChartViewController>(), "weightDateLabel")), dayOf(second))
        << "the chart's newest point is the newest measurement left";
}

TEST_F(HistoryAndChartTest, LeavingWhileTheServerDeletesStillDeletesOnThePhone)
{
    const QDateTime earlier(kLastDay.addDays(-1), QTime(8, 0));
    const QDateTime newest(kLastDay, QTime(7, 50));
    weigh(earlier, "63.4");
    weigh(newest, "62.1");

    AnalysisViewController* tab = openAnalysisTab();
    QPointer<HistoryViewController> history = openHistory(tab);
    ASSERT_TRUE(history);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(history, "deleteButton")));
    ASSERT_TRUE(TestUi::answerAlert(1));
    // Back at once, whether or not the answer is in.
    history->back();
    TestUi::settle();

    const QString ownerId = QuenvarUserDefault::GetCurrentUser().value("id").toString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return DBData().findTheLastData(ownerId, 1).value("weight").toString() == "63.4"; },
                                10000));
    EXPECT_EQ(serverMeasurements(), QStringList{dayOf(earlier) + "=63.4"});
    const QVariantMap cache = HistoryCacheFiles::days(HistoryCacheFiles::keyForUser(serverId));
    EXPECT_FALSE(cache.contains(dayOf(newest))) << "the history cache forgot the deleted day";
    EXPECT_TRUE(cache.contains(dayOf(earlier)));

    // Opened again from its cache, the history lists only the day left.
    HistoryViewController* again = openHistory(tab);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->listedDays(), QStringList{dayOf(earlier)});
    EXPECT_EQ(TestUi::text(TestUi::findWidget(again, "weightTitle")), "63.4kg");
}

TEST_F(HistoryAndChartTest, ADaysNewestWeighingStandsForTheDayInTheChartAndTheHistory)
{
    // Three weighings in one morning, the last the lightest.
    weigh(QDateTime(kLastDay, QTime(6, 30)), "65.3");
    weigh(QDateTime(kLastDay, QTime(7, 0)), "65.0");
    weigh(QDateTime(kLastDay, QTime(7, 40)), "64.8");
    // The chart's first visit builds its series from the server's whole list.
    AnalysisViewController* tab = openAnalysisTab();
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(tab, "chartButton")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return top<ChartViewController>() && top<ChartViewController>()->segmentedControl(); },
                                10000));
    TestUi::settle();
    EXPECT_EQ(TestUi::text(TestUi::findWidget(top<ChartViewController>(), "weightValueLabel")), "64.8kg");
    const QVariantList week = QuenvarUserDefault::GetWeightDataDownloaded_week();
    ASSERT_FALSE(week.isEmpty());
    EXPECT_EQ(week.first().toMap().value("value").toString(), "64.8");
    top<ChartViewController>()->back();
    TestUi::settle();

    // The history's day holds all three, the newest shown first.
    HistoryViewController* history = openHistory(tab);
    ASSERT_TRUE(history);
    EXPECT_EQ(history->listedDays(), QStringList({dayOf(QDateTime(kLastDay, QTime(7, 40)))}));
    EXPECT_EQ(TestUi::text(TestUi::findWidget(history, "weightTitle")), "64.8kg");
    for (int entry = 0; entry < 3; ++entry)
        EXPECT_NE(TestUi::findWidget(history, QStringLiteral("entry_%1").arg(entry)), nullptr) << entry;
}

// The newest weighing shows in every period of the chart, also after the app is quit and started
// again: the month does not keep the day before's weight. Periods a killed run left behind the
// week (written before its last weighing) are built again too.
void HistoryAndChartTest::checkPeriodsAfterARestart(bool killedBeforeThePeriodsWereWritten)
{
    // Weighings three weeks apart: the month has points of several buckets.
    weigh(QDateTime(kLastDay.addDays(-21), QTime(8, 0)), "62.3");
    weigh(QDateTime(kLastDay.addDays(-1), QTime(8, 0)), "61.7");
    auto openChart = [this](AnalysisViewController* tab) -> ChartViewController* {
        EXPECT_TRUE(TestUi::tap(TestUi::findWidget(tab, "chartButton")));
        const bool shown = QTest::qWaitFor(
            [this] { return top<ChartViewController>() && top<ChartViewController>()->segmentedControl(); }, 10000);
        TestUi::settle();
        return shown ? top<ChartViewController>() : nullptr;
    };
    // The month as the user sees it: the week's tab and then the month's tapped, the newest
    // point's value; "" while the month is refused.
    auto monthShows = [](ChartViewController* chart) {
        SegmentedControl* periods = chart->segmentedControl();
        Finger::tapAt(periods, periods->segmentRect(0).center());
        Finger::tapAt(periods, periods->segmentRect(1).center());
        TestUi::settle();
        if (TestUi::shownAlert()) {
            TestUi::answerAlert(0);
            return QString();
        }
        return TestUi::text(TestUi::findWidget(chart, "weightValueLabel"));
    };

    // The chart's first visit downloads the weighings and builds every period.
    AnalysisViewController* tab = openAnalysisTab();
    ChartViewController* chart = openChart(tab);
    ASSERT_TRUE(chart);
    ASSERT_TRUE(QTest::qWaitFor([&] { return monthShows(chart) == "61.7kg"; }, 10000));
    chart->back();
    TestUi::settle();
    window.reset();
    TestUi::settle();
    ChartPeriodRebuild::finishRunning();
    namespace U = QuenvarUserDefault;
    const QString files[] = {"WeightDataDownloadMonth", "WeightDataDownloadSeason", "WeightDataDownloadYear"};
    QVariantList before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = U::getArrayFromLocForDownload(files[i]);

    // The next day's weighing, then a quit (which waits for the chart's worker) and a new start
    // on the same home; or a kill that left the periods as they were before the weighing.
    weigh(QDateTime(kLastDay, QTime(8, 5)), "61.4");
    ChartPeriodRebuild::finishRunning();
    if (killedBeforeThePeriodsWereWritten) {
        for (int i = 0; i < 3; ++i)
            U::saveArrayToLocForSaveDoenload(files[i], before[i]);
    }
    AppHome::setPath(AppHome::path());

    tab = openAnalysisTab();
    chart = openChart(tab);
    ASSERT_TRUE(chart);
    EXPECT_EQ(TestUi::text(TestUi::findWidget(chart, "weightValueLabel")), "61.4kg") << "the week";
    EXPECT_TRUE(QTest::qWaitFor([&] { return monthShows(chart) == "61.4kg"; }, 10000)) << qPrintable(monthShows(chart));
    TestUi::saveScreenshot(window.get(), "e2e_chart_month_after_restart");
    for (const QString& file : files) {
        const QVariantList series = U::getArrayFromLocForDownload(file);
        ASSERT_FALSE(series.isEmpty()) << qPrintable(file);
        EXPECT_EQ(series.first().toMap().value("value").toString(), "61.4") << qPrintable(file);
        EXPECT_EQ(series.first().toMap().value("date").toString(), dayOf(QDateTime(kLastDay, QTime(8, 5))));
    }
}

TEST_F(HistoryAndChartTest, EveryPeriodShowsTheNewestWeighingAfterARestart)
{
    checkPeriodsAfterARestart(false);
}

TEST_F(HistoryAndChartTest, PeriodsAKilledRunLeftBehindTheWeekAreBuiltAgain)
{
    checkPeriodsAfterARestart(true);
}
