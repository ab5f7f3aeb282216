#include "CircleScreenFixture.h"

#include "community/circles/CircleEssenceViewController.h"
#include "community/circles/ClubEssenceAndServeViewController.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/SegmentedControl.h"
#include "platform/kit/TableViewCell.h"
#include "store/PostsCache.h"
#include "ui/LoadAnimationView.h"

#include <QLabel>

namespace {

const QString kTopicListPath = QStringLiteral("/api/v5/healths/topic_list.json");

class CircleEssenceTest : public CircleScreenFixture
{
protected:
    static QVariantMap topic(int id, const QString& stamp)
    {
        return {{"topic_id", id},
                {"content", QStringLiteral("精华话题%1").arg(id)},
                {"club_name", "健康管理中心"},
                {"updated_at", stamp},
                {"created_at", stamp},
                {"user_info", QVariantMap{{"user_id", 40 + id}, {"account_name", "王营养师"}}}};
    }
    static QVariantMap page(const QVariantList& topics) { return {{"page", 1}, {"topic_list", topics}}; }

    // The institution's home of circle `id`, its "精华" chosen.
    CircleEssenceViewController* openEssence(int id)
    {
        answer(kFeedPath, QVariantMap{{"club_id", id}, {"club_name", "中心"}, {"topic_list", QVariantList()}});
        home = new ClubEssenceAndServeViewController;
        home->setCircle(Circle(circleDic(id, 1, 4, 2)));
        pushOnOpener(home);
        home->showChild(1);
        TestUi::settle();
        return qobject_cast<CircleEssenceViewController*>(home->currentSelectedController());
    }

    bool settled(CircleEssenceViewController* essence)
    {
        return waitUntil([&] {
            return !essence->list()->isBusy()
                   && !(essence->firstPageOverlay() && essence->firstPageOverlay()->isAnimating());
        });
    }

    QPointer<ClubEssenceAndServeViewController> home;
};

} // namespace

TEST_F(CircleEssenceTest, NoEssenceSaysSoOnEveryShowing)
{
    answer(kTopicListPath, page({}));
    CircleEssenceViewController* essence = openEssence(5);
    ASSERT_NE(essence, nullptr);
    ASSERT_TRUE(waitUntil([&] { return TestUi::alertMessage() == "该机构还没有加精的话题！"; }));
    const RecordedRequest first = requestsTo(kTopicListPath).at(0);
    EXPECT_EQ(first.field("topic_class"), "club_essence");
    EXPECT_EQ(first.field("club_id"), "5");
    EXPECT_EQ(first.field("user_id"), "1024");
    EXPECT_EQ(first.field("page"), "1");
    EXPECT_EQ(essence->tableView()->numberOfRows(0), 0);
    TestUi::dismissAlerts();
    ASSERT_TRUE(settled(essence));

    home->showChild(0);
    home->showChild(1);
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kTopicListPath).size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return TestUi::alertMessage() == "该机构还没有加精的话题！"; }));
}

TEST_F(CircleEssenceTest, StoredEssenceFirstThenTheServersAndNoMoreRequestsOnceShown)
{
    PostsCache::shareCache().setDic(page({topic(1, "2026-12-01 08:00:00")}), "CircleEssenceCache_5");
    PostsCache::shareCache().setDic(page({topic(7, "2026-12-02 08:00:00"), topic(8, "2026-12-02 09:00:00")}),
                                    "CircleEssenceCache_6");
    answer(kTopicListPath, page({topic(2, "2026-12-03 08:00:00"), topic(3, "2026-12-04 08:00:00")}), 300);
    CircleEssenceViewController* essence = openEssence(5);
    // The stored page at once, this circle's own.
    EXPECT_EQ(essence->tableView()->numberOfRows(0), 1);
    ASSERT_TRUE(waitUntil([&] { return essence->tableView()->numberOfRows(0) == 2; }));
    ASSERT_TRUE(settled(essence));
    EXPECT_EQ(TestUi::alertMessage(), "");
    // No row shows the circle's name.
    EXPECT_EQ(essence->list()->rowAt(0)->posts()->clubNameFlag(), 0);

    home->showChild(2);
    home->showChild(1);
    TestUi::settle();
    EXPECT_EQ(requestsTo(kTopicListPath).size(), 1);

    // Loading more goes after the last row's raw stamp, without a page.
    answer(kTopicListPath, page({}));
    essence->tableView()->loadMoreFooter()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kTopicListPath).size() == 2; }));
    const RecordedRequest more = requestsTo(kTopicListPath).at(1);
    EXPECT_EQ(more.field("last_update_time"), "2026-12-04 08:00:00");
    EXPECT_FALSE(more.hasField("page"));
    EXPECT_EQ(more.field("club_id"), "5");

    // Another circle's home shows its own stored essence.
    answer(kTopicListPath, page({}), 2000);
    CircleEssenceViewController* other = openEssence(6);
    EXPECT_EQ(other->tableView()->numberOfRows(0), 2);
}

TEST_F(CircleEssenceTest, EmptyListLoadsMoreWithoutAStampAndAFailureShowsTheFailureView)
{
    refuse(kTopicListPath, QStringLiteral("服务器忙"));
    CircleEssenceViewController* essence = openEssence(5);
    ASSERT_TRUE(waitUntil([&] { return essence->requestFailView()->isVisible(); }));
    EXPECT_EQ(TestUi::alertMessage(), "");
    ASSERT_TRUE(settled(essence));
    answer(kTopicListPath, page({}));
    essence->tableView()->loadMoreFooter()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kTopicListPath).size() == 2; }));
    const RecordedRequest more = requestsTo(kTopicListPath).at(1);
    EXPECT_FALSE(more.hasField("last_update_time"));
    EXPECT_FALSE(more.hasField("page"));
    EXPECT_EQ(more.field("topic_class"), "club_essence");
    EXPECT_EQ(more.field("club_id"), "5");
    EXPECT_EQ(more.field("user_id"), "1024");
}

TEST_F(CircleEssenceTest, TappedAuthorOpensWithTheCircleNamed)
{
    answer(kTopicListPath, page({topic(1, "2026-12-01 08:00:00")}));
    CircleEssenceViewController* essence = openEssence(5);
    ASSERT_TRUE(waitUntil([&] { return essence->tableView()->numberOfRows(0) == 1; }));
    ASSERT_TRUE(settled(essence));
    TestUi::settle();
    QWidget* row = essence->tableView()->cellForRow({0, 0});
    ASSERT_NE(row, nullptr);
    answer(QStringLiteral("/api/v5/healths/user_detail.json"), QVariantMap{{"user_id", 41}}, 2000);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(row, "headPortraitTarget")));
    ASSERT_TRUE(waitUntil([&] { return !requestsTo("/api/v5/healths/user_detail.json").isEmpty(); }));
    const RecordedRequest asked = requestsTo("/api/v5/healths/user_detail.json").at(0);
    EXPECT_EQ(asked.field("view_id"), "41");
    EXPECT_EQ(asked.field("club_id"), "5");
}
