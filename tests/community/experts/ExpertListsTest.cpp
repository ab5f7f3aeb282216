#include "ExpertFixture.h"

#include "community/experts/AddHealthExpertsListViewController.h"
#include "community/experts/AddHealthExpertsViewCell.h"
#include "community/experts/CircleAndHealthExpertsSearchViewController.h"
#include "community/experts/ExpertListViewController.h"
#include "community/experts/HealthExpertsDetailsViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/SearchBar.h"
#include "platform/kit/TextField.h"

#include <QLabel>
#include <QTest>

namespace {

class ExpertListsTest : public ExpertFixture
{
protected:
    void SetUp() override
    {
        ExpertFixture::SetUp();
        UserDefaults::standard().removeObjectForKey(QStringLiteral("myKey_selecet"));
    }

    void answerList(const QVariantList& rows, const QVariant& page = 1, int delay = 0)
    {
        QVariantMap data{{"expert_list", rows}};
        if (page.isValid())
            data.insert("page", page);
        answer("GET", kListPath, data, delay);
    }

    AddHealthExpertsListViewController* openListPage(int height = 568)
    {
        auto* page = new AddHealthExpertsListViewController;
        pushOnOpener(page, height);
        EXPECT_TRUE(waitUntil([page] { return currentList(page) && !currentList(page)->isBusy(); }));
        return page;
    }

    static ExpertListViewController* currentList(AddHealthExpertsListViewController* page)
    {
        return qobject_cast<ExpertListViewController*>(page->currentList());
    }

    static AddHealthExpertsViewCell* row(ExpertListViewController* list, int index)
    {
        // The row's cell now: a reused cell in the table's pool may still carry an old name.
        return qobject_cast<AddHealthExpertsViewCell*>(list->tableView()->cellForRow(IndexPath{0, index}));
    }

    int listRequests() const { return int(requestsTo(kListPath).size()); }
};

} // namespace

TEST_F(ExpertListsTest, ListsAskForTheirRankingWithTheStoredCategoryOnly)
{
    answerList(expertEntries(1, 3));
    AddHealthExpertsListViewController* page = openListPage();
    ASSERT_EQ(listRequests(), 1);
    RecordedRequest first = requestsTo(kListPath).last();
    EXPECT_EQ(first.field("request_flag"), "week");
    EXPECT_EQ(first.field("page"), "1");
    EXPECT_EQ(first.field("user_id"), kOwnerServerId);
    EXPECT_FALSE(first.hasField("expert_category_id")) << "nothing chosen since the sign-in";
    EXPECT_EQ(TestUi::text(page->categoryButton()), "营养师");
    EXPECT_EQ(TestUi::text(row(currentList(page), 2)->circleNameLabel()), "专家3");

    // The chosen option again reloads nothing; the other one loads every time it is shown.
    ASSERT_TRUE(TestUi::tap(page->optionItems().at(0)));
    EXPECT_EQ(listRequests(), 1);
    ASSERT_TRUE(TestUi::tap(page->optionItems().at(1)));
    EXPECT_TRUE(waitUntil([this] { return listRequests() == 2; }));
    EXPECT_EQ(requestsTo(kListPath).last().field("request_flag"), "top");
    EXPECT_TRUE(waitUntil([page] { return !currentList(page)->isBusy(); }));

    // A category from the drop-down is stored and reloads the list shown.
    ASSERT_TRUE(TestUi::tap(page->categoryButton()));
    ASSERT_TRUE(page->categoryPanel());
    saveShot(QStringLiteral("expert_list_dropdown"));
    QWidget* third = TestUi::findWidget(page->categoryPanel(), "categoryRow_3");
    ASSERT_TRUE(third);
    ASSERT_TRUE(TestUi::tap(third));
    EXPECT_FALSE(page->categoryPanel());
    EXPECT_EQ(UserDefaults::standard().stringForKey("myKey_selecet"), "3");
    EXPECT_EQ(TestUi::text(page->categoryButton()), "健康管理师");
    EXPECT_TRUE(waitUntil([this] { return listRequests() == 3; }));
    EXPECT_EQ(requestsTo(kListPath).last().field("request_flag"), "top");
    EXPECT_EQ(requestsTo(kListPath).last().field("expert_category_id"), "3");
    EXPECT_TRUE(waitUntil([page] { return !currentList(page)->isBusy(); }));
    ASSERT_TRUE(TestUi::tap(page->optionItems().at(0)));
    EXPECT_TRUE(waitUntil([this] { return listRequests() == 4; }));
    EXPECT_EQ(requestsTo(kListPath).last().field("expert_category_id"), "3") << "the other list uses it too";
}

TEST_F(ExpertListsTest, ThePageOpensOnTheStoredCategory)
{
    UserDefaults::standard().setObject(QStringLiteral("4"), QStringLiteral("myKey_selecet"));
    answerList(expertEntries(1, 2));
    AddHealthExpertsListViewController* page = openListPage();
    EXPECT_EQ(TestUi::text(page->categoryButton()), "瑜伽教练");
    EXPECT_EQ(page->selectedCategory(), 4);
    EXPECT_EQ(requestsTo(kListPath).last().field("expert_category_id"), "4");
}

TEST_F(ExpertListsTest, LoadMoreAsksForThePageAfterTheLastOneThatCame)
{
    answerList(expertEntries(1, 3), 1);
    AddHealthExpertsListViewController* page = openListPage();
    ExpertListViewController* list = currentList(page);
    const struct {
        QVariantList rows;
        QVariant replyPage;
        const char* asked;
        int rowsAfter;
        int pageAfter;
    } steps[] = {
        {expertEntries(4, 2), 2, "2", 5, 2},
        {QVariantList(), 3, "3", 5, 3},      // past the end: nothing appended
        {expertEntries(6, 1), QVariant(), "4", 6, 4},  // no "page": the page asked for
        {expertEntries(7, 1), "5", "5", 7, 5},
    };
    for (const auto& step : steps) {
        answerList(step.rows, step.replyPage);
        const int before = listRequests();
        list->footer()->beginRefreshing();
        EXPECT_TRUE(waitUntil([&] { return listRequests() == before + 1 && !list->isBusy(); }));
        EXPECT_EQ(requestsTo(kListPath).last().field("page"), step.asked);
        EXPECT_EQ(list->rows().size(), step.rowsAfter);
        EXPECT_EQ(list->currentPage(), step.pageAfter);
        EXPECT_FALSE(list->footer()->isRefreshing());
    }

    // A refresh whose list is empty empties the table.
    answerList(QVariantList(), 1);
    list->header()->beginRefreshing();
    EXPECT_TRUE(waitUntil([&] { return list->rows().isEmpty() && !list->isBusy(); }));
    EXPECT_EQ(requestsTo(kListPath).last().field("page"), "1");

    // A pull while a request is out sends nothing and ends at once.
    answerList(expertEntries(1, 1), 1, 500);
    const int during = listRequests() + 1;
    list->getFirstPageTopicList();
    ASSERT_TRUE(waitUntil([&] { return listRequests() == during; }));
    list->header()->beginRefreshing();
    EXPECT_FALSE(list->header()->isRefreshing());
    EXPECT_TRUE(waitUntil([&] { return !list->isBusy(); }));
    EXPECT_EQ(listRequests(), during);
}

TEST_F(ExpertListsTest, FollowingFromARowWaitsForTheServerAndReusedRowsAreFilledAgain)
{
    answerList(QVariantList{expertEntry(1, 1), expertEntry(2, 0)});
    AddHealthExpertsListViewController* page = openListPage();
    ExpertListViewController* list = currentList(page);
    EXPECT_EQ(TestUi::text(row(list, 0)->addButton()), "取消关注");
    EXPECT_EQ(TestUi::text(row(list, 1)->addButton()), "关注");

    // A refresh that puts an unfollowed expert in the row shows 关注 again.
    answerList(QVariantList{expertEntry(3, 0)});
    list->header()->beginRefreshing();
    EXPECT_TRUE(waitUntil([&] { return !list->isBusy() && list->rows().size() == 1; }));
    EXPECT_EQ(TestUi::text(row(list, 0)->addButton()), "关注");
    EXPECT_EQ(row(list, 0)->addButton()->backgroundColor(), AddHealthExpertsViewCell::followColour());

    // Offline nothing flips; online the button waits for the answer; a tap meanwhile is ignored.
    setReachable(false);
    ASSERT_TRUE(TestUi::tap(row(list, 0)->addButton()));
    EXPECT_EQ(TestUi::alertMessage(), "请保持网络畅通！");
    EXPECT_EQ(TestUi::text(row(list, 0)->addButton()), "关注");
    TestUi::dismissAlerts();
    setReachable(true);
    answer("POST", kFollowPath, QVariantMap(), 400);
    ASSERT_TRUE(TestUi::tap(row(list, 0)->addButton()));
    EXPECT_EQ(TestUi::text(row(list, 0)->addButton()), "关注");
    list->addButtonClick(0);
    EXPECT_TRUE(waitUntil([&] { return TestUi::alertMessage() == "您已添加关注！"; }));
    ASSERT_EQ(requestsTo(kFollowPath).size(), 1);
    EXPECT_EQ(requestsTo(kFollowPath).first().field("request_flag"), "1");
    EXPECT_EQ(requestsTo(kFollowPath).first().field("follow_user_id"), "3");
    EXPECT_EQ(TestUi::text(row(list, 0)->addButton()), "取消关注");
    EXPECT_EQ(list->rows().first().toMap().value("relation_status").toInt(), 1) << "the entry keeps what was confirmed";
    TestUi::dismissAlerts();

    // A failed request changes nothing.
    refuse("POST", kFollowPath, QStringLiteral("操作失败"));
    ASSERT_TRUE(TestUi::tap(row(list, 0)->addButton()));
    EXPECT_TRUE(waitUntil([&] { return TestUi::alertMessage() == "操作失败"; }));
    EXPECT_EQ(requestsTo(kFollowPath).last().field("request_flag"), "0");
    EXPECT_EQ(TestUi::text(row(list, 0)->addButton()), "取消关注");
}

TEST_F(ExpertListsTest, DetailsOpenTheProfileAndTheCategoryButtonComesAndGoesWithThePage)
{
    answerList(expertEntries(7, 2));
    answer("GET", kDetailPath, QVariantMap{{"account_name", "专家8"}, {"star_rating", 5}});
    AddHealthExpertsListViewController* page = openListPage();
    QPointer<Button> button = page->categoryButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->parentWidget(), navigation->navigationBar());
    ASSERT_TRUE(TestUi::tap(row(currentList(page), 1)->detailsButton()));
    auto* profile = qobject_cast<HealthExpertsDetailsViewController*>(topScreen());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->expertId(), "8");
    EXPECT_FALSE(button->isVisible());
    const int before = listRequests();
    navigation->popViewController(false);
    TestUi::settle();
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(waitUntil([&] { return listRequests() == before + 1; })) << "the list loads again as it comes back";
    navigation->popViewController(false);
    TestUi::settle();
    EXPECT_TRUE(waitUntil([&] { return !button; })) << "no category button is left on the bar";
}

TEST_F(ExpertListsTest, SearchSendsTheKeyAsTypedAndOpensTheResultsEvenWhenEmpty)
{
    answerList(expertEntries(1, 2));
    AddHealthExpertsListViewController* page = openListPage();
    answerList(QVariantList(), 1, 300);
    QTest::keyClick(page->searchBar()->textField(), Qt::Key_Return);
    EXPECT_TRUE(page->isSearching());
    page->goToSearchView(QStringLiteral("again"));
    EXPECT_TRUE(waitUntil([this] { return qobject_cast<CircleAndHealthExpertsSearchViewController*>(topScreen()); }));
    const QList<RecordedRequest> searches = [this] {
        QList<RecordedRequest> found;
        for (const RecordedRequest& r : requestsTo(kListPath))
            if (r.field("request_flag") == "search")
                found << r;
        return found;
    }();
    ASSERT_EQ(searches.size(), 1) << "a search while one runs sends nothing";
    EXPECT_TRUE(searches.first().hasField("key"));
    EXPECT_EQ(searches.first().field("key"), "");
    EXPECT_EQ(searches.first().field("expert_category_id"), "1");
    auto* results = qobject_cast<CircleAndHealthExpertsSearchViewController*>(topScreen());
    EXPECT_TRUE(results->emptyLabel()->isVisible());
    EXPECT_EQ(TestUi::text(results->emptyLabel()), "没有找到相关的健康专家");
    EXPECT_FALSE(page->categoryButton()->isVisible());
}

TEST_F(ExpertListsTest, SearchResultsLoadFurtherPagesOfTheirOwnKey)
{
    auto* results = new CircleAndHealthExpertsSearchViewController;
    results->setDataSource(expertEntries(1, 2));
    results->setSearchContent(QStringLiteral("营养"));
    results->setCircleAndExpertFromType(2);
    pushOnOpener(results);
    EXPECT_EQ(results->searchBar()->text(), "营养");
    EXPECT_FALSE(results->emptyLabel()->isVisible());
    EXPECT_EQ(row(results, 1)->height(), 120);
    answerList(expertEntries(3, 1), 2);
    results->footer()->beginRefreshing();
    EXPECT_TRUE(waitUntil([&] { return results->rows().size() == 3 && !results->isBusy(); }));
    const RecordedRequest more = requestsTo(kListPath).last();
    EXPECT_EQ(more.field("request_flag"), "search");
    EXPECT_EQ(more.field("key"), "营养");
    EXPECT_EQ(more.field("page"), "2");
    EXPECT_EQ(more.field("expert_category_id"), "1");
    saveShot(QStringLiteral("expert_search_results"));
}

TEST_F(ExpertListsTest, RankingListPictures)
{
    for (int height : {568, 480}) {
        QVariantList rows{expertEntry(1, 1), expertEntry(2), expertEntry(3)};
        answerList(rows);
        AddHealthExpertsListViewController* page = openListPage(height);
        ASSERT_TRUE(TestUi::tap(page->categoryButton()));
        saveShot(height == 568 ? QStringLiteral("expert_ranking_list_dropdown") : QStringLiteral("expert_ranking_list_dropdown_480"));
        ASSERT_TRUE(TestUi::tap(page->categoryButton()));
        EXPECT_FALSE(page->categoryPanel()) << "the button closes the drop-down again";
        saveShot(height == 568 ? QStringLiteral("expert_ranking_list") : QStringLiteral("expert_ranking_list_480"));
        navigation->popViewController(false);
        TestUi::settle();
    }
}

TEST_F(ExpertListsTest, SearchResultsOnTheSmallScreen)
{
    auto* results = new CircleAndHealthExpertsSearchViewController;
    results->setDataSource(expertEntries(1, 3));
    results->setSearchContent(QStringLiteral("营养"));
    results->setCircleAndExpertFromType(2);
    pushOnOpener(results, 480);
    EXPECT_EQ(results->searchBar()->text(), "营养");
    EXPECT_EQ(row(results, 2)->height(), 120);
    saveShot(QStringLiteral("expert_search_results_480"));
}
