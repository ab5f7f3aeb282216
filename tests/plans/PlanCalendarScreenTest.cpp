#include "PlanScreenFixture.h"

#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/LinkLabel.h"
#include "plans/FitnessMethodCalendarViewController.h"
#include "plans/PhaseAnalysisReportViewController.h"

#include "support/ScopedTimeZone.h"

#include <QLabel>

namespace {

QVariantMap stepRecord(int day, const QVariant& actualIntake, const QVariant& actualConsume = 300)
{
    return {{"position_of_day", day},          {"weight", 70.0 - day * 0.1},     {"bodyfat", 25.0 - day * 0.05},
            {"expect_intake_value", 1800},     {"expect_consume_value", 300},    {"actual_intake_value", actualIntake},
            {"actual_consume_value", actualConsume}};
}

QVariantMap dayReply(int measurementFlag)
{
    return {{"plan_start", QVariantMap{{"measurement_flag", measurementFlag}}},
            {"measurements", QVariantList{QVariantMap{{"weight", "70.2"}, {"data_id", 9}}}},
            {"current_weight", "69.8"},
            {"details_list", QVariantList{QVariantMap{{"measurement", QVariantMap{{"value", QVariantList{1800, 300}}}}}}},
            {"foods", QVariantList{}},
            {"weight", QVariantList{QVariantMap{{"weight", "69.8"}}}},
            {"food_sport_record_id", 31}};
}

class PlanCalendarScreenTest : public PlanScreenFixture
{
protected:
    FitnessMethodCalendarViewController* openCalendar(const QDate& firstDay, const QVariantList& records = {},
                                                      double intent = 0, int height = 568)
    {
        calendar = open<FitnessMethodCalendarViewController>(
            QStringLiteral("FitnessMethodCalendarViewController"),
            {{"planStartDateStr", firstDay.toString("yyyy-MM-dd")}, {"planArrayFromServer", records},
             {"currentPlanIntentWeight", intent}},
            height);
        return calendar;
    }
    Button* day(int number) const { return TestUi::find<Button>(calendar, QStringLiteral("planDay%1").arg(number)); }
    QString mark(int number) const
    {
        for (const char* name : {"doneMark", "notDoneMark"})
            if (TestUi::findWidget(day(number), QLatin1String(name)))
                return QLatin1String(name);
        return QString();
    }
    QWidget* area(const char* name) const { return TestUi::findWidget(calendar, QLatin1String(name)); }
    bool idle() { return QTest::qWaitFor([&] { return !calendar->isRequestInFlight(); }); }
    LinkLabel* descriptionLabel() const
    {
        return area("periodDescriptionView")->findChild<LinkLabel*>(QStringLiteral("descriptionText"));
    }
    QString descriptionText() const
    {
        const LinkLabel* label = descriptionLabel();
        return label ? label->text() : QString();
    }

    QPointer<FitnessMethodCalendarViewController> calendar;
};

TEST_F(PlanCalendarScreenTest, DayOneOnASundayFillsThreeRowsWithMarksOnPastDays)
{
    // Today, Monday 14 December, is day 9.
    const QVariantList records{stepRecord(1, 1900), stepRecord(2, QStringLiteral("1900.5")), stepRecord(3, 0, 0),
                               stepRecord(5, 2100, 550), stepRecord(5, 2500, 300), stepRecord(25, 1800)};
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        openCalendar(QDate(2026, 12, 6), records, 0, height);
        EXPECT_EQ(calendar->title(), QStringLiteral("2026-12-14"));
        EXPECT_EQ(day(1)->geometry(), QRect(0, 0, 45, 38)) << "Sunday's column";
        EXPECT_EQ(day(21)->parentWidget(), area("calendarButtonsBackView"));
        EXPECT_EQ(day(21)->geometry().topLeft(), QPoint(275, 78));
        EXPECT_EQ(area("signsBackView")->geometry().top(), 31 + 117 + 5);
        EXPECT_EQ(mark(1), QStringLiteral("doneMark")) << "100 over the plan";
        EXPECT_EQ(mark(2), QStringLiteral("notDoneMark")) << "100.5 over";
        EXPECT_EQ(mark(3), QStringLiteral("notDoneMark")) << "nothing recorded";
        EXPECT_EQ(mark(4), QStringLiteral("notDoneMark")) << "no record";
        EXPECT_EQ(mark(5), QStringLiteral("notDoneMark")) << "the later record of the day decides";
        EXPECT_EQ(mark(9), QString()) << "today";
        EXPECT_EQ(day(9)->borderWidth(), 1);
        EXPECT_EQ(mark(10), QString());
        EXPECT_EQ(descriptionText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("我们进入了第二个阶段"));
        EXPECT_EQ(TestUi::text(TestUi::findWidget(calendar, "quitOrCompletePlanButton")), QStringLiteral("退出计划"));
        EXPECT_EQ(TestUi::findWidget(calendar, "quitOrCompletePlanButton")->geometry().top(), height == 568 ? 464 : 376);
        TestUi::saveScreenshot(window.get(), height == 568 ? "plan_calendar_sunday" : "plan_calendar_sunday_480");
    }
}

TEST_F(PlanCalendarScreenTest, DayOneOnASaturdayNeedsAFourthRowAndAnOverPlanOffersANewOne)
{
    // Day 1 was Saturday 21 November: the plan is over, every day past, the goal judged.
    QVariantList records;
    for (int n = 1; n <= 21; ++n)
        records.append(stepRecord(n, n == 4 ? 2500 : 1800));
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        openCalendar(QDate(2026, 11, 21), records, 2.0, height);
        EXPECT_EQ(day(1)->geometry().topLeft(), QPoint(275, 0));
        EXPECT_EQ(day(2)->geometry().topLeft(), QPoint(0, 39));
        EXPECT_EQ(day(16)->parentWidget(), area("calendarArea"));
        EXPECT_EQ(day(16)->geometry().topLeft(), QPoint(0, 31 + 117));
        EXPECT_EQ(day(21)->geometry().left(), 229);
        EXPECT_EQ(area("signsBackView")->geometry().top(), 31 + 117 + 5 + 39);
        EXPECT_EQ(mark(4), QStringLiteral("notDoneMark"));
        EXPECT_EQ(mark(21), QStringLiteral("doneMark"));
        // 69.9 to 67.9: the planned 2 kg.
        EXPECT_TRUE(descriptionText().startsWith(QStringLiteral("    恭喜您，在您的努力下，我们终于完成了目标。")));
        EXPECT_EQ(TestUi::text(TestUi::findWidget(calendar, "quitOrCompletePlanButton")), QStringLiteral("启动新计划"));
        TestUi::saveScreenshot(window.get(), height == 568 ? "plan_calendar_over" : "plan_calendar_over_480");
    }
    openCalendar(QDate(2026, 12, 12), {}, 0, 568);
    EXPECT_EQ(day(3)->borderWidth(), 1) << "today is day 3";
    TestUi::saveScreenshot(window.get(), "plan_calendar_saturday");
    openCalendar(QDate(2026, 12, 12), {}, 0, 480);
    TestUi::saveScreenshot(window.get(), "plan_calendar_saturday_480");
}

TEST_F(PlanCalendarScreenTest, TheQuitButtonHoldsUpToTheLastDay)
{
    struct Case { int age; const char* title; };
    for (const Case& c : {Case{-1, "退出计划"}, Case{20, "退出计划"}, Case{21, "启动新计划"}}) {
        SCOPED_TRACE(c.age);
        openCalendar(QDate(2026, 12, 14).addDays(-c.age));
        EXPECT_EQ(TestUi::text(TestUi::findWidget(calendar, "quitOrCompletePlanButton")), QString::fromUtf8(c.title));
    }
    // The day before day 1: no past day, day 1 loads as tomorrow, day 2 is too far.
    EXPECT_TRUE(openCalendar(QDate(2026, 12, 15)));
    EXPECT_TRUE(descriptionText().startsWith(QStringLiteral("    21天变型记将会在您开启计划的次日开始执行")));
    EXPECT_EQ(mark(1), QString());
}

// The stage text wraps where Qt's line breaking allows: a closing mark ("，", "。", "！", "、")
// stays on the line of the character before it, and every line stands inside the white area.
TEST_F(PlanCalendarScreenTest, TheStageTextNeverStartsALineWithAClosingMarkAndShowsWhole)
{
    QVariantList reachedRecords;
    for (int n = 1; n <= 21; ++n)
        reachedRecords.append(stepRecord(n, 1800));
    struct Case { const char* what; int age; QVariantList records; double intent; };
    const Case cases[] = {
        {"before day 1", -1, {}, 0},
        {"first stage", 3, {}, 0},
        {"second stage", 9, {}, 0},
        {"last stage", 15, {}, 0},
        {"over, goal reached", 22, reachedRecords, 2.0},
        {"over, goal missed", 22, {}, 0},
    };
    const QString closing = QStringLiteral("，。！、");
    for (int height : {568, 480}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(height));
            openCalendar(QDate(2026, 12, 14).addDays(-c.age), c.records, c.intent, height);
            const LinkLabel* label = descriptionLabel();
            ASSERT_NE(label, nullptr);
            ASSERT_TRUE(label->isVisible());
            const QString text = label->text();
            ASSERT_FALSE(text.isEmpty());
            EXPECT_GE(label->lineCount(), 2);
            for (int i = 1; i < text.size(); ++i) {
                if (!closing.contains(text.at(i)))
                    continue;
                const QRectF mark = label->characterRect(i);
                const QRectF before = label->characterRect(i - 1);
                EXPECT_FALSE(mark.isNull()) << "drawn: " << i;
                EXPECT_EQ(mark.top(), before.top()) << qPrintable(text.mid(i - 2, 3)) << " breaks before the mark";
            }
            const QWidget* white = area("periodDescriptionView");
            const QRectF last = label->characterRect(int(text.size()) - 1);
            ASSERT_FALSE(last.isNull()) << "the text is cut";
            const QPointF lastBottom = label->mapTo(white, last.bottomRight().toPoint());
            EXPECT_LE(lastBottom.y(), white->height()) << "the last line inside the white area";
            EXPECT_LE(lastBottom.x(), 300 + 1);
        }
        openCalendar(QDate(2026, 12, 15), {}, 0, height);
        TestUi::saveScreenshot(window.get(), height == 568 ? "plan_calendar_before_day_one" : "plan_calendar_before_day_one_480");
    }
}

TEST_F(PlanCalendarScreenTest, TodayOpensTheEditorAndStoresTheDaysWeight)
{
    server.on("GET", planPath("plan_start.json"), ScriptedReply::envelope(20000, dayReply(1)));
    openCalendar(QDate(2026, 12, 6));
    TestUi::tap(day(9));
    ASSERT_TRUE(waitForTop(QStringLiteral("EditFitnessMethodViewController")));
    const RecordedRequest request = server.lastRequest();
    EXPECT_EQ(request.field("user_id"), QStringLiteral("77"));
    EXPECT_EQ(request.field("created_date"), QStringLiteral("2026-12-14"));
    EXPECT_EQ(request.field("current_date"), QStringLiteral("2026-12-14"));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("kDietAndSportsCurrentDayWeight")), QStringLiteral("69.800003"));
    EXPECT_EQ(topScreen()->property("daysValueID").toString(), QStringLiteral("31"));
    EXPECT_EQ(topScreen()->property("planDetailsArray").toList().size(), 1);

    // Back on the calendar it stays as drawn; tomorrow with a measurement opens the day view and
    // stores nothing.
    UserDefaults::standard().removeObjectForKey(QStringLiteral("kDietAndSportsCurrentDayWeight"));
    navigation->popViewController(false);
    ASSERT_TRUE(waitForTop(QStringLiteral("FitnessMethodCalendarViewController")));
    TestUi::tap(day(10));
    ASSERT_TRUE(waitForTop(QStringLiteral("ShowDataFitnessMethodViewController")));
    EXPECT_EQ(topScreen()->title(), QStringLiteral("2026-12-15"));
    EXPECT_TRUE(UserDefaults::standard().stringForKey(QStringLiteral("kDietAndSportsCurrentDayWeight")).isEmpty());
}

TEST_F(PlanCalendarScreenTest, DaysWithoutAMeasurementOpenTheChooserOrAreRefused)
{
    server.on("GET", planPath("plan_start.json"), ScriptedReply::envelope(20000, dayReply(0)));
    openCalendar(QDate(2026, 12, 6));
    TestUi::tap(day(11));
    EXPECT_EQ(TestUi::alertMessage(), QStringLiteral("只能查看到明天的计划安排！"));
    EXPECT_EQ(server.requests().size(), 0);
    TestUi::dismissAlerts();

    // Day 8 belongs to the running stage: it is loaded, and has nothing to show.
    TestUi::tap(day(8));
    ASSERT_TRUE(waitForAlert(QStringLiteral("该天未测量数据，无法查看计划")));
    ASSERT_TRUE(idle());
    TestUi::dismissAlerts();

    TestUi::tap(day(10));
    ASSERT_TRUE(waitForTop(QStringLiteral("FitnessMethodChooseDataViewController")));
    EXPECT_EQ(topScreen()->property("uploadDataStr").toString(), QStringLiteral("2026-12-15"));
    EXPECT_EQ(topScreen()->property("fromControllerType").toInt(), 2);
    EXPECT_EQ(topScreen()->property("measurementDataArray").toList().size(), 1);
}

TEST_F(PlanCalendarScreenTest, PastDaysOfAFinishedStageOpenItsReportOnce)
{
    server.on("GET", planPath("details_step.json"),
              ScriptedReply::envelope(20000, QVariantMap{{"details_step", QVariantList{stepRecord(1, 1800)}},
                                                         {"plan", "减脂塑形"},
                                                         {"profession", "白领"},
                                                         {"plan_start_date", "2026-12-06"},
                                                         {"intent_weight", "2.0"}})
                  .after(150));
    openCalendar(QDate(2026, 12, 6));
    TestUi::tap(day(2));
    // A second tap while the first waits is not answered.
    TestUi::tap(day(3));
    ASSERT_TRUE(waitForTop(QStringLiteral("PhaseAnalysisReportViewController")));
    ASSERT_TRUE(idle());
    EXPECT_EQ(requestsTo(planPath("details_step.json")), 1);
    EXPECT_EQ(stack().size(), 3);
    auto* report = qobject_cast<PhaseAnalysisReportViewController*>(topScreen());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->phaseType(), 1);
    EXPECT_EQ(report->planName(), QStringLiteral("减脂塑形"));
    EXPECT_DOUBLE_EQ(report->currentPlanIntentWeight(), 2.0);

    server.on("GET", planPath("details_step.json"), ScriptedReply::envelope(20000, QVariantMap{{"details_step", QVariantList{}}}));
    navigation->popViewController(false);
    ASSERT_TRUE(waitForTop(QStringLiteral("FitnessMethodCalendarViewController")));
    TestUi::tap(day(1));
    EXPECT_TRUE(waitForAlert(QStringLiteral("没有任何数据，无法查看报告！")));
}

TEST_F(PlanCalendarScreenTest, FailuresShowTheServersWordsOnlyWithoutLatinLetters)
{
    openCalendar(QDate(2026, 12, 6));
    server.on("GET", planPath("plan_start.json"), ScriptedReply::envelope(40002, QVariant(), QStringLiteral("计划维护中")));
    TestUi::tap(day(9));
    ASSERT_TRUE(waitForAlert(QStringLiteral("计划维护中")));
    ASSERT_TRUE(idle());
    TestUi::dismissAlerts();
    server.on("GET", planPath("plan_start.json"), ScriptedReply::envelope(40002, QVariant(), QStringLiteral("计划 error")));
    TestUi::tap(day(9));
    ASSERT_TRUE(waitForAlert(QStringLiteral("亲，网络不给力哦！")));
}

TEST_F(PlanCalendarScreenTest, HistoryNeedsPlansBehindItsCount)
{
    const QVariantMap pastPlan{{"plan", "增肌增重"}, {"profession", "学生"}, {"plan_start_date", "2026-10-01"},
                               {"intent_weight", "1.5"}, {"details_step", QVariantList{stepRecord(1, 1800)}}};
    struct Case { const char* name; QVariantMap reply; const char* alert; };
    const Case cases[] = {
        {"none", {{"num", 0}, {"plan_list", QVariantList{pastPlan}}}, "没有历史计划！"},
        {"a count without plans", {{"num", 2}, {"plan_list", QVariantList{}}}, "没有历史计划！"},
        {"two", {{"num", 2}, {"plan_list", QVariantList{pastPlan, pastPlan}}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("GET", planPath("user_plan_list.json"), ScriptedReply::envelope(20000, c.reply));
        openCalendar(QDate(2026, 12, 6));
        TestUi::tap(TestUi::findWidget(calendar, "historyPlanButton"));
        ASSERT_TRUE(idle());
        TestUi::settle();
        EXPECT_EQ(TestUi::alertMessage(), QString::fromUtf8(c.alert));
        TestUi::dismissAlerts();
    }
    ASSERT_TRUE(waitForTop(QStringLiteral("PhaseAnalysisReportViewController")));
    auto* report = qobject_cast<PhaseAnalysisReportViewController*>(topScreen());
    EXPECT_TRUE(report->isHistoryMode());
    EXPECT_EQ(report->historyPlanList().size(), 2);
    EXPECT_EQ(report->currentPlanStartDateStr(), QStringLiteral("2026-10-01"));
}

TEST_F(PlanCalendarScreenTest, FinishingIsSentOnceAndRetriedOnlyWhenRefused)
{
    int finishes = 0;
    int finishFlag = 0;
    server.on("PUT", planPath("user_plan_finish.json"), [&](const RecordedRequest&) {
        ++finishes;
        return ScriptedReply::envelope(20000, QVariantMap{{"finish_flag", finishFlag}});
    });
    server.on("GET", planPath("user_plan_start.json"),
              ScriptedReply::envelope(20000, QVariantMap{{"measurements", QVariantList{}}}));
    openCalendar(QDate(2026, 11, 21));
    QWidget* button = TestUi::findWidget(calendar, "quitOrCompletePlanButton");
    TestUi::tap(button);
    ASSERT_TRUE(waitForAlert(QStringLiteral("启动新计划失败，请重试！"))) << TestUi::alertMessage().toStdString() << " "
                                                                   << server.requests().size();
    ASSERT_TRUE(idle());
    TestUi::dismissAlerts();
    EXPECT_FALSE(calendar->startNewPlanSuccess());

    finishFlag = 1;
    TestUi::tap(button);
    ASSERT_TRUE(waitForAlert(QStringLiteral("您还没有已上传云端的数据，无法启动21天变型记！")));
    ASSERT_TRUE(idle());
    TestUi::dismissAlerts();
    EXPECT_EQ(finishes, 2);
    EXPECT_TRUE(calendar->startNewPlanSuccess());

    // Finished: a new press fetches the start data only, and while it waits nothing more is sent.
    server.on("GET", planPath("user_plan_start.json"),
              ScriptedReply::envelope(20000, QVariantMap{{"measurements", QVariantList{QVariantMap{{"weight", 70}}}},
                                                         {"plan", QVariantList{}},
                                                         {"profession", QVariantList{}}})
                  .after(150));
    TestUi::tap(button);
    TestUi::tap(button);
    ASSERT_TRUE(waitForTop(QStringLiteral("FitnessMethodStartViewController")));
    ASSERT_TRUE(idle());
    EXPECT_EQ(finishes, 2);
    EXPECT_EQ(requestsTo(planPath("user_plan_start.json")), 2);
    EXPECT_EQ(stack().size(), 3);
}

TEST_F(PlanCalendarScreenTest, AConfirmedFinishKeepsTheGuardUntilTheStartData)
{
    server.on("PUT", planPath("user_plan_finish.json"), ScriptedReply::envelope(20000, QVariantMap{{"finish_flag", 1}}));
    server.on("GET", planPath("user_plan_start.json"),
              ScriptedReply::envelope(20000, QVariantMap{{"measurements", QVariantList{QVariantMap{{"weight", 70}}}}}).after(300));
    openCalendar(QDate(2026, 11, 21));
    QWidget* button = TestUi::findWidget(calendar, "quitOrCompletePlanButton");
    TestUi::tap(button);
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_TRUE(calendar->isRequestInFlight());
    TestUi::tap(button);
    ASSERT_TRUE(waitForTop(QStringLiteral("FitnessMethodStartViewController")));
    ASSERT_TRUE(idle());
    EXPECT_EQ(requestsTo(planPath("user_plan_start.json")), 1);
    EXPECT_EQ(stack().size(), 3);
}

TEST_F(PlanCalendarScreenTest, QuittingAsksFirstAndReturnsToTheRoot)
{
    int cancelFlag = 0;
    server.on("PUT", planPath("user_plan_cancel.json"),
              [&](const RecordedRequest&) { return ScriptedReply::envelope(20000, QVariantMap{{"cancel_flag", cancelFlag}}); });
    openCalendar(QDate(2026, 12, 6));
    QWidget* button = TestUi::findWidget(calendar, "quitOrCompletePlanButton");
    TestUi::tap(button);
    ASSERT_TRUE(TestUi::shownAlert());
    EXPECT_EQ(TestUi::shownAlert()->title(), QStringLiteral("退出计划"));
    TestUi::answerAlert(0);
    TestUi::settle();
    EXPECT_EQ(server.requests().size(), 0);

    TestUi::tap(button);
    TestUi::answerAlert(1);
    ASSERT_TRUE(waitForAlert(QStringLiteral("取消失败，请重试！")));
    ASSERT_TRUE(idle());
    TestUi::dismissAlerts();
    EXPECT_EQ(stack().size(), 2);

    cancelFlag = 1;
    TestUi::tap(button);
    TestUi::answerAlert(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack().size() == 1; }));
    EXPECT_EQ(requestsTo(planPath("user_plan_cancel.json")), 2);
    EXPECT_EQ(server.lastRequest().field("user_id"), QStringLiteral("77"));
}

TEST_F(PlanCalendarScreenTest, DaysAreCalendarDaysInBerlin)
{
    ScopedTimeZone berlin("Europe/Berlin");
    // Autumn: the day of the clock change is one of 21 different days.
    setToday(QDate(2024, 11, 5));
    server.on("GET", planPath("plan_start.json"), ScriptedReply::envelope(20000, dayReply(1)));
    openCalendar(QDate(2024, 10, 27));
    EXPECT_EQ(calendar->title(), QStringLiteral("2024-11-05"));
    EXPECT_EQ(day(10)->borderWidth(), 1);
    EXPECT_EQ(mark(9), QStringLiteral("notDoneMark"));
    TestUi::tap(day(10));
    ASSERT_TRUE(waitForTop(QStringLiteral("EditFitnessMethodViewController")));
    EXPECT_EQ(server.lastRequest().field("created_date"), QStringLiteral("2024-11-05"));

    // Spring: the 23-hour night still makes 1 April the plan's second day.
    setToday(QDate(2024, 4, 1));
    openCalendar(QDate(2024, 3, 31));
    EXPECT_EQ(mark(1), QStringLiteral("notDoneMark"));
    EXPECT_EQ(day(2)->borderWidth(), 1);
    EXPECT_EQ(descriptionText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("我们进入了第一个阶段"));
}

} // namespace
