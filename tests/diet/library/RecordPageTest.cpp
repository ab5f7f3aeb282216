#include "LibraryScreenFixture.h"

#include "diet/library/DietAndSportsAddOrDeleteViewController.h"
#include "diet/library/DietAndSportsCategoryCollectionViewController.h"
#include "diet/library/DietAndSportsCategoryViewController.h"
#include "diet/library/DietAndSportsFoodGradeExplainViewController.h"
#include "diet/library/DietAndSportsListViewController.h"
#include "diet/rules/RecordSaveRequest.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"
#include "ui/ImageLibrary.h"

#include "support/PickerTurning.h"

#include <QLabel>

namespace {

QVariantMap pageApple()
{
    return {{"food_id", "7"}, {"food_type", "0"}, {"name", "苹果"}, {"local_image", ""}, {"remote_image", ""},
            {"health_type", "1"}, {"per_calorie", "418"}, {"per_intake", "100"}, {"collect_flag", "0"},
            {"unit_type", QVariantList{QVariantMap{{"name", "个"}, {"per_intake", "200"}}}},
            {"nutritions", QVariantList{QVariantMap{{"name", "蛋白质"}, {"value", "0.2克"}},
                                        QVariantMap{{"name", "热量"}, {"value", "418大卡"}},
                                        QVariantMap{{"name", "脂肪"}, {"value", "0.1克"}}}},
            {"description", "苹果酸甜可口，富含膳食纤维。"}};
}

QVariantMap tomatoEggs()
{
    QVariantMap dish = pageApple();
    dish.insert("food_id", "31");
    dish.insert("food_type", "1");
    dish.insert("name", "番茄炒蛋");
    dish.insert("user_show_flag", "1");
    dish.insert("user_account_name", "小厨");
    dish.insert("food_materials", QVariantList{QVariantMap{{"name", "番茄"}, {"value", "200克"}},
                                               QVariantMap{{"name", "鸡蛋"}, {"value", "2个"}},
                                               QVariantMap{{"name", "葱"}, {"value", "5克"}}});
    dish.insert("food_practice", "鸡蛋炒熟盛出，番茄炒软后倒回鸡蛋，加盐即可。");
    return dish;
}

QVariantMap pageRunning()
{
    return {{"sport_id", "3"}, {"name", "慢跑"}, {"per_calorie", "300"}, {"per_duration", "60"},
            {"collect_flag", "1"}, {"local_image", ""}, {"remote_image", ""}};
}

class RecordPageTest : public LibraryScreenFixture
{
protected:
    DietAndSportsAddOrDeleteViewController* openPage(const QVariantMap& record, int fromType)
    {
        page = new DietAndSportsAddOrDeleteViewController;
        page->setFromType(fromType);
        page->setOneRecordDic(record);
        open(page);
        return page;
    }
    template <typename T = QWidget>
    T* widget(const char* name) const
    {
        return TestUi::find<T>(&const_cast<Window&>(window), QLatin1String(name));
    }
    QString rowTwo() const { return TestUi::text(widget<QLabel>("rowTwoValueLabel")); }
    void tapQuantity() { TestUi::tap(widget("quantityButton")); TestUi::settle(); }
    void confirm() { TestUi::tap(widget("confirmButton")); TestUi::settle(); }
    void save() { TestUi::tap(widget("saveButton")); TestUi::settle(); }

    QPointer<DietAndSportsAddOrDeleteViewController> page;
};

TEST_F(RecordPageTest, AFoodShowsItsLineAndOpensItsDetails)
{
    for (int height : {568, 480}) {
        useHeight(height);
        setPreference("heatQuantityUnit", "kcal");
        openPage(pageApple(), 2);
        EXPECT_EQ(page->title(), "添加记录");
        auto* line = widget<LinkLabel>("standardLabel");
        EXPECT_EQ(line->text(), "418kcal/100克");
        EXPECT_EQ(rowTwo(), "0kcal/0克");
        EXPECT_FALSE(widget("deleteButton")->isVisible()) << "a library item is never deleted here";
        TestUi::tap(widget("checkDetailsButton"));
        TestUi::settle();
        EXPECT_TRUE(page->detailsOpen());
        EXPECT_EQ(TestUi::text(widget("checkDetailsButton")), "隐藏详情");
        EXPECT_EQ(page->scrollView()->contentSize().height(), page->detailsHeight());
        EXPECT_FALSE(ImageLibrary::isPlaceholder(widget<ImageView>("healthImageView")->image()));
        TestUi::saveScreenshot(&window, QStringLiteral("library_record_food_details_%1").arg(height));
        page->scrollView()->setContentOffset(QPointF(0, 300));
        TestUi::settle();
        TestUi::saveScreenshot(&window, QStringLiteral("library_record_food_explain_%1").arg(height));
        stack->popViewController(false);
        TestUi::settle();
    }
}

TEST_F(RecordPageTest, KilojoulesConvertTheWholeNumber)
{
    setPreference("heatQuantityUnit", "kj");
    QVariantMap item = pageApple();
    openPage(item, 2);
    EXPECT_EQ(widget<LinkLabel>("standardLabel")->text(), "1749kj/100克");
    TestUi::tap(widget("checkDetailsButton"));
    TestUi::settle();
    auto* table = widget<TableView>("nutritionTable");
    ASSERT_EQ(table->numberOfRows(0), 3);
    // The second row shows the item's energy whatever its own value says; the others as sent.
    EXPECT_EQ(TestUi::text(TestUi::find(table->cellForRow({0, 1}), "nutritionValueLabel")), "1749千焦");
    EXPECT_EQ(TestUi::text(TestUi::find(table->cellForRow({0, 2}), "nutritionValueLabel")), "0.1克");
}

TEST_F(RecordPageTest, ADishListsItsMaterialsTwoToARow)
{
    for (int height : {568, 480}) {
        useHeight(height);
        openPage(tomatoEggs(), 2);
        EXPECT_EQ(TestUi::text(widget("shareLabel")), "来自小厨的分享");
        TestUi::tap(widget("checkDetailsButton"));
        TestUi::settle();
        QList<QLabel*> materials;
        for (QLabel* label : page->findChildren<QLabel*>("materialLabel"))
            materials.append(label);
        ASSERT_EQ(materials.size(), 3);
        EXPECT_EQ(materials.at(0)->text(), "番茄  200克");
        EXPECT_EQ(materials.at(0)->y(), materials.at(1)->y()) << "entries 0 and 1 side by side";
        EXPECT_GT(materials.at(1)->x(), materials.at(0)->x());
        EXPECT_EQ(materials.at(2)->x(), materials.at(0)->x()) << "entry 2 alone at the left";
        EXPECT_EQ(materials.at(2)->y(), materials.at(0)->y() + 20);
        page->scrollView()->setContentOffset(QPointF(0, 400));
        TestUi::settle();
        TestUi::saveScreenshot(&window, QStringLiteral("library_record_dish_%1").arg(height));
        stack->popViewController(false);
        TestUi::settle();
    }
}

TEST_F(RecordPageTest, SportWheelsFollowTheDaysWeight)
{
    setType(7);
    setPreference("kDietAndSportsCurrentDayWeight", "60.000000");
    for (int height : {568, 480}) {
        useHeight(height);
        openPage(pageRunning(), 2);
        EXPECT_EQ(widget<LinkLabel>("standardLabel")->text(), "300kcal/60kg/60分钟");
        EXPECT_EQ(widget("checkDetailsButton"), nullptr) << "sports have no details";
        tapQuantity();
        ASSERT_NE(page->hourPicker(), nullptr);
        EXPECT_EQ(page->hourPicker()->rowHeightPoints(), 40);
        PickerTurning::turn(page->hourPicker(), 1);
        PickerTurning::turn(page->minutePicker(), 30);
        EXPECT_EQ(rowTwo(), "450kcal/90分钟");
        TestUi::saveScreenshot(&window, QStringLiteral("library_record_sport_pickers_%1").arg(height));
        save();
        EXPECT_EQ(takeAlert(), "请确定时长！");
        confirm();
        EXPECT_EQ(rowTwo(), "450kcal/90分钟");
        EXPECT_EQ(page->hourPicker(), nullptr);
        stack->popViewController(false);
        TestUi::settle();
    }
    setPreference("kDietAndSportsCurrentDayWeight", "50");
    openPage(pageRunning(), 2);
    tapQuantity();
    PickerTurning::turn(page->hourPicker(), 1);
    PickerTurning::turn(page->minutePicker(), 30);
    EXPECT_EQ(rowTwo(), "375kcal/90分钟");
}

TEST_F(RecordPageTest, AUnitTurnMovesTheAmountWheel)
{
    QVariantMap rice = pageApple();
    rice.insert("per_calorie", "100");
    rice.insert("unit_type", QVariantList{QVariantMap{{"name", "碗"}, {"per_intake", "150"}}});
    setPreference("heatQuantityUnit", "kj");
    openPage(rice, 2);
    tapQuantity();
    PickerView* wheel = page->typePicker();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->selectedRow(0), 99) << "the wheel starts at 100 g";
    PickerTurning::turn(wheel, 1, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return wheel->selectedRow(0) == 0; }, 20000)) << "a unit starts at 1";
    PickerTurning::turn(wheel, 1, 0);
    EXPECT_EQ(rowTwo(), "1255kj/300克");
    PickerTurning::turn(wheel, -1, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return wheel->selectedRow(0) == 99; }, 20000)) << "grams start at 100";
}

TEST_F(RecordPageTest, SavingRefusesInOrderThenAddsAndReturnsToTheList)
{
    server.on("PUT", path("add_food.json"), ok({{"data_id", 512}}));
    auto* list = new DietAndSportsListViewController;
    list->setDataSource({pageApple()});
    list->setTitle("水果");
    open(list);
    TestUi::tap(list->tableView()->cellForRow({0, 0}));
    TestUi::settle();
    page = qobject_cast<DietAndSportsAddOrDeleteViewController*>(top());
    ASSERT_NE(page, nullptr);

    save();
    EXPECT_EQ(takeAlert(), "您还未更改数值，请更改后在保存");
    tapQuantity();
    save();
    EXPECT_EQ(takeAlert(), "请确定份量！");
    PickerTurning::turn(page->typePicker(), 1, 1);
    PickerTurning::turn(page->typePicker(), 1, 0);
    confirm();
    EXPECT_EQ(rowTwo(), "1672kcal/400克");
    TestUi::tap(widget("typeButton"));
    TestUi::settle();
    PickerTurning::turn(page->typePicker(), 2);
    confirm();
    EXPECT_TRUE(server.requests().isEmpty());

    save();
    ASSERT_TRUE(server.waitForRequests(1));
    const RecordedRequest sent = server.lastRequest();
    EXPECT_EQ(sent.path, path("add_food.json"));
    EXPECT_EQ(sent.field("code"), "lunch") << "the meal chosen after the amount";
    EXPECT_EQ(sent.field("intake_value"), "400");
    EXPECT_EQ(sent.field("demo"), "2个");
    EXPECT_EQ(sent.field("calorie"), "1672");
    EXPECT_EQ(sent.field("food_sport_record_id"), "88");
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() == list; }, 5000)) << "back to the item list";
    EXPECT_EQ(diary->heard, QStringList{"addDiet 2"});
    EXPECT_EQ(diary->lastRecord.value("data_id"), "512");
    EXPECT_EQ(diary->lastRecord.value("calorie"), "1672");
}

TEST_F(RecordPageTest, AnItemWithoutReferenceAmountIsNeverSaved)
{
    QVariantMap broken = pageApple();
    broken.remove("per_intake");
    openPage(broken, 2);
    tapQuantity();
    confirm();
    EXPECT_EQ(rowTwo(), "0kcal/100克");
    save();
    EXPECT_EQ(takeAlert(), RecordSaveRequest::noEnergyText(false));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(RecordPageTest, ADaysEntryChangesAndDeletes)
{
    server.on("PUT", path("update_sport.json"), ok({}));
    server.on("PUT", path("delete_sport.json"), ok({}));
    setType(8);
    setPreference("kDietAndSportsCurrentDayWeight", "72");
    QVariantMap entry = pageRunning();
    entry.insert("data_id", "77");
    entry.insert("duration_value", "30");
    openPage(entry, 1);
    EXPECT_EQ(page->title(), "记录");
    EXPECT_EQ(rowTwo(), "180kcal/30分钟");
    EXPECT_EQ(TestUi::text(widget("rowOneValueLabel")), "无氧运动");
    EXPECT_EQ(widget("typeButton"), nullptr) << "an entry keeps its kind";
    save();
    EXPECT_EQ(takeAlert(), "您还未更改数值，请更改后在保存");

    TestUi::tap(widget("deleteButton"));
    TestUi::settle();
    EXPECT_EQ(takeAlert(0), "您是确定要删除该条记录");
    TestUi::settle();
    EXPECT_TRUE(server.requests().isEmpty()) << "取消 sends nothing";

    tapQuantity();
    EXPECT_FALSE(widget("deleteButton")->isVisible());
    PickerTurning::turn(page->minutePicker(), 45);
    confirm();
    EXPECT_TRUE(widget("deleteButton")->isVisible());
    save();
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.lastRequest().path, path("update_sport.json"));
    EXPECT_EQ(server.lastRequest().field("data_id"), "77");
    EXPECT_EQ(server.lastRequest().field("duration_value"), "45");
    EXPECT_EQ(server.lastRequest().field("calorie"), "270");
    EXPECT_FALSE(server.lastRequest().hasField("code"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() == diary; }, 5000));
    EXPECT_EQ(diary->heard, QStringList{"update"});
    EXPECT_EQ(diary->lastRecord.value("duration_value"), "45");

    openPage(entry, 1);
    TestUi::tap(widget("deleteButton"));
    TestUi::settle();
    EXPECT_EQ(takeAlert(1), "您是确定要删除该条记录");
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(server.lastRequest().path, path("delete_sport.json"));
    EXPECT_EQ(server.lastRequest().field("data_id"), "77");
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() == diary; }, 5000));
    EXPECT_EQ(diary->heard, (QStringList{"update", "delete"}));
}

TEST_F(RecordPageTest, CollectingTellsTheScreensBelowOnce)
{
    server.on("PUT", path("collect_food.json"), ok({{"collect_flag", "1"}}).after(300));
    QVariantMap banana = pageApple();
    banana.insert("food_id", "8");
    QVariantMap odd = pageApple();
    odd.insert("collect_flag", "2");
    auto* list = new DietAndSportsListViewController;
    list->setDataSource({banana, pageApple()});
    open(list);
    TestUi::tap(list->tableView()->cellForRow({0, 1}));
    TestUi::settle();
    page = qobject_cast<DietAndSportsAddOrDeleteViewController*>(top());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->index(), 1);
    auto* star = widget<Button>("collectionButton");
    TestUi::tap(star);
    TestUi::tap(star);
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->oneRecordDic().value("collect_flag") == "1"; }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(requestsTo("collect_food.json").size(), 1) << "two quick taps, one request";
    EXPECT_EQ(server.lastRequest().field("food_id"), "7");
    EXPECT_EQ(server.lastRequest().field("food_type"), "0");
    EXPECT_EQ(diary->heard, QStringList{"collectFood 7 1"}) << "the diary first";
    EXPECT_EQ(list->dataSource().at(1).toMap().value("collect_flag"), "1");
    EXPECT_EQ(list->dataSource().at(0).toMap().value("collect_flag"), "0");
    stack->popViewController(false);
    TestUi::settle();

    // Any flag but 0 counts as collected: the tap uncollects.
    openPage(odd, 2);
    EXPECT_TRUE(ImageLibrary::isPlaceholder(widget<Button>("collectionButton")->image()) ||
                widget<Button>("collectionButton")->image().isNull());
    TestUi::tap(widget("collectionButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->oneRecordDic().value("collect_flag") == "0"; }, 5000));
    EXPECT_EQ(diary->heard.last(), "cancelFood 7 0");
}

TEST_F(RecordPageTest, AChangeLeftBeforeItsAnswerStillReachesTheDay)
{
    struct Case {
        const char* name;
        const char* answered;
        std::function<void()> change;
        QString heard;
    };
    QVariantMap entry = pageRunning();
    entry.insert("data_id", "77");
    entry.insert("duration_value", "30");
    const QList<Case> cases{
        {"an added food", "add_food.json",
         [&] {
             openPage(pageApple(), 2);
             tapQuantity();
             confirm();
             save();
         },
         "addDiet"},
        {"a changed sport", "update_sport.json",
         [&] {
             setType(8);
             openPage(entry, 1);
             tapQuantity();
             PickerTurning::turn(page->minutePicker(), 45);
             confirm();
             save();
         },
         "update"},
        {"a deleted sport", "delete_sport.json",
         [&] {
             openPage(entry, 1);
             TestUi::tap(widget("deleteButton"));
             TestUi::settle();
             takeAlert(1);
         },
         "delete"},
    };
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("PUT", path(c.answered), ok({{"data_id", 9}}).after(400));
        c.change();
        ASSERT_TRUE(server.waitForRequests(++sent));
        // Back before the answer.
        TestUi::tap(page->navigationItem()->leftBarButtonItem()->customView());
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.isNull(); }, 5000));
        const auto heardIt = [&] { return diary->heard.size() == sent && diary->heard.last().startsWith(c.heard); };
        EXPECT_FALSE(heardIt()) << "not before the answer";
        ASSERT_TRUE(QTest::qWaitFor(heardIt, 5000));
        EXPECT_EQ(top(), diary);
        EXPECT_EQ(TestUi::shownAlert(), nullptr);
    }
    EXPECT_EQ(diary->heard.mid(1), (QStringList{"update", "delete"}));
    EXPECT_EQ(diary->lastRecord.value("duration_value"), "45");
}

TEST_F(RecordPageTest, TheGradePageScrollsOnlyOnTheShortScreen)
{
    for (int height : {568, 480}) {
        useHeight(height);
        openPage(pageApple(), 2);
        TestUi::tap(widget("checkDetailsButton"));
        TestUi::settle();
        TestUi::tap(widget("gradeExplainButton"));
        TestUi::settle();
        auto* grade = qobject_cast<DietAndSportsFoodGradeExplainViewController*>(top());
        ASSERT_NE(grade, nullptr);
        EXPECT_EQ(grade->title(), "塑身食物等级");
        EXPECT_EQ(grade->scrollView()->maximumContentOffset().y(), height == 568 ? 0 : 87);
        TestUi::saveScreenshot(&window, QStringLiteral("library_grade_%1").arg(height));
        stack->popToRootViewController(false);
        TestUi::settle();
    }
}

} // namespace

namespace {

TEST_F(RecordPageTest, CollectReportsGoDiaryListSearchThenCollection)
{
    server.on("PUT", path("collect_food.json"), ok({{"collect_flag", "1"}}));
    QStringList journal;
    auto* list = new fakes::DietAndSportsListViewController;
    auto* search = new fakes::DietAndSportsSearchViewController;
    auto* hub = new DietAndSportsCategoryViewController;
    // Pushed out of their usual order: the order of the reports is the page's, not the stack's.
    open(search);
    open(hub);
    open(list);
    diary->journal = &journal;
    diary->name = "diary";
    list->journal = &journal;
    list->name = "list";
    search->journal = &journal;
    search->name = "search";
    openPage(pageApple(), 2);
    page->setIndex(4);
    TestUi::tap(widget("collectionButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->oneRecordDic().value("collect_flag") == "1"; }, 5000));
    EXPECT_EQ(journal, (QStringList{"diary collectFood 7 4", "list collectFood 7 4", "search collectFood 7 4"}));
    ASSERT_EQ(hub->collectionList()->dataSource().size(), 1) << "the hub's collection last, with the record";
    EXPECT_EQ(hub->collectionList()->dataSource().first().toMap().value("collect_flag"), "1");
}

} // namespace
