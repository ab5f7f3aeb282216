#include "PlanDayEditorFixture.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/QuenvarBaseViewController.h"

#include <QLabel>
#include <QTest>

namespace {

using PlanDayEditorScreenTest = PlanDayEditorFixture;

TEST_F(PlanDayEditorScreenTest, OpensOnTheMealOfTheHour)
{
    openEditor(lists(), QTime(13, 30));
    EXPECT_EQ(editor->title(), QStringLiteral("计划进行中"));
    EXPECT_EQ(text("calLabel"), QStringLiteral("下午茶摄入的热量"));
    EXPECT_EQ(text("tableTitleLabel"), QStringLiteral("请选择您的下午茶"));
    EXPECT_EQ(text("addTitleButton"), QStringLiteral("查找食物库"));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("dietAndSportsCurrentSelectedType")), QStringLiteral("4"));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("dietAndSportsCurrentRecordId")), QStringLiteral("31"));
    // No records: the total 0, the unit alone and the hand-made row only.
    EXPECT_EQ(editor->howmuchText(), QStringLiteral("0"));
    EXPECT_EQ(text("unitLabel"), QStringLiteral("kcal"));
    EXPECT_TRUE(unitPicture().isEmpty());
    EXPECT_EQ(editor->tableView()->numberOfRows(0), 1);
    EXPECT_EQ(TestUi::text(TestUi::findWidget(row(0), "quickAddButton")), QStringLiteral("手动添加"));
}

TEST_F(PlanDayEditorScreenTest, ShownAgainItNamesItsDayForTheLibraryAgain)
{
    openEditor(lists());
    // Another diary opened over it (the diet diary in another tab on the phone) named its day;
    // the person comes back with the back button.
    auto* over = new QuenvarBaseViewController;
    over->navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), over, [over] { over->navigationController()->popViewController(true); }));
    editor->navigationController()->pushViewController(over, false);
    TestUi::settle();
    UserDefaults::standard().setObject(QStringLiteral("510"), QStringLiteral("dietAndSportsCurrentRecordId"));
    ASSERT_TRUE(TestUi::tap(over->navigationItem()->leftBarButtonItem()->customView()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->navigationController()->topViewController() == editor; }, 5000));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("dietAndSportsCurrentRecordId")), QStringLiteral("31"));
}

TEST_F(PlanDayEditorScreenTest, MainMealsTurnRedAboveThePlan)
{
    openEditor(lists({food("牛奶", 200), food("面包", 150)}));
    EXPECT_EQ(text("calLabel"), QStringLiteral("早餐摄入的热量"));
    EXPECT_EQ(editor->howmuchText(), QStringLiteral("350"));
    EXPECT_EQ(howmuchColour(), QColor(Qt::red));
    EXPECT_EQ(text("unitLabel"), QStringLiteral("kcal ≈ 1×"));
    EXPECT_EQ(unitPicture(), QStringLiteral("fitnessMethod_food_chicken"));

    struct Case
    {
        int kind;
        int kcal;
        bool red;
    };
    // Exactly the plan stays black, one more is red; morning tea and supper have no limit.
    const Case cases[] = {{0, 300, false}, {0, 301, true}, {1, 900, false}, {5, 900, false}, {2, 301, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QTime time[] = {QTime(7, 0), QTime(9, 0), QTime(11, 0), QTime(13, 0), QTime(18, 0), QTime(20, 0)};
        openEditor(lists({food("米饭", c.kcal)}, c.kind), time[c.kind]);
        EXPECT_EQ(editor->howmuchText(), QString::number(c.kcal));
        EXPECT_EQ(howmuchColour(), c.red ? QColor(Qt::red) : QColor(Qt::black));
    }
}

TEST_F(PlanDayEditorScreenTest, InKilojoulesTheFoodStillCountsKilocalories)
{
    useKilojoules();
    openEditor(lists({food("牛奶", 200), food("面包", 150)}));
    EXPECT_EQ(editor->howmuchText(), QStringLiteral("1465"));
    EXPECT_EQ(howmuchColour(), QColor(Qt::red));
    EXPECT_EQ(text("unitLabel"), QStringLiteral("kj ≈ 1×"));
    EXPECT_EQ(unitPicture(), QStringLiteral("fitnessMethod_food_chicken"));
    EXPECT_EQ(rowEnergy(0), QStringLiteral("837"));

    openEditor(lists({food("糖", 100)}));
    EXPECT_EQ(editor->howmuchText(), QStringLiteral("418"));
    EXPECT_EQ(text("unitLabel"), QStringLiteral("kj ≈ 5×"));
    EXPECT_EQ(unitPicture(), QStringLiteral("fitnessMethod_food_sweet"));
}

TEST_F(PlanDayEditorScreenTest, RecordRowsNameTheirAmount)
{
    QVariantMap bowl = food("米饭", 200, 36, 8);
    bowl.insert("demo", "1碗");
    openEditor(lists({food("米饭", 200, 35, 7), bowl, quick("夜宵面", 300, 9)}, 5), QTime(21, 0));
    EXPECT_EQ(rowName(0), QStringLiteral("米饭 (150g)"));
    EXPECT_EQ(rowName(1), QStringLiteral("米饭 (1碗)"));
    EXPECT_EQ(rowName(2), QStringLiteral("夜宵面 "));
    EXPECT_EQ(rowEnergy(2), QStringLiteral("300"));

    // A library record opens the record page on it, a quick record the quick-add panel.
    ASSERT_TRUE(TestUi::tap(row(0)));
    ASSERT_TRUE(waitForTop(QStringLiteral("dietAndSportsAddOrDeleteViewController")));
    navigation->popViewController(false);
    ASSERT_TRUE(waitForTop(QStringLiteral("EditFitnessMethodViewController")));
    ASSERT_TRUE(TestUi::tap(row(2)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->quickAddPanel() && editor->quickAddPanel()->isVisible(); }));
    EXPECT_EQ(editor->quickAddPanel()->name(), QStringLiteral("夜宵面"));
}

TEST_F(PlanDayEditorScreenTest, TheExerciseSwitches)
{
    QVariantList days = lists({food("面包", 150)});
    days[6] = QVariantList{QVariantMap{{"name", "跑步"}, {"calorie", "1500"}, {"sport_id", "12"}, {"duration_value", "30"}, {"data_id", "4"}},
                           QVariantMap{{"name", "快走"}, {"calorie", "80"}, {"sport_id", "0"}, {"data_id", "5"}}};
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        openEditor(days, QTime(7, 30), height);
        TestUi::saveScreenshot(window.get(), height == 568 ? "plan_day_editor" : "plan_day_editor_480");
        ASSERT_TRUE(TestUi::tap(named("youyang")));
        EXPECT_TRUE(named("aerobicBackPic")->isVisible());
        EXPECT_FALSE(named("anaerobicBackPic")->isVisible());
        EXPECT_EQ(text("calLabel"), QStringLiteral("有氧运动消耗的热量"));
        EXPECT_EQ(editor->howmuchText(), QStringLiteral("1580"));
        EXPECT_EQ(text("unitLabel"), QStringLiteral("kcal"));
        EXPECT_TRUE(unitPicture().isEmpty());
        EXPECT_EQ(text("addTitleButton"), QStringLiteral("查找运动库"));
        EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("dietAndSportsCurrentSelectedType")), QStringLiteral("7"));
        EXPECT_EQ(rowName(0), QStringLiteral("跑步 (30min)"));
        EXPECT_EQ(rowName(1), QStringLiteral("快走 "));
        TestUi::saveScreenshot(window.get(), height == 568 ? "plan_day_editor_aerobic" : "plan_day_editor_aerobic_480");
    }
    // A quick sport record opens the panel; the next lift of the wheel hides the highlight.
    ASSERT_TRUE(TestUi::tap(row(1)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->quickAddPanel() && editor->quickAddPanel()->isVisible(); }));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(editor->quickAddPanel(), "cancelButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->quickAddPanel() || !editor->quickAddPanel()->isVisible(); }));
    ASSERT_TRUE(TestUi::tap(named("wuyang")));
    EXPECT_TRUE(named("anaerobicBackPic")->isVisible());
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("dietAndSportsCurrentSelectedType")), QStringLiteral("8"));
    liftOnWheel();
    EXPECT_FALSE(named("anaerobicBackPic")->isVisible());
    EXPECT_EQ(text("calLabel"), QStringLiteral("早餐摄入的热量"));
    EXPECT_EQ(editor->howmuchText(), QStringLiteral("150"));
}

TEST_F(PlanDayEditorScreenTest, MissingPlanEntriesAndListsReadAsEmpty)
{
    const QVariantList twoLists{QVariant(QVariantList{food("面包", 900)})};
    openEditor(twoLists, QTime(7, 30), 568, QVariantList{QVariantMap{{"measurement", QVariantMap{}}}});
    EXPECT_EQ(editor->howmuchText(), QStringLiteral("900"));
    EXPECT_EQ(howmuchColour(), QColor(Qt::black));
    EXPECT_EQ(editor->daysValueArray().size(), 8);
    ASSERT_TRUE(TestUi::tap(named("wuyang")));
    EXPECT_EQ(editor->howmuchText(), QStringLiteral("0"));
}

TEST_F(PlanDayEditorScreenTest, BackFollowsWhoOpenedIt)
{
    struct Case
    {
        bool fromPush;
        int type;
        bool calendarBelow;
        const char* landsOn;
    };
    // Through the calendar with no calendar left below, back still leaves the editor.
    const Case cases[] = {{true, 2, true, "root"},
                          {false, 1, true, "root"},
                          {false, 2, true, "FitnessMethodCalendarViewController"},
                          {false, 2, false, "FitnessMethodChooseDataViewController"},
                          {false, 0, true, "FitnessMethodChooseDataViewController"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.landsOn) + (c.calendarBelow ? "" : " (no calendar)"));
        openEditor(lists());
        // The editor over the calendar and the chooser, as the calendar's day road leaves them.
        auto* calendar = DestinationPlaceholder::titled(QStringLiteral("日历"));
        calendar->setObjectName(QStringLiteral("FitnessMethodCalendarViewController"));
        auto* chooser = DestinationPlaceholder::titled(QStringLiteral("选择数据"));
        chooser->setObjectName(QStringLiteral("FitnessMethodChooseDataViewController"));
        navigation->popViewController(false);
        if (c.calendarBelow)
            navigation->pushViewController(calendar, false);
        else
            delete calendar;
        navigation->pushViewController(chooser, false);
        editor = qobject_cast<EditFitnessMethodViewController*>(Destinations::planPage.make(
            QStringLiteral("EditFitnessMethodViewController"), {{"planDetailsArray", planDay()}, {"fromControllerType", c.type}}));
        navigation->pushViewController(editor, false);
        ASSERT_TRUE(waitForTop(QStringLiteral("EditFitnessMethodViewController")));
        AppContext::setIsFrom21PushMessage(c.fromPush);
        ASSERT_TRUE(tapBack());
        const QString expected = QString::fromLatin1(c.landsOn) == QLatin1String("root") ? stack().first() : QString::fromLatin1(c.landsOn);
        EXPECT_TRUE(QTest::qWaitFor([&] { return topScreen() && topScreen()->objectName() == expected && topScreen()->isAppeared(); }))
            << stack().join(",").toStdString();
        EXPECT_FALSE(AppContext::isFrom21PushMessage());
    }
}

TEST_F(PlanDayEditorScreenTest, TheDetailedPlanShowsTodayWithTheEditorsLists)
{
    openEditor(lists({food("面包", 150)}));
    ASSERT_TRUE(TestUi::tap(named("detailedPlanButton")));
    ASSERT_TRUE(waitForTop(QStringLiteral("ShowDataFitnessMethodViewController")));
    EXPECT_EQ(topScreen()->property("dateStr").toString(), QStringLiteral("2026-12-14"));
    EXPECT_EQ(topScreen()->property("daysValueArray").toList().value(0).toList().size(), 1);
    EXPECT_EQ(topScreen()->property("daysValueID").toString(), QStringLiteral("31"));
}

TEST_F(PlanDayEditorScreenTest, TheLibraryOpensOnTheShownSide)
{
    server.on("PUT", QStringLiteral("/api/v5/foods_and_sports/select_sport_categories.json"),
              ScriptedReply::envelope(20000, QVariantMap{{"sport", QVariantList{QVariantMap{{"id", 1}, {"name", "球类"}}}},
                                                         {"collects", QVariantList{}}}));
    openEditor(lists());
    ASSERT_TRUE(TestUi::tap(named("youyang")));
    ASSERT_TRUE(TestUi::tap(named("addTitleButton")));
    ASSERT_TRUE(waitForTop(QStringLiteral("dietAndSportsCategoryViewController")));
    EXPECT_EQ(requestsTo(QStringLiteral("/api/v5/foods_and_sports/select_sport_categories.json")), 1);
}

} // namespace
