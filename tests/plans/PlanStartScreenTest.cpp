#include "PlanScreenFixture.h"

#include "platform/foundation/Reachability.h"
#include "platform/kit/ScrollView.h"
#include "plans/FitnessMethodChooseDataViewController.h"
#include "plans/FitnessMethodStartViewController.h"

#include <QLabel>

namespace {

QVariantList fivePlans()
{
    QVariantList plans;
    const char* intents[] = {"每周减0.2kg", "每周减0.4kg", "每周减0.6kg", "每周减0.8kg", "每周减1kg", "每周减2kg"};
    for (int i = 0; i < 6; ++i)
        plans.append(QVariantMap{{"id", i + 11}, {"intent", QString::fromUtf8(intents[i])}});
    return plans;
}

QVariantList fourProfessions()
{
    return {QVariantMap{{"id", 1}, {"name", "学生"}, {"description", "在校学习，作息规律"}},
            QVariantMap{{"id", 2}, {"name", "上班族"}, {"description", "久坐办公，活动较少"}},
            QVariantMap{{"id", 3}, {"name", "体力劳动者"}, {"description", "工作中走动多、出力多"}},
            QVariantMap{{"id", 4}, {"name", "其他"}, {"description", "自由职业或退休在家"}}};
}

QVariantMap measurement(const QVariant& weight, const QVariant& bodyfat, int dataId, const char* when)
{
    return {{"weight", weight}, {"bodyfat", bodyfat}, {"data_id", dataId}, {"user_id", 77}, {"local_updated_at", when}};
}

class PlanStartScreenTest : public PlanScreenFixture
{
protected:
    void TearDown() override
    {
        Reachability::shared()->setForced(true);
        PlanScreenFixture::TearDown();
    }

    FitnessMethodStartViewController* openStart(const QVariantList& plans = fivePlans(), int height = 568,
                                                const QVariantList& measurements = {measurement("60.50", "22.34", 41, "2026-12-13 07:10:00"),
                                                                                    measurement(60, 21.96, 42, "2026-12-12 07:20:00")})
    {
        page = open<FitnessMethodStartViewController>(
            QStringLiteral("FitnessMethodStartViewController"),
            {{"planArray", plans}, {"professionArray", fourProfessions()}, {"measurementDataArray", measurements}}, height);
        return page;
    }
    QWidget* named(const QString& name) const { return TestUi::findWidget(page, name); }
    bool tapNamed(const QString& name) { return TestUi::tap(named(name)); }
    QString caption(const char* row) const { return TestUi::text(named(QLatin1String(row) + QStringLiteral("Caption"))); }
    int contentHeight() const { return page->scrollView()->contentSize().height(); }
    // Picks a row of the chooser the start page pushed and confirms it.
    void chooseMeasurement(int row)
    {
        ASSERT_TRUE(waitForTop(QStringLiteral("FitnessMethodChooseDataViewController")));
        auto* chooser = qobject_cast<FitnessMethodChooseDataViewController*>(topScreen());
        ASSERT_TRUE(TestUi::tap(chooser->tableView()->cellForRow({0, row})));
        ASSERT_TRUE(TestUi::tap(TestUi::findWidget(chooser, "confirmButton")));
        ASSERT_TRUE(waitForTop(QStringLiteral("FitnessMethodStartViewController")));
    }

    QPointer<FitnessMethodStartViewController> page;
};

TEST_F(PlanStartScreenTest, StartChecksInOrderThenStartsThePlan)
{
    openStart();
    ASSERT_TRUE(tapNamed("startButton"));
    EXPECT_EQ(TestUi::alertMessage(), QStringLiteral("请选择方案！"));
    TestUi::dismissAlerts();

    ASSERT_TRUE(tapNamed("planRow"));
    EXPECT_TRUE(named("planList")->isVisible());
    EXPECT_EQ(page->findChildren<QWidget*>(QRegularExpression("^planChoice")).size(), 5) << "the first five of six";
    ASSERT_TRUE(tapNamed("planChoice2"));
    EXPECT_EQ(caption("planRow"), QStringLiteral("C、每周减0.6kg"));
    EXPECT_FALSE(named("planList")->isVisible());
    EXPECT_EQ(named("planDot")->geometry().center().y(), named("planChoice2")->geometry().center().y());
    EXPECT_EQ(named("professionRow")->y(), 240) << "back where it rests";
    ASSERT_TRUE(tapNamed("startButton"));
    EXPECT_EQ(TestUi::alertMessage(), QStringLiteral("请选择职业！"));
    TestUi::dismissAlerts();

    ASSERT_TRUE(tapNamed("professionRow"));
    ASSERT_TRUE(tapNamed("professionChoice1"));
    EXPECT_EQ(caption("professionRow"), QStringLiteral("上班族"));
    ASSERT_TRUE(tapNamed("startButton"));
    EXPECT_EQ(TestUi::alertMessage(), QStringLiteral("请选择一条测量数据作为您计划的基础数据！"));
    TestUi::dismissAlerts();
    EXPECT_TRUE(server.requests().isEmpty());

    ASSERT_TRUE(tapNamed("dataRow"));
    ASSERT_TRUE(waitForTop(QStringLiteral("FitnessMethodChooseDataViewController")));
    EXPECT_EQ(topScreen()->property("fromControllerType").toInt(), 3);
    EXPECT_EQ(topScreen()->property("uploadDataStr").toString(), QStringLiteral("2026-12-14"));
    // The choice is handed back offline: nothing is sent for it.
    Reachability::shared()->setForced(false);
    chooseMeasurement(0);
    Reachability::shared()->setForced(true);
    EXPECT_EQ(caption("dataRow"), QStringLiteral("体重60.5kg，脂肪22.3%"));
    EXPECT_EQ(stack().size(), 2);

    server.on("PUT", planPath("user_plan_create.json"),
              ScriptedReply::envelope(20000, QVariantMap{{"user_plan", QVariantMap{{"start_date", "2026-12-15"}}}}));
    ASSERT_TRUE(tapNamed("startButton"));
    ASSERT_TRUE(waitForTop(QStringLiteral("FitnessMethodCalendarViewController")));
    const RecordedRequest request = server.lastRequest();
    EXPECT_EQ(request.field("user_id"), QStringLiteral("77"));
    EXPECT_EQ(request.field("plan_id"), QStringLiteral("13"));
    EXPECT_EQ(request.field("profession_id"), QStringLiteral("2"));
    EXPECT_EQ(request.field("measurement_id"), QStringLiteral("41"));
    EXPECT_EQ(topScreen()->property("planStartDateStr").toString(), QStringLiteral("2026-12-15"));
}

TEST_F(PlanStartScreenTest, OpenListsLengthenThePageAndComingBackKeepsThem)
{
    openStart();
    EXPECT_EQ(contentHeight(), 486);
    ASSERT_TRUE(tapNamed("planRow"));
    EXPECT_EQ(contentHeight(), 706);
    EXPECT_EQ(named("professionRow")->y(), 460);
    ASSERT_TRUE(tapNamed("professionRow"));
    EXPECT_EQ(contentHeight(), 926);
    EXPECT_EQ(named("dataRow")->y(), 730);
    EXPECT_EQ(named("historyButton")->y(), 775);
    EXPECT_EQ(named("startButton")->y(), 810);
    ASSERT_TRUE(tapNamed("planRow"));
    EXPECT_EQ(contentHeight(), 706);
    EXPECT_EQ(named("dataRow")->y(), 510);

    // The chooser and back: no row is made twice, the open list stays open.
    page->scrollView()->setContentOffset(QPointF(0, named("dataRow")->y() - 100));
    TestUi::settle();
    ASSERT_TRUE(tapNamed("dataRow"));
    ASSERT_TRUE(waitForTop(QStringLiteral("FitnessMethodChooseDataViewController")));
    ASSERT_TRUE(tapBack());
    ASSERT_TRUE(waitForTop(QStringLiteral("FitnessMethodStartViewController")));
    EXPECT_TRUE(named("professionList")->isVisible());
    EXPECT_EQ(page->findChildren<QWidget*>(QRegularExpression("^professionChoice")).size(), 4);
    EXPECT_EQ(page->findChildren<QWidget*>(QStringLiteral("historyButton")).size(), 1);
}

TEST_F(PlanStartScreenTest, TheChoosersCaptionKeepsOneDecimalOfAWholeWeight)
{
    openStart();
    ASSERT_TRUE(tapNamed("dataRow"));
    chooseMeasurement(1);
    EXPECT_EQ(caption("dataRow"), QStringLiteral("体重60.0kg，脂肪22.0%"));
}

TEST_F(PlanStartScreenTest, AFailedStartAndAnEmptyHistoryLeaveThePage)
{
    openStart();
    ASSERT_TRUE(tapNamed("planRow"));
    ASSERT_TRUE(tapNamed("planChoice0"));
    ASSERT_TRUE(tapNamed("professionRow"));
    ASSERT_TRUE(tapNamed("professionChoice0"));
    ASSERT_TRUE(tapNamed("dataRow"));
    chooseMeasurement(0);

    server.on("PUT", planPath("user_plan_create.json"),
              ScriptedReply::envelope(20000, QVariantMap{{"user_plan", QVariantMap{}}}).after(200));
    ASSERT_TRUE(tapNamed("startButton"));
    // While the start is outstanding the history is not asked.
    ASSERT_TRUE(tapNamed("historyButton"));
    ASSERT_TRUE(waitForAlert(QStringLiteral("启动失败，请重试！")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page->isRequestInFlight(); }));
    EXPECT_EQ(requestsTo(planPath("user_plan_list.json")), 0);
    EXPECT_EQ(topScreen(), page.data());
    EXPECT_FALSE(TestUi::findWidget(page, "loadAnimationView") && TestUi::findWidget(page, "loadAnimationView")->isVisible());
    TestUi::dismissAlerts();

    // And the reverse: while the history is asked, a start is not sent.
    server.on("GET", planPath("user_plan_list.json"), ScriptedReply::envelope(20000, QVariantMap{{"num", 0}}).after(200));
    ASSERT_TRUE(tapNamed("historyButton"));
    ASSERT_TRUE(tapNamed("startButton"));
    ASSERT_TRUE(waitForAlert(QStringLiteral("没有历史计划！")));
    EXPECT_EQ(server.lastRequest().field("user_id"), QStringLiteral("77"));
    EXPECT_EQ(requestsTo(planPath("user_plan_create.json")), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page->isRequestInFlight(); }));
    TestUi::dismissAlerts();

    // A start refused with a text of the server shows that text.
    server.on("PUT", planPath("user_plan_create.json"),
              ScriptedReply::envelope(40300, QVariant(), QStringLiteral("您已有正在执行的计划！")));
    ASSERT_TRUE(tapNamed("startButton"));
    ASSERT_TRUE(waitForAlert(QStringLiteral("您已有正在执行的计划！")));
    EXPECT_EQ(caption("planRow"), QStringLiteral("A、每周减0.2kg"));
}

TEST_F(PlanStartScreenTest, PastPlansOpenTheHistoryReport)
{
    openStart();
    server.on("GET", planPath("user_plan_list.json"),
              ScriptedReply::envelope(20000, QVariantMap{{"num", "1"},
                                                         {"plan_list", QVariantList{QVariantMap{{"plan", "减脂塑形"},
                                                                                                {"profession", "学生"},
                                                                                                {"plan_start_date", "2026-10-01"},
                                                                                                {"intent_weight", "2.0"},
                                                                                                {"details_step", QVariantList{}}}}}}));
    ASSERT_TRUE(tapNamed("historyButton"));
    ASSERT_TRUE(waitForTop(QStringLiteral("PhaseAnalysisReportViewController")));
    EXPECT_EQ(topScreen()->property("planName").toString(), QStringLiteral("减脂塑形"));
    EXPECT_EQ(topScreen()->property("phaseType").toInt(), 0);
}

TEST_F(PlanStartScreenTest, FewerEntriesShowFewerRowsAndBackReturnsToTheRoot)
{
    openStart(QVariantList{QVariantMap{{"id", 1}, {"intent", "减脂塑形"}}});
    ASSERT_TRUE(tapNamed("planRow"));
    EXPECT_EQ(page->findChildren<QWidget*>(QRegularExpression("^planChoice")).size(), 1);
    navigation->pushViewController(DestinationPlaceholder::titled(QStringLiteral("报告")), false);
    navigation->pushViewController(Destinations::planPage.make(QStringLiteral("FitnessMethodStartViewController"), {}), false);
    ASSERT_TRUE(waitForTop(QStringLiteral("FitnessMethodStartViewController")));
    ASSERT_TRUE(tapBack());
    EXPECT_TRUE(QTest::qWaitFor([&] { return stack().size() == 1; }));
}

// With the lists closed the start button lies wholly in the page's first view, on both screens,
// beside the history button and under the data row.
TEST_F(PlanStartScreenTest, TheStartButtonIsInViewWithoutScrolling)
{
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        openStart(fivePlans(), height);
        auto* scroll = named("startScrollView");
        QWidget* start = named("startButton");
        ASSERT_TRUE(scroll && start);
        const QRect onPage(start->mapTo(scroll, QPoint(0, 0)), start->size());
        EXPECT_TRUE(scroll->rect().contains(onPage)) << "start button at " << onPage.y() << ".." << onPage.bottom();
        EXPECT_GE(start->width(), 80) << "still a finger's size";
        EXPECT_FALSE(start->geometry().intersects(named("historyButton")->geometry()));
        EXPECT_GE(start->y(), named("dataRow")->geometry().bottom());
        EXPECT_TRUE(TestUi::isTappable(start));
    }
}

TEST_F(PlanStartScreenTest, Pictures)
{
    for (int height : {568, 480}) {
        openStart(fivePlans(), height);
        ASSERT_TRUE(tapNamed("planRow"));
        ASSERT_TRUE(tapNamed("planChoice1"));
        TestUi::saveScreenshot(window.get(), height == 568 ? "plan_start" : "plan_start_480");
        ASSERT_TRUE(tapNamed("professionRow"));
        TestUi::saveScreenshot(window.get(), height == 568 ? "plan_start_lists" : "plan_start_lists_480");
    }
}

} // namespace
