#include "PlanScreenFixture.h"

#include "platform/kit/Button.h"
#include "platform/sdk/ShareClient.h"
#include "plans/FitnessMethodFatRateLineChartView.h"
#include "plans/FitnessMethodWeightLineChartView.h"
#include "plans/PhaseAnalysisReportViewController.h"
#include "ui/ShareButton.h"
#include "ui/ShareView.h"

#include <QLabel>

namespace {

QVariantMap step(int day, double weight, double bodyfat, int actualIntake, int actualConsume = 300)
{
    return {{"position_of_day", day},      {"weight", weight},                 {"bodyfat", bodyfat},
            {"expect_intake_value", 1800}, {"actual_intake_value", actualIntake}, {"expect_consume_value", 300},
            {"actual_consume_value", actualConsume}};
}

// A first week: six days on plan, one 300 over, a day without records.
QVariantList firstWeek()
{
    return {step(1, 70.0, 25.0, 1500), step(2, 69.8, 24.9, 1600), step(3, 69.5, 24.8, 2100),
            step(4, 69.4, 24.8, 1700), step(5, 69.2, 24.6, 1500), step(6, 69.0, 24.5, 1600, 350)};
}

QVariantList wholePlan(double lastWeight)
{
    QVariantList days;
    for (int day = 1; day <= 21; ++day)
        days.append(step(day, day == 21 ? lastWeight : 70.0 - day * 0.05, 25.0 - day * 0.1, day == 10 ? 2600 : 1650));
    return days;
}

QVariantMap pastPlan(const char* name, const char* start, double lastWeight, double intent)
{
    return {{"plan", QString::fromUtf8(name)}, {"profession", QStringLiteral("白领")}, {"plan_start_date", start},
            {"intent_weight", intent}, {"details_step", wholePlan(lastWeight)}};
}

class PhaseReportScreenTest : public PlanScreenFixture
{
protected:
    PhaseAnalysisReportViewController* openReport(const QVariantMap& properties, int height = 568)
    {
        report = open<PhaseAnalysisReportViewController>(QStringLiteral("PhaseAnalysisReportViewController"), properties, height);
        return report;
    }
    PhaseAnalysisReportViewController* openHistory(const QVariantList& plans, int height = 568)
    {
        const QVariantMap first = plans.value(0).toMap();
        return openReport({{"historyPlanList", plans}, {"planName", first.value("plan")},
                           {"professionName", first.value("profession")},
                           {"currentPlanStartDateStr", first.value("plan_start_date")},
                           {"currentPlanIntentWeight", first.value("intent_weight")}},
                          height);
    }
    // The title sits in the navigation bar, the rest on the report.
    QString text(const char* name) const
    {
        return TestUi::text(TestUi::findWidget(QLatin1String(name) == QLatin1String("reportTitle") ? static_cast<QWidget*>(window.get())
                                                                                                  : report.data(),
                                               QLatin1String(name)));
    }
    QWidget* widget(const char* name) const { return TestUi::findWidget(report, QLatin1String(name)); }

    QPointer<PhaseAnalysisReportViewController> report;
};

TEST_F(PhaseReportScreenTest, StageOneReviewsTheWeek)
{
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        openReport({{"phaseType", 1}, {"planName", "减脂塑形"}, {"professionName", "白领"},
                    {"currentPlanDetails", firstWeek() + QVariantList{step(8, 68.8, 24.4, 1800)}},
                    {"currentPlanStartDateStr", "2026-12-01"}, {"currentPlanIntentWeight", 2.0}},
                   height);
        EXPECT_EQ(text("reportTitle"), QStringLiteral("计划开始日期\n2026-12-01"));
        EXPECT_EQ(text("phaseExplainLabel"), QStringLiteral("第一阶段：坚持"));
        EXPECT_EQ(text("hasCompletedDayLabel"), QStringLiteral("5天")) << "day 3 300 over, day 8 not in the stage";
        EXPECT_EQ(widget("hasCompletedView")->width(), 255 * 5 / 7);
        // Six active days, under the plan in all: a good week.
        EXPECT_TRUE(text("theEndDescriptionLabel").startsWith(QStringLiteral("恭喜您！本周")));
        // The latest weighed day is selected on both charts.
        EXPECT_EQ(text("clickPointDateLabel"), QStringLiteral("2026-12-06"));
        EXPECT_EQ(text("clickPointWeightLabel"), QStringLiteral("69.0kg"));
        EXPECT_EQ(text("clickPointFatRateLabel"), QStringLiteral("24.5%"));
        EXPECT_EQ(report->weightChart()->series().size(), 7);
        EXPECT_EQ(report->weightChart()->pointButtons().size(), 6);
        EXPECT_EQ(text("calorieBarLabel0"), QStringLiteral("10800"));
        EXPECT_EQ(text("calorieBarLabel1"), QStringLiteral("10000"));
        EXPECT_EQ(widget("calorieBar0")->height(), 70);
        EXPECT_FALSE(widget("leftButton"));
        TestUi::saveScreenshot(window.get(), height == 568 ? "plan_report_stage1" : "plan_report_stage1_480");
    }
}

TEST_F(PhaseReportScreenTest, TheDayLabelSitsTwelvePointsLeftOfTheCompletedPartsEndOnTheHalfPointBar)
{
    // The bar starts at x 32.5: the label's x is 32.5 + 255 × c / 7 − 12, to the nearest point.
    const struct {
        int completed;
        int labelX;
    } cases[] = {{1, 57}, {2, 93}, {3, 130}, {4, 166}, {5, 203}, {6, 239}, {7, 276}};
    for (const auto& c : cases) {
        QVariantList days;
        for (int day = 1; day <= c.completed; ++day)
            days.append(step(day, 70.0 - day * 0.1, 25.0, 1500));
        openReport({{"phaseType", 1}, {"planName", "减脂塑形"}, {"professionName", "白领"}, {"currentPlanDetails", days},
                    {"currentPlanStartDateStr", "2026-12-01"}, {"currentPlanIntentWeight", 2.0}});
        QWidget* label = widget("hasCompletedDayLabel");
        ASSERT_TRUE(label) << c.completed;
        EXPECT_EQ(text("hasCompletedDayLabel"), QString::number(c.completed) + QStringLiteral("天"));
        EXPECT_EQ(label->parentWidget()->geometry(), QRect(c.labelX, widget("completeSituationTool")->y() - 2, 24, 24))
            << c.completed << " days";
    }
}

TEST_F(PhaseReportScreenTest, TappingAPointShowsItOnBothCharts)
{
    openReport({{"phaseType", 1}, {"currentPlanDetails", firstWeek()}, {"currentPlanStartDateStr", "2026-12-01"}});
    FitnessMethodWeightLineChartView* weights = report->weightChart();
    TestUi::tap(weights->pointButtons().at(1));
    EXPECT_EQ(text("clickPointDateLabel"), QStringLiteral("2026-12-02"));
    EXPECT_EQ(text("clickPointWeightLabel"), QStringLiteral("69.8kg"));
    EXPECT_EQ(text("clickPointFatRateLabel"), QStringLiteral("24.9%"));
    EXPECT_TRUE(weights->pointButtons().at(1)->isSelectedState());
    EXPECT_FALSE(weights->pointButtons().at(5)->isSelectedState());
    EXPECT_TRUE(report->fatRateChart()->pointButtons().at(1)->isSelectedState());

    TestUi::tap(report->fatRateChart()->pointButtons().at(3));
    EXPECT_EQ(text("clickPointFatRateLabel"), QStringLiteral("24.8%"));
    EXPECT_EQ(text("clickPointWeightLabel"), QStringLiteral("69.4kg"));
    EXPECT_EQ(weights->currentButton(), weights->pointButtons().at(3));
}

TEST_F(PhaseReportScreenTest, AStageWithoutRecordsShowsNothing)
{
    openReport({{"phaseType", 2}, {"currentPlanDetails", firstWeek()}, {"currentPlanStartDateStr", "2026-12-01"}});
    EXPECT_EQ(text("phaseExplainLabel"), QStringLiteral("第二阶段：持续"));
    EXPECT_EQ(text("hasCompletedDayLabel"), QStringLiteral("0天"));
    EXPECT_TRUE(report->weightChart()->pointButtons().isEmpty());
    EXPECT_EQ(text("weightMaxLabel"), QString());
    EXPECT_EQ(text("clickPointDateLabel"), QString());
    EXPECT_EQ(text("calorieBarLabel0"), QString());
    EXPECT_EQ(widget("calorieBar0")->height(), 0);
    EXPECT_TRUE(text("theEndDescriptionLabel").startsWith(QStringLiteral("您偷懒了吗？")));
}

TEST_F(PhaseReportScreenTest, TheWholePlanJudgesTheGoal)
{
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        openReport({{"phaseType", 3}, {"planName", "减脂塑形"}, {"professionName", "白领"},
                    {"currentPlanDetails", wholePlan(68.0)}, {"currentPlanStartDateStr", "2026-11-01"},
                    {"currentPlanIntentWeight", 1.95}},
                   height);
        EXPECT_EQ(text("phaseExplainLabel"), QStringLiteral("计划完成：目标达成"));
        EXPECT_EQ(text("hasCompletedDayLabel"), QStringLiteral("20天"));
        EXPECT_NEAR(widget("hasCompletedDayLabel")->parentWidget()->geometry().x(), 32.5 + 255.0 * 20 / 21 - 12 - 6, 1);
        EXPECT_EQ(report->weightChart()->series().size(), 7);
        EXPECT_EQ(text("clickPointDateLabel"), QStringLiteral("2026-11-21"));
        EXPECT_TRUE(text("theEndDescriptionLabel").startsWith(QStringLiteral("恭喜您，在您的努力与坚持下")));
        TestUi::saveScreenshot(window.get(), height == 568 ? "plan_report_whole" : "plan_report_whole_480");
    }
    openReport({{"phaseType", 3}, {"currentPlanDetails", wholePlan(68.1)}, {"currentPlanStartDateStr", "2026-11-01"},
                {"currentPlanIntentWeight", 1.95}});
    EXPECT_EQ(text("phaseExplainLabel"), QStringLiteral("计划完成：目标未达成"));
    openReport({{"phaseType", 3}, {"currentPlanDetails", QVariantList{}}, {"currentPlanStartDateStr", "2026-11-01"}});
    EXPECT_EQ(text("phaseExplainLabel"), QStringLiteral("计划完成：目标未达成"));
    EXPECT_EQ(text("hasCompletedDayLabel"), QStringLiteral("0天"));
}

TEST_F(PhaseReportScreenTest, HistoryPagesThroughPastPlans)
{
    const QVariantList plans{pastPlan("减脂塑形", "2026-09-01", 68.0, 1.0), pastPlan("增肌增重", "2026-06-01", 69.9, 3.0),
                             pastPlan("健康保持", "2026-03-01", 69.0, 0)};
    for (int height : {568, 480}) {
        openHistory(plans, height);
        TestUi::saveScreenshot(window.get(), height == 568 ? "plan_report_history" : "plan_report_history_480");
    }
    EXPECT_TRUE(widget("leftButton")->isVisible());
    EXPECT_FALSE(widget("rightButton")->isVisible());
    EXPECT_EQ(text("phaseExplainLabel"), QStringLiteral("计划完成：目标达成"));

    TestUi::tap(widget("leftButton"));
    TestUi::settle();
    EXPECT_EQ(report->currentIndexInHistoryPlan(), 1);
    EXPECT_EQ(text("planNameLabel"), QStringLiteral("增肌增重"));
    EXPECT_EQ(text("reportTitle"), QStringLiteral("计划开始日期\n2026-06-01"));
    EXPECT_EQ(text("phaseExplainLabel"), QStringLiteral("计划完成：目标未达成"));
    EXPECT_TRUE(text("theEndDescriptionLabel").startsWith(QStringLiteral("目标没有达到")));
    EXPECT_EQ(text("clickPointDateLabel"), QStringLiteral("2026-06-21"));
    EXPECT_TRUE(widget("leftButton")->isVisible());
    EXPECT_TRUE(widget("rightButton")->isVisible());

    ASSERT_TRUE(QTest::qWaitFor([&] { return TestUi::isTappable(widget("leftButton")); }));
    TestUi::tap(widget("leftButton"));
    TestUi::settle();
    EXPECT_EQ(text("planNameLabel"), QStringLiteral("健康保持"));
    EXPECT_FALSE(widget("leftButton")->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return TestUi::isTappable(widget("rightButton")); }));
    TestUi::tap(widget("rightButton"));
    TestUi::settle();
    EXPECT_EQ(text("planNameLabel"), QStringLiteral("增肌增重"));
    EXPECT_TRUE(widget("leftButton")->isVisible());
    EXPECT_TRUE(widget("rightButton")->isVisible());

    openHistory({plans.first()});
    EXPECT_FALSE(widget("leftButton")->isVisible());
    EXPECT_FALSE(widget("rightButton")->isVisible());
}

TEST_F(PhaseReportScreenTest, BackFromAPushReturnsToTheRootAndSharingSendsThePicture)
{
    openReport({{"phaseType", 1}, {"currentPlanDetails", firstWeek()}, {"currentPlanStartDateStr", "2026-12-01"}});
    report->shareTo(5);
    const QImage picture = report->cutScreenView();
    EXPECT_EQ(picture.deviceIndependentSize().toSize(), QSize(320, 568));
    EXPECT_TRUE(barButton(QStringLiteral("navigationBar_share"))->isVisible()) << "the bar buttons come back";
    EXPECT_TRUE(ShareClient::recordedShares().isEmpty()) << "no target 5";
    TestUi::tap(barButton(QStringLiteral("navigationBar_share")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->findChild<ShareView*>(); }));
    ShareView* panel = window->findChild<ShareView*>();
    ASSERT_EQ(panel->shareButtons().size(), 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return TestUi::isTappable(panel->shareButtons().at(1)); }));
    TestUi::tap(panel->shareButtons().at(1));
    ASSERT_TRUE(QTest::qWaitFor([] { return !ShareClient::recordedShares().isEmpty(); }));
    TestUi::dismissAlerts();
    const RecordedShare shared = ShareClient::recordedShares().first();
    EXPECT_EQ(shared.target, ShareTarget::Weibo);
    EXPECT_EQ(QImage(shared.imagePath).size() / QImage(shared.imagePath).devicePixelRatio(), QSize(320, 568));

    AppContext::setIsFrom21PushMessage(true);
    openReport({{"phaseType", 3}, {"currentPlanDetails", wholePlan(68)}, {"currentPlanStartDateStr", "2026-11-01"}});
    tapBack();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack().size() == 1; }));
    EXPECT_FALSE(AppContext::isFrom21PushMessage());

    openReport({{"phaseType", 3}, {"currentPlanDetails", wholePlan(68)}, {"currentPlanStartDateStr", "2026-11-01"}});
    tapBack();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack().size() == 1; }));
}

} // namespace
