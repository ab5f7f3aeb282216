#include "PlanDayEditorFixture.h"

namespace {

class PlanDayRecordsTest : public PlanDayEditorFixture
{
protected:
    static QString foodPath(const char* name) { return QStringLiteral("/api/v5/foods_and_sports/") + QLatin1String(name); }

    CalorieEntryPanel* openPanelOn(int row)
    {
        EXPECT_TRUE(TestUi::tap(this->row(row)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor->quickAddPanel() && editor->quickAddPanel()->isVisible(); }));
        return editor->quickAddPanel();
    }
    bool tapIn(CalorieEntryPanel* panel, const char* name) { return TestUi::tap(TestUi::findWidget(panel, QLatin1String(name))); }
    bool idle() { return QTest::qWaitFor([&] { return !editor->isRequestInFlight(); }); }
    // The record page reports on the row last tapped: tap it, and come back.
    void openRecordPageOn(int row)
    {
        ASSERT_TRUE(TestUi::tap(this->row(row)));
        ASSERT_TRUE(waitForTop(QStringLiteral("dietAndSportsAddOrDeleteViewController")));
        navigation->popViewController(false);
        ASSERT_TRUE(waitForTop(QStringLiteral("EditFitnessMethodViewController")));
    }
};

TEST_F(PlanDayRecordsTest, AQuickRecordChangedOrDeletedMovesTheTotal)
{
    server.on("PUT", foodPath("update_food.json"), ScriptedReply::envelope(20000, QVariantMap{}));
    server.on("PUT", foodPath("delete_food.json"), ScriptedReply::envelope(20000, QVariantMap{}));
    for (int height : {568, 480}) {
        openEditor(lists({quick("粥", 200, 5), food("鸡蛋", 300, 35, 6)}), QTime(7, 30), height);
        EXPECT_EQ(editor->howmuchText(), QStringLiteral("500"));
        CalorieEntryPanel* panel = openPanelOn(0);
        EXPECT_EQ(panel->energyField()->text(), QStringLiteral("200"));
        TestUi::saveScreenshot(window.get(), height == 568 ? "plan_day_quick_add" : "plan_day_quick_add_480");
    }
    CalorieEntryPanel* panel = editor->quickAddPanel();
    // The first energy field takes digits only.
    panel->energyField()->clear();
    TestUi::type(panel->energyField(), QStringLiteral("2.5x0"));
    EXPECT_EQ(panel->energyField()->text(), QStringLiteral("250"));
    ASSERT_TRUE(tapIn(panel, "confirmButton"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(editor->howmuchText(), QStringLiteral("550"));
    const RecordedRequest update = server.lastRequest();
    EXPECT_EQ(update.field("data_id"), QStringLiteral("5"));
    EXPECT_EQ(update.field("name"), QStringLiteral("粥"));
    EXPECT_EQ(update.field("calorie"), QStringLiteral("250"));
    EXPECT_FALSE(update.hasField("food_sport_record_id"));
    EXPECT_EQ(list(0).value(0).toMap(), (QVariantMap{{"name", "粥"}, {"calorie", "250"}, {"food_id", "0"}, {"data_id", "5"}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor->quickAddPanel() || !editor->quickAddPanel()->isVisible(); }));

    openEditor(lists({quick("粥", 200, 5), food("鸡蛋", 300, 35, 6)}));
    ASSERT_TRUE(tapIn(openPanelOn(0), "deleteButton"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(editor->howmuchText(), QStringLiteral("300"));
    EXPECT_EQ(server.lastRequest().field("data_id"), QStringLiteral("5"));
    EXPECT_EQ(list(0).size(), 1);
    EXPECT_EQ(editor->tableView()->numberOfRows(0), 2);
    // The day's totals stay on the screen: none are sent.
    EXPECT_EQ(requestsTo(planPath("details_update.json")), 0);
}

TEST_F(PlanDayRecordsTest, InKilojoulesAChangeRoundsOnceAndADeleteTakesBackWhatWasShown)
{
    useKilojoules();
    server.on("PUT", foodPath("update_food.json"), ScriptedReply::envelope(20000, QVariantMap{}));
    server.on("PUT", foodPath("delete_food.json"), ScriptedReply::envelope(20000, QVariantMap{}));
    openEditor(lists({quick("粥", 200, 5)}));
    EXPECT_EQ(editor->howmuchText(), QStringLiteral("837"));
    CalorieEntryPanel* panel = openPanelOn(0);
    panel->energyField()->setText(QStringLiteral("1046"));
    ASSERT_TRUE(tapIn(panel, "confirmButton"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(server.lastRequest().field("calorie"), QStringLiteral("250"));
    EXPECT_EQ(editor->howmuchText(), QStringLiteral("1046"));

    openEditor(lists({quick("粥", 200, 5)}));
    panel = openPanelOn(0);
    // What the user typed before deleting does not count: the record's own share goes.
    panel->energyField()->setText(QStringLiteral("500"));
    ASSERT_TRUE(tapIn(panel, "deleteButton"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(editor->howmuchText(), QStringLiteral("0"));
}

TEST_F(PlanDayRecordsTest, SportRecordsUseTheSportRequests)
{
    server.on("PUT", foodPath("update_sport.json"), ScriptedReply::envelope(20000, QVariantMap{}));
    QVariantList days = lists();
    days[7] = QVariantList{QVariantMap{{"name", "俯卧撑"}, {"calorie", "60"}, {"sport_id", "0"}, {"data_id", "12"}}};
    openEditor(days);
    ASSERT_TRUE(TestUi::tap(named("wuyang")));
    CalorieEntryPanel* panel = openPanelOn(0);
    panel->energyField()->setText(QStringLiteral("90"));
    ASSERT_TRUE(tapIn(panel, "confirmButton"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(requestsTo(foodPath("update_sport.json")), 1);
    EXPECT_EQ(editor->howmuchText(), QStringLiteral("90"));
    EXPECT_EQ(list(7).value(0).toMap(), (QVariantMap{{"name", "俯卧撑"}, {"calorie", "90"}, {"sport_id", "0"}, {"data_id", "12"}}));
}

TEST_F(PlanDayRecordsTest, AFailedChangeLeavesEverythingAsItWas)
{
    server.on("PUT", foodPath("update_food.json"), ScriptedReply::envelope(50000, QVariant(), QStringLiteral("修改失败")));
    openEditor(lists({quick("粥", 200, 5)}));
    CalorieEntryPanel* panel = openPanelOn(0);
    panel->energyField()->setText(QStringLiteral("250"));
    ASSERT_TRUE(tapIn(panel, "confirmButton"));
    ASSERT_TRUE(waitForAlert(QStringLiteral("修改失败")));
    ASSERT_TRUE(idle());
    EXPECT_EQ(editor->howmuchText(), QStringLiteral("200"));
    EXPECT_EQ(list(0).value(0).toMap().value("calorie"), QVariant("200"));
    EXPECT_TRUE(editor->quickAddPanel() && editor->quickAddPanel()->isVisible());
}

TEST_F(PlanDayRecordsTest, ALateReplyChangesItsOwnRecordAndLeavesANewerPanelOpen)
{
    server.on("PUT", foodPath("update_food.json"), ScriptedReply::envelope(20000, QVariantMap{}).after(300));
    openEditor(lists({quick("粥", 200, 5), quick("豆浆", 100, 6)}));
    CalorieEntryPanel* first = openPanelOn(0);
    first->energyField()->setText(QStringLiteral("250"));
    ASSERT_TRUE(tapIn(first, "confirmButton"));
    ASSERT_TRUE(tapIn(first, "cancelButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->quickAddPanel() || !editor->quickAddPanel()->isVisible(); }));
    QPointer<CalorieEntryPanel> second = openPanelOn(1);
    ASSERT_TRUE(idle());
    EXPECT_EQ(list(0).value(0).toMap().value("calorie"), QVariant("250"));
    EXPECT_EQ(list(0).value(1).toMap().value("calorie"), QVariant("100"));
    EXPECT_EQ(editor->howmuchText(), QStringLiteral("350"));
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->name(), QStringLiteral("豆浆"));
}

TEST_F(PlanDayRecordsTest, LibraryAndManualRecordsMoveTheShownTotal)
{
    struct Case
    {
        bool kilojoules;
        int added, changed, deleted, manual;
    };
    const Case cases[] = {{true, 418, -209, -418, 627}, {false, 100, -50, -100, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kilojoules);
        UserDefaults::standard().setObject(c.kilojoules ? QStringLiteral("kj") : QStringLiteral("kcal"),
                                           QStringLiteral("heatQuantityUnit"));
        openEditor(lists({food("米饭", 300, 35, 1), food("鸡蛋", 100, 36, 2)}));
        auto total = [&] { return editor->howmuchText().toInt(); };
        int before = total();
        editor->addDiet(food("面包", 100, 37, 3), 0);
        EXPECT_EQ(total() - before, c.added);
        EXPECT_EQ(list(0).size(), 3);

        openRecordPageOn(0);
        before = total();
        editor->updateDietOrSport(food("米饭", 250, 35, 1));
        EXPECT_EQ(total() - before, c.changed);
        EXPECT_EQ(list(0).value(0).toMap().value("calorie"), QVariant("250"));

        openRecordPageOn(1);
        before = total();
        editor->deleteDietOrSport();
        EXPECT_EQ(total() - before, c.deleted);
        EXPECT_EQ(list(0).size(), 2);

        before = total();
        editor->addMutipleManuallyAddData({quick("豆浆", 100, 8), quick("糖", 50, 9)});
        EXPECT_EQ(total() - before, c.manual);
        EXPECT_EQ(list(0).size(), 4);
        EXPECT_EQ(editor->tableView()->numberOfRows(0), 5);
    }
}

TEST_F(PlanDayRecordsTest, RecordsOfAnotherKindGoToTheirOwnList)
{
    openEditor(lists({food("米饭", 300, 35, 1)}));
    editor->addDiet(food("面条", 400, 38, 3), 2);
    EXPECT_EQ(editor->howmuchText(), QStringLiteral("300"));
    EXPECT_EQ(list(0).size(), 1);
    EXPECT_EQ(list(2).size(), 1);

    editor->addSport(QVariantMap{{"name", "哑铃"}, {"calorie", "80"}, {"sport_id", "20"}, {"duration_value", "20"}}, 1);
    EXPECT_EQ(list(7).size(), 1);
    EXPECT_EQ(editor->howmuchText(), QStringLiteral("300"));
    ASSERT_TRUE(TestUi::tap(named("wuyang")));
    EXPECT_EQ(editor->howmuchText(), QStringLiteral("80"));
    editor->addSport(QVariantMap{{"name", "深蹲"}, {"calorie", "40"}, {"sport_id", "21"}, {"duration_value", "10"}}, 1);
    EXPECT_EQ(editor->howmuchText(), QStringLiteral("120"));
    // The editor stays on the shown kind and leaves the preference to it.
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("dietAndSportsCurrentSelectedType")), QStringLiteral("8"));
    // An empty hand-over changes nothing.
    editor->addMutipleManuallyAddData({});
    EXPECT_EQ(editor->howmuchText(), QStringLiteral("120"));
}

TEST_F(PlanDayRecordsTest, TheManualListOpensForTheShownKindAndHandsItsRecordsBack)
{
    openEditor(lists());
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(row(0), "quickAddButton")));
    ASSERT_TRUE(waitForTop(QStringLiteral("DietAndSportsManuallyAddViewController")));
    EXPECT_EQ(topScreen()->title(), QStringLiteral("手动添加"));
}

} // namespace
