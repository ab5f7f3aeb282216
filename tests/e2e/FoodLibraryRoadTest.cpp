// The food and sport library against the dev server program: from the diary's hand-over the
// user picks a category, pages its items, adds one to the day, searches, collects a dish and
// finds it on the hub's collection tab.
#include "DevServerProcess.h"
#include "DevServerSignUp.h"
#include "SqliteFileQuery.h"

#include "account/SignedInAccountStore.h"
#include "api/QuenvarClientForDietAndSport.h"
#include "diet/library/DietAndSportsAddOrDeleteViewController.h"
#include "diet/library/DietAndSportsCategoryCollectionViewController.h"
#include "diet/library/DietAndSportsCategoryListViewController.h"
#include "diet/library/DietAndSportsCategoryViewController.h"
#include "diet/library/DietAndSportsListViewController.h"
#include "diet/library/DietAndSportsSearchViewController.h"
#include "diet/library/FoodOrDishTableViewCell.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/PictureDecoder.h"
#include "platform/kit/PickerView.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/TextField.h"
#include "platform/kit/Window.h"
#include "store/QuenvarDB.h"
#include "ui/ImageLibrary.h"
#include "ui/Destinations.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/ClientCompletionRecorder.h"
#include "support/PickerTurning.h"
#include "support/Ui.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class FoodLibraryRoadTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        server = std::make_unique<DevServerProcess>(data.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        QuenvarDB().createDataBase();
        const QVariantMap user = signUpOnDevServer({{"user_name", "13700137000"}, {"password", "pw-2468"},
                                                    {"account_name", QStringLiteral("小林")}, {"birthday", "1991-02-03"},
                                                    {"height", "170"}, {"gender", "1"}, {"waistline", "78"},
                                                    {"hip", "90"}, {"avatar_have_flag", "0"}});
        SignedInAccountStore::store(user, {});
        UserDefaults::standard().setObject(QStringLiteral("3"), QStringLiteral("dietAndSportsCurrentSelectedType"));
        // The diary day the record page adds to, as the diary's opener fetched it.
        ClientCompletionRecorder day;
        QVariantMap today{{"current_date", "2015-06-10"}};
        QuenvarClientForDietAndSport::sharedClient()->dietAndSports_getOneDayRecord(today, day.block());
        ASSERT_TRUE(day.wait());
        ASSERT_FALSE(day.error().has_value());
        dayRecord = day.result().toMap().value("food_sport_record_id").toString();
        ASSERT_FALSE(dayRecord.isEmpty());
        UserDefaults::standard().setObject(dayRecord, QStringLiteral("dietAndSportsCurrentRecordId"));
    }

    ViewController* top() const { return stack->topViewController(); }
    template <typename Screen>
    Screen* waitForTop()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return qobject_cast<Screen*>(top()) != nullptr; }, 10000))
            << "on top: " << top()->metaObject()->className();
        return qobject_cast<Screen*>(top());
    }
    QList<QStringList> entries() const
    {
        return querySqliteFile(QDir(data.path()).filePath("devserver.sqlite"),
                               "SELECT kind, item_id, day_id, name, calorie, intake_value FROM diet_entries");
    }

    QTemporaryDir data;
    std::unique_ptr<DevServerProcess> server;
    QString dayRecord;
    Window window;
    QuenvarBaseUINavigationController* stack = nullptr;
};

TEST_F(FoodLibraryRoadTest, PickAddSearchAndCollect)
{
    // What the diary does on "添加": the categories and collection, then the hub.
    ClientCompletionRecorder categories;
    QVariantMap none;
    QuenvarClientForDietAndSport::sharedClient()->dietAndSports_getFoodsAndDishCategoryAndCollection(none,
                                                                                                     categories.block());
    ASSERT_TRUE(categories.wait());
    ASSERT_FALSE(categories.error().has_value());
    const QVariantMap loaded = categories.result().toMap();
    stack = new QuenvarBaseUINavigationController(
        Destinations::planPage.make(QStringLiteral("DietAndSportsMainViewController"), {}));
    window.setRootViewController(stack);
    window.show();
    stack->pushViewController(
        Destinations::planPage.make(QStringLiteral("DietAndSportsCategoryViewController"),
                                    {{"dataSourceForFood", loaded.value("single_food")},
                                     {"dataSourceForDish", loaded.value("cooked_food")},
                                     {"dataSourceForCollection", loaded.value("collects")}}),
        false);
    TestUi::settle();
    auto* hub = waitForTop<DietAndSportsCategoryViewController>();
    ASSERT_NE(hub, nullptr);

    // 主食 has 25 items: the first page holds 20, a pull brings the rest.
    auto* foods = qobject_cast<DietAndSportsCategoryListViewController*>(hub->currentList());
    ASSERT_NE(foods, nullptr);
    TestUi::tap(foods->tableView()->cellForRow({0, 1}));
    auto* staples = waitForTop<DietAndSportsListViewController>();
    ASSERT_NE(staples, nullptr);
    EXPECT_EQ(staples->title(), "主食");
    EXPECT_EQ(staples->dataSource().size(), 20);
    staples->loadMoreFooter()->beginRefreshing();
    ASSERT_TRUE(QTest::qWaitFor([&] { return staples->dataSource().size() == 25; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !staples->loadMoreFooter()->isRefreshing(); }, 10000));
    EXPECT_EQ(staples->list().currentPage(), 2);
    // Each row shows the item's own picture, as the server serves it, once it has come.
    const QImage loading = ImageLibrary::imageNamed(QStringLiteral("dietAndSport_common_download_default.png"));
    for (int row = 0; row < int(staples->tableView()->visibleCells().size()); ++row) {
        auto* cell = qobject_cast<FoodOrDishTableViewCell*>(staples->tableView()->cellForRow({0, row}));
        ASSERT_NE(cell, nullptr);
        const QString food = staples->dataSource().at(row).toMap().value("food_id").toString();
        EXPECT_TRUE(cell->foodOrDishImageView()->imageURL().toString().endsWith("/content/library-food-" + food + ".png"));
        // The server's 120-pixel picture, read at the size the row shows it.
        ImageView* view = cell->foodOrDishImageView();
        const QSize served = PictureDecoder::sizeToShow(QSize(120, 120), (QSizeF(view->size()) * view->devicePixelRatioF()).toSize());
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QImage shown = view->image();
            return shown.size() == served && shown.convertToFormat(loading.format()) != loading;
        }, 10000)) << "row " << row;
    }
    TestUi::saveScreenshot(&window, QStringLiteral("e2e_library_staples"));

    // 米饭, one bowl of 150 g, for lunch.
    TestUi::tap(staples->tableView()->cellForRow({0, 0}));
    auto* page = waitForTop<DietAndSportsAddOrDeleteViewController>();
    ASSERT_NE(page, nullptr);
    TestUi::tap(TestUi::find(&window, "quantityButton"));
    TestUi::settle();
    PickerTurning::turn(page->typePicker(), 1, 1);
    TestUi::tap(TestUi::find(&window, "confirmButton"));
    TestUi::settle();
    EXPECT_EQ(TestUi::text(TestUi::find(&window, "rowTwoValueLabel")), "150kcal/150克");
    TestUi::tap(TestUi::find(&window, "saveButton"));
    EXPECT_EQ(waitForTop<DietAndSportsListViewController>(), staples) << "back on the item list";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !entries().isEmpty(); }, 5000));
    // Lunch is the diary's kind 2.
    EXPECT_EQ(entries(), (QList<QStringList>{{"2", "201", dayRecord, "米饭", "150", "150"}}));

    // Search for a dish from the hub and collect it.
    stack->popToViewController(hub, false);
    TestUi::settle();
    hub->searchTextField()->setText(QStringLiteral("番茄"));
    TestUi::tap(TestUi::find(hub, "searchButton"));
    auto* results = waitForTop<DietAndSportsSearchViewController>();
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->dataSource().size(), 1);
    TestUi::tap(results->tableView()->cellForRow({0, 0}));
    page = waitForTop<DietAndSportsAddOrDeleteViewController>();
    ASSERT_NE(page, nullptr);
    TestUi::tap(TestUi::find(&window, "collectionButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->oneRecordDic().value("collect_flag") == "1"; }, 10000));
    EXPECT_EQ(results->dataSource().first().toMap().value("collect_flag"), "1");
    stack->popToViewController(hub, false);
    TestUi::settle();
    TestUi::tap(hub->tabs().last());
    TestUi::settle();
    ASSERT_EQ(hub->collectionList()->dataSource().size(), 1);
    EXPECT_EQ(hub->collectionList()->dataSource().first().toMap().value("name"), "番茄炒蛋");

    // The server keeps it: the next hand-over lists it too.
    ClientCompletionRecorder again;
    QuenvarClientForDietAndSport::sharedClient()->dietAndSports_getFoodsAndDishCategoryAndCollection(none, again.block());
    ASSERT_TRUE(again.wait());
    EXPECT_EQ(again.result().toMap().value("collects").toList().size(), 1);
}
