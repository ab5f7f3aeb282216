#include "LibraryScreenFixture.h"

#include "diet/library/DietAndSportsAddOrDeleteViewController.h"
#include "diet/library/DietAndSportsCategoryCollectionViewController.h"
#include "diet/library/DietAndSportsCategoryListViewController.h"
#include "diet/library/DietAndSportsCategoryViewController.h"
#include "diet/library/DietAndSportsListViewController.h"
#include "diet/library/DietAndSportsSearchViewController.h"
#include "diet/library/FoodOrDishTableViewCell.h"
#include "diet/rules/LibraryReceiverWalk.h"
#include "platform/foundation/Reachability.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/FittingLabel.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/TextField.h"
#include "ui/Destinations.h"
#include "ui/ThemeColor.h"

#include <QLabel>

namespace {

QVariantMap listFood(int id, const QString& name, const QVariant& health = "0", const QString& kcal = "52")
{
    return {{"food_id", QString::number(id)}, {"food_type", "0"}, {"name", name}, {"local_image", ""},
            {"remote_image", ""}, {"health_type", health}, {"per_calorie", kcal}, {"per_intake", "100"},
            {"collect_flag", "0"}};
}

QVariantList listFoods(int first, int count)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list.append(listFood(first + i, QStringLiteral("食物%1").arg(first + i)));
    return list;
}

QVariantMap listCategory(const QVariant& id, const QString& name)
{
    return {{"category_id", id}, {"name", name}, {"local_image", ""}, {"remote_image", ""}};
}

class LibraryListsTest : public LibraryScreenFixture
{
protected:
    DietAndSportsCategoryViewController* openHub(const QVariantList& collection = {})
    {
        hub = new DietAndSportsCategoryViewController;
        hub->setDataSourceForFood({listCategory("12abc", "水果"), listCategory("abc", "主食")});
        hub->setDataSourceForDish({listCategory(30, "家常菜")});
        hub->setDataSourceForSport({listCategory(21, "有氧运动")});
        hub->setDataSourceForCollection(collection);
        open(hub);
        return hub;
    }
    DietAndSportsListViewController* openList(const QVariantList& records, int fromType = 1)
    {
        list = new DietAndSportsListViewController;
        list->setFromType(fromType);
        list->setCategoryId(5);
        list->setDataSource(records);
        list->setTitle("水果");
        open(list);
        return list;
    }
    void searchFor(LibraryItemListScreen* screen, const QString& text)
    {
        screen->searchTextField()->setText(text);
        TestUi::tap(TestUi::find(screen, "searchButton"));
        TestUi::settle();
    }
    static void pull(LibraryItemListScreen* screen)
    {
        screen->loadMoreFooter()->beginRefreshing();
        TestUi::settle();
    }
    static bool footerStopped(LibraryItemListScreen* screen)
    {
        return QTest::qWaitFor([screen] { return !screen->loadMoreFooter()->isRefreshing(); }, 5000);
    }

    QPointer<DietAndSportsCategoryViewController> hub;
    QPointer<DietAndSportsListViewController> list;
};

TEST_F(LibraryListsTest, TheHubsTabsFollowTheList)
{
    struct Case {
        const char* type;
        QStringList tabs;
    };
    const Case cases[] = {{"3", {"食物", "菜肴", "收藏"}}, {"7", {"运动", "收藏"}}, {"8", {"运动", "收藏"}}, {"", {"食物", "菜肴", "收藏"}}};
    for (const Case& c : cases) {
        setPreference("dietAndSportsCurrentSelectedType", c.type);
        openHub();
        QStringList titles;
        for (Button* tab : hub->tabs())
            titles << tab->title();
        EXPECT_EQ(titles, c.tabs) << c.type;
        EXPECT_NEAR(hub->tabs().first()->width(), 320.0 / c.tabs.size(), 1);
        EXPECT_EQ(hub->currentTab(), hub->tabs().first()) << "opens on the first list";
        EXPECT_EQ(hub->currentTab()->titleColor(), ThemeColor::gloablTextColor());
        stack->popViewController(false);
        TestUi::settle();
    }
}

TEST_F(LibraryListsTest, HubPictures)
{
    for (int height : {568, 480}) {
        useHeight(height);
        openHub({listFood(1, "苹果", "0"), listFood(2, "榴莲", "2", "147")});
        TestUi::saveScreenshot(&window, QStringLiteral("library_hub_%1").arg(height));
        ViewController* first = hub->currentList();
        TestUi::tap(hub->tabs().last());
        TestUi::settle();
        EXPECT_EQ(hub->currentList(), hub->collectionList());
        EXPECT_TRUE(QTest::qWaitFor([&] { return hub->underline()->x() == hub->tabs().last()->x(); }, 20000))
            << "the underline goes under the chosen tab";
        EXPECT_EQ(hub->currentTab()->titleColor(), ThemeColor::gloablTextColor());
        EXPECT_EQ(hub->tabs().first()->titleColor(), QColor(Qt::black));
        TestUi::saveScreenshot(&window, QStringLiteral("library_collection_%1").arg(height));
        TestUi::tap(hub->tabs().first());
        TestUi::settle();
        EXPECT_EQ(hub->currentList(), first) << "the same list, not rebuilt";
        stack->popViewController(false);
        TestUi::settle();
    }
}

TEST_F(LibraryListsTest, ACategoryIdIsReadAsItsLeadingNumber)
{
    server.on("PUT", path("select_page_single_foods.json"), ok({{"foods", listFoods(1, 3)}, {"page", "1"}}).after(200));
    openHub();
    auto* categories = qobject_cast<DietAndSportsCategoryListViewController*>(hub->currentList());
    ASSERT_NE(categories, nullptr);
    TestUi::tap(categories->tableView()->cellForRow({0, 0}));
    TestUi::tap(categories->tableView()->cellForRow({0, 1}));
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<DietAndSportsListViewController*>(top()) != nullptr; }, 5000));
    EXPECT_EQ(server.requests().size(), 1) << "a second tap while waiting is ignored";
    EXPECT_EQ(server.lastRequest().field("category_id"), "12");
    EXPECT_EQ(server.lastRequest().field("page"), "1");
    auto* opened = qobject_cast<DietAndSportsListViewController*>(top());
    EXPECT_EQ(opened->title(), "水果");
    EXPECT_EQ(opened->fromType(), 1);
    EXPECT_EQ(opened->dataSource().size(), 3);
    stack->popViewController(false);
    TestUi::settle();

    TestUi::tap(categories->tableView()->cellForRow({0, 1}));
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(server.lastRequest().field("category_id"), "0");
}

TEST_F(LibraryListsTest, PagesAreAskedByTheServersNumber)
{
    int page = 0;
    server.on("PUT", path("select_page_single_foods.json"), [&](const RecordedRequest&) {
        ++page;
        if (page == 1)
            return ok({{"foods", listFoods(10, 2)}, {"page", "2"}});
        if (page == 2)
            return ok({{"foods", QVariantList{}}, {"page", 3}});
        return ok({{"foods", listFoods(20, 1)}});
    });
    openList(listFoods(1, 3));
    for (int height : {568, 480}) {
        if (height == 480) {
            useHeight(480);
            stack->popViewController(false);
            openList(listFoods(1, 3));
        }
        TestUi::saveScreenshot(&window, QStringLiteral("library_item_list_%1").arg(height));
    }
    struct Step {
        QString asked;
        int rows;
    };
    const Step steps[] = {{"2", 5}, {"3", 5}, {"4", 6}, {"5", 7}};
    for (const Step& step : steps) {
        const qsizetype before = server.requests().size();
        pull(list);
        ASSERT_TRUE(server.waitForRequests(int(before) + 1));
        ASSERT_TRUE(footerStopped(list));
        EXPECT_EQ(server.lastRequest().field("page"), step.asked) << "a reply without a page keeps the page asked";
        EXPECT_EQ(server.lastRequest().field("category_id"), "5");
        EXPECT_EQ(list->tableView()->numberOfRows(0), step.rows);
    }
}

TEST_F(LibraryListsTest, ASearchThatFindsNothingOffersManualRecords)
{
    server.on("PUT", path("select_foods.json"), ok({{"foods", QVariantList{}}, {"page", "1"}}));
    server.on("PUT", path("get_history_for_food.json"), ok({{"history_ary", QVariantList{}}}));
    for (int height : {568, 480}) {
        useHeight(height);
        openList(listFoods(1, 2));
        searchFor(list, "  ");
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(server.lastRequest().field("content"), "  ") << "blanks are sent as typed";
        EXPECT_TRUE(list->noDataLabel()->isVisible());
        EXPECT_FALSE(list->tableView()->isVisible());
        EXPECT_EQ(TestUi::text(list->noDataLabel()), "没有搜索到符合您要求的饮食，换个关键词试试吧");
        EXPECT_EQ(TestUi::alertMessage(), "没有搜索到符合您要求的食物，您可以选择将它添加到自己的饮食记录当中");
        TestUi::saveScreenshot(&window, QStringLiteral("library_nothing_found_%1").arg(height));
        if (height == 568) {
            takeAlert(0);
            EXPECT_EQ(top(), list) << "暂不添加 stays";
        } else {
            takeAlert(1);
            ASSERT_NE(top(), list);
            // The placeholder names the page until the diary's manual record list is installed.
            const QString manual = QStringLiteral("DietAndSportsManuallyAddViewController");
            EXPECT_TRUE(top()->objectName() == manual || LibraryReceiverWalk::isExactly(top(), manual));
            // Its list's reply must not land on the next screen.
            ASSERT_TRUE(QTest::qWaitFor([this] { return top()->findChild<QWidget*>("loadAnimationView") == nullptr; }, 5000));
        }
        stack->popToRootViewController(false);
        TestUi::settle();
    }
    searchFor(openList(listFoods(1, 1)), "");
    EXPECT_EQ(takeAlert(), "请输入想要搜索的内容！");
}

// The manual record list a search without results offers is titled as from the diary: its bar
// says "手动添加".
TEST_F(LibraryListsTest, TheManualRecordListASearchOffersIsTitled)
{
    server.on("PUT", path("select_foods.json"), ok({{"foods", QVariantList{}}, {"page", "1"}}));
    server.on("PUT", path("get_history_for_food.json"), ok({{"history_ary", QVariantList{}}}));
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        useHeight(height);
        openList(listFoods(1, 2));
        searchFor(list, QStringLiteral("炒冰"));
        ASSERT_TRUE(waitForAlert());
        takeAlert(1);
        ASSERT_NE(top(), list);
        EXPECT_EQ(top()->title(), QStringLiteral("手动添加"));
        QWidget* barTitle = stack->navigationBar()->titleLabel();
        EXPECT_TRUE(barTitle->isVisible());
        EXPECT_EQ(TestUi::text(barTitle), QStringLiteral("手动添加")) << "the bar shows the title";
        ASSERT_TRUE(QTest::qWaitFor([this] { return top()->findChild<QWidget*>("loadAnimationView") == nullptr; }, 5000));
        TestUi::saveScreenshot(&window, QStringLiteral("library_manual_add_from_search_%1").arg(height));
        stack->popToRootViewController(false);
        TestUi::settle();
    }
}

TEST_F(LibraryListsTest, AFailedSearchLeavesPagingOnTheShownList)
{
    server.on("PUT", path("select_foods.json"), ScriptedReply::envelope(50000, QVariant(), "搜索服务繁忙"));
    server.on("PUT", path("select_page_single_foods.json"), ok({{"foods", listFoods(10, 1)}, {"page", "2"}}));
    openList(listFoods(1, 2));
    searchFor(list, "苹果");
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(takeAlert(), "搜索服务繁忙");
    pull(list);
    ASSERT_TRUE(footerStopped(list));
    EXPECT_EQ(server.lastRequest().path, path("select_page_single_foods.json")) << "still the listCategory's pages";
    EXPECT_EQ(server.lastRequest().field("page"), "2");
    EXPECT_EQ(list->dataSource().size(), 3);
}

TEST_F(LibraryListsTest, APageReplyForAReplacedListIsDropped)
{
    server.on("PUT", path("select_page_single_foods.json"), ok({{"foods", listFoods(10, 4)}, {"page", "2"}}).after(600));
    server.on("PUT", path("select_foods.json"), ok({{"foods", listFoods(50, 2)}, {"page", "1"}}));
    openList(listFoods(1, 2));
    pull(list);
    ASSERT_TRUE(server.waitForRequests(1));
    searchFor(list, "苹");
    ASSERT_TRUE(server.waitForRequests(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->dataSource().size() == 2 && list->list().isSearch(); }, 5000));
    ASSERT_TRUE(footerStopped(list));
    EXPECT_EQ(list->dataSource().size(), 2) << "the old page is not mixed into the results";
    EXPECT_EQ(list->dataSource().first().toMap().value("food_id"), "50");

    server.on("PUT", path("select_foods.json"), ok({{"foods", listFoods(60, 1)}, {"page", "2"}}));
    pull(list);
    ASSERT_TRUE(footerStopped(list));
    EXPECT_EQ(server.lastRequest().field("content"), "苹");
    EXPECT_EQ(server.lastRequest().field("page"), "2");
    EXPECT_FALSE(server.lastRequest().hasField("category_id"));
}

TEST_F(LibraryListsTest, CollectReportsNeedTheRowStillThere)
{
    server.on("PUT", path("select_foods.json"), ok({{"foods", listFoods(40, 3)}, {"page", "1"}}));
    server.on("PUT", path("collect_food.json"), ok({{"collect_flag", "1"}}));
    openList(listFoods(1, 3));
    TestUi::tap(list->tableView()->cellForRow({0, 2}));
    TestUi::settle();
    auto* page = qobject_cast<DietAndSportsAddOrDeleteViewController*>(top());
    ASSERT_NE(page, nullptr);
    // The list is replaced while the record page is open: its row 2 is another item now.
    list->searchTextField()->setText("汤");
    list->search();
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->list().isSearch(); }, 5000));
    TestUi::tap(TestUi::find(&window, "collectionButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->oneRecordDic().value("collect_flag") == "1"; }, 5000));
    for (const QVariant& record : list->dataSource())
        EXPECT_EQ(record.toMap().value("collect_flag"), "0") << "no other item marked";
}

TEST_F(LibraryListsTest, TheCollectionTabShowsCollectedItemsOnTop)
{
    server.on("PUT", path("select_page_single_foods.json"), ok({{"foods", QVariantList{listFood(9, "香蕉")}}, {"page", "1"}}));
    server.on("PUT", path("collect_food.json"), ok({{"collect_flag", "1"}}));
    openHub();
    DietAndSportsCategoryCollectionViewController* collection = hub->collectionList();
    TestUi::tap(hub->tabs().last());
    TestUi::settle();
    EXPECT_EQ(TestUi::text(collection->noDataLabel()), "没有收藏任何饮食，赶紧去添加吧！");
    EXPECT_FALSE(collection->tableView()->isVisible());

    TestUi::tap(hub->tabs().first());
    TestUi::settle();
    auto* categories = qobject_cast<DietAndSportsCategoryListViewController*>(hub->currentList());
    TestUi::tap(categories->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<DietAndSportsListViewController*>(top()) != nullptr; }, 5000));
    auto* items = qobject_cast<DietAndSportsListViewController*>(top());
    TestUi::tap(items->tableView()->cellForRow({0, 0}));
    TestUi::settle();
    auto* page = qobject_cast<DietAndSportsAddOrDeleteViewController*>(top());
    ASSERT_NE(page, nullptr);
    TestUi::tap(TestUi::find(&window, "collectionButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->oneRecordDic().value("collect_flag") == "1"; }, 5000));
    // Told in order: the diary, the item list, the hub's collection.
    EXPECT_EQ(diary->heard, QStringList{"collectFood 9 0"});
    EXPECT_EQ(items->dataSource().first().toMap().value("collect_flag"), "1");
    ASSERT_EQ(collection->dataSource().size(), 1);
    TestUi::tap(TestUi::find(&window, "collectionButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->oneRecordDic().value("collect_flag") == "0"; }, 5000));
    EXPECT_TRUE(collection->dataSource().isEmpty());
    TestUi::tap(TestUi::find(&window, "collectionButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->oneRecordDic().value("collect_flag") == "1"; }, 5000));
    ASSERT_EQ(collection->dataSource().size(), 1) << "back once, not doubled";
    collection->collectionFoodWithOneFoodRecord(page->oneRecordDic());
    EXPECT_EQ(collection->dataSource().size(), 1) << "an item already listed moves to the top";
    stack->popToViewController(hub, false);
    TestUi::settle();
    TestUi::tap(hub->tabs().last());
    TestUi::settle();
    EXPECT_TRUE(collection->tableView()->isVisible());
    EXPECT_FALSE(collection->noDataLabel()->isVisible());
}

TEST_F(LibraryListsTest, RowsShowWholeNumbersAndResetTheirLight)
{
    setPreference("heatQuantityUnit", "kj");
    server.on("PUT", path("select_foods.json"), ok({{"foods", QVariantList{listFood(3, "怪味豆", "3", "-5")}}}));
    openList({listFood(1, "梨", "0", "52.9"), listFood(2, "榴莲", "2")});
    auto* row = qobject_cast<FoodOrDishTableViewCell*>(list->tableView()->cellForRow({0, 0}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->foodOrDishEnergyLabel()->text(), "218kj/100克");
    EXPECT_FALSE(row->healthTypeImageView()->image().isNull());

    setPreference("heatQuantityUnit", "kcal");
    searchFor(list, "豆");
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->list().isSearch(); }, 5000));
    auto* reused = qobject_cast<FoodOrDishTableViewCell*>(list->tableView()->cellForRow({0, 0}));
    ASSERT_NE(reused, nullptr);
    EXPECT_TRUE(reused->healthTypeImageView()->image().isNull()) << "health_type 3 shows no light";
    EXPECT_EQ(reused->foodOrDishEnergyLabel()->text(), "-5kcal/100克");
    EXPECT_EQ(TestUi::text(reused->foodOrDishNameLabel()), "怪味豆");
}

TEST_F(LibraryListsTest, TheHubsSearchOpensResultsOnlyWhileOnTop)
{
    server.on("PUT", path("select_sports.json"), ok({{"sports", QVariantList{}}, {"page", "1"}}).after(300));
    setType(7);
    openHub();
    hub->searchTextField()->setText("游泳");
    TestUi::tap(TestUi::find(hub, "searchButton"));
    TestUi::tap(TestUi::find(hub, "searchButton"));
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<DietAndSportsSearchViewController*>(top()) != nullptr; }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(server.requests().size(), 1);
    auto* results = qobject_cast<DietAndSportsSearchViewController*>(top());
    EXPECT_EQ(results->searchContent(), "游泳");
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(takeAlert(), "没有搜索到符合您要求的运动，您可以选择将它添加到自己的运动记录当中");
    EXPECT_EQ(TestUi::text(results->noDataLabel()), "没有搜索到符合您要求的运动，换个关键词试试吧");
    stack->popViewController(false);
    TestUi::settle();

    hub->search();
    ASSERT_TRUE(server.waitForRequests(2));
    stack->popViewController(false);
    TestUi::settle();
    QTest::qWait(500);
    TestUi::settle();
    EXPECT_EQ(top(), diary) << "a late reply opens nothing";
}

} // namespace

namespace {

TEST_F(LibraryListsTest, OfflineNothingIsSentAndATakenSessionSignsOut)
{
    server.on("PUT", path("select_foods.json"),
              ScriptedReply::envelope(40101, QVariant(), QStringLiteral("您的账号已在另外一台设备上登录，请重新登录！")));
    openList(listFoods(1, 2));
    Reachability::shared()->setForced(false);
    pull(list);
    EXPECT_EQ(takeAlert(), "请保持网络畅通！");
    EXPECT_TRUE(footerStopped(list));
    searchFor(list, "苹果");
    EXPECT_EQ(takeAlert(), "请保持网络畅通！");
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(list->list().isSearch()) << "an offline search changes nothing";

    Reachability::shared()->setForced(true);
    searchFor(list, "苹果");
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stack; }, 5000)) << "the window gets a new root";
    auto* root = qobject_cast<NavigationController*>(window.rootViewController());
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(LibraryReceiverWalk::isExactly(root->topViewController(), "ChoiceViewController"));
}

} // namespace

namespace {

TEST_F(LibraryListsTest, PictureAddressesAreEscapedAndTheLocalOneComesFirst)
{
    QVariantMap remoteOnly = listFood(1, "梨");
    remoteOnly.insert("remote_image", QStringLiteral("http://127.0.0.1:9/图 片.png"));
    QVariantMap both = listFood(2, "桃");
    both.insert("local_image", QStringLiteral("http://127.0.0.1:9/local.png"));
    both.insert("remote_image", QStringLiteral("http://127.0.0.1:9/remote.png"));
    openList({remoteOnly, both, listFood(3, "枣")});
    auto picture = [&](int row) {
        return qobject_cast<FoodOrDishTableViewCell*>(list->tableView()->cellForRow({0, row}))->foodOrDishImageView();
    };
    EXPECT_EQ(picture(0)->imageURL().toEncoded(), QByteArray("http://127.0.0.1:9/%E5%9B%BE%20%E7%89%87.png"));
    EXPECT_EQ(picture(1)->imageURL().toString(), "http://127.0.0.1:9/local.png");
    EXPECT_TRUE(picture(2)->imageURL().isEmpty()) << "no address: the no-picture image, no download";
    EXPECT_FALSE(picture(2)->image().isNull());
}

} // namespace
