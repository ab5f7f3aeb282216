#include "PostsScreenFixture.h"

#include "community/details/PostsDetailsViewController.h"
#include "community/details/ReleaseTopicViewController.h"
#include "community/posts/ProductExperienceAreaCell.h"
#include "community/ReviewButton.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/NavigationController.h"
#include "support/Finger.h"
#include "community/posts/ProductExperienceAreaListViewController.h"
#include "community/rules/Posts.h"
#include "community/rules/ProductExperienceRows.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/PullRefreshControl.h"
#include "store/PostsCache.h"

namespace {

class ProductExperienceBoardTest : public PostsScreenFixture
{
protected:
    ProductExperienceAreaListViewController* openBoard()
    {
        auto* board = new ProductExperienceAreaListViewController;
        board->setCircle(Circle(QVariantMap{{"club_id", 9101}, {"club_name", "体脂秤玩家"}}));
        pushOnOpener(board);
        return board;
    }
    static QVariantMap pinned(int index, int withPictures = 0)
    {
        QVariantMap t = topic(index);
        t.insert("top", 1);
        t.insert("img_flag", withPictures);
        return t;
    }
    ProductExperienceAreaCell* row(int index) const
    {
        return shownNamed<ProductExperienceAreaCell>(window.get(), QStringLiteral("boardRow%1").arg(index));
    }
};

TEST(ProductExperienceRowsTest, PinnedBoundaryAndRowHeights)
{
    struct Case {
        QList<int> tops;
        int lastTopRow;
        QList<int> heights;
    };
    const QList<Case> cases{
        {{1, 1, 1, 0, 0}, 2, {37, 37, 45, 60, 60}},
        {{1, 1}, -1, {60, 60}},
        {{0, 0}, -1, {60, 60}},
        {{}, -1, {}},
    };
    for (const Case& c : cases) {
        const int last = ProductExperienceRows::lastTopRow(c.tops);
        EXPECT_EQ(last, c.lastTopRow);
        QList<int> heights;
        for (int i = 0; i < c.tops.size(); ++i)
            heights << ProductExperienceRows::rowHeight(i, last);
        EXPECT_EQ(heights, c.heights);
    }
}

TEST(ProductExperienceRowsTest, SignsLineUpBeforeTheTitle)
{
    struct Case {
        int top, pictures, essence, hot;
        qreal firstShownX;
        qreal titleLeft;
    };
    for (const Case& c : {Case{0, 0, 0, 0, -1, 10}, Case{1, 1, 0, 0, 13, 70}, Case{0, 0, 1, 0, 13, 38},
                          Case{0, 0, 1, 1, 13, 55}}) {
        Posts posts;
        posts.setTop(c.top);
        posts.setImgFlag(c.pictures);
        posts.setEssence(c.essence);
        posts.setHot(c.hot);
        const ProductExperienceRows::SignLine line = ProductExperienceRows::signLine(posts);
        EXPECT_EQ(line.titleLeft, c.titleLeft);
        if (c.top)
            EXPECT_EQ(line.top, QRectF(13, 10, 30, 21));
        if (c.top && c.pictures)
            EXPECT_EQ(line.picture.x(), 45);
        if (c.essence && !c.top)
            EXPECT_EQ(line.essence, QRectF(13, 10, 15, 21));
        if (c.essence && c.hot)
            EXPECT_EQ(line.hot.x(), 30);
    }
}

TEST_F(ProductExperienceBoardTest, PinnedRowsFirstThenOrdinaryOnesPagedAfterThem)
{
    answerList(page({pinned(0, 1), pinned(1), pinned(2), topic(3), topic(4)}));
    ProductExperienceAreaListViewController* board = openBoard();
    EXPECT_EQ(board->title(), "产品体验区");
    ASSERT_TRUE(waitUntil([&] { return row(4) != nullptr; }));
    const RecordedRequest first = requestsTo(kListPath).first();
    EXPECT_EQ(field(first, "topic_class"), "bbs");
    EXPECT_EQ(field(first, "club_id"), "9101");
    EXPECT_EQ(field(first, "page"), "1");
    EXPECT_EQ(board->lastTopRow(), 2);
    QList<int> heights;
    for (int i = 0; i < 5; ++i)
        heights << row(i)->height();
    EXPECT_EQ(heights, QList<int>({37, 37, 45, 60, 60}));
    EXPECT_EQ(row(2)->line()->height(), 8);
    EXPECT_FALSE(row(0)->timeLabel()->isVisible());
    EXPECT_TRUE(row(3)->timeLabel()->isVisible());
    EXPECT_EQ(row(0)->titleLabel()->x(), 70);
    TestUi::saveScreenshot(window.get(), "posts_board");

    // The next page keeps the pinned boundary.
    answerList(page({topic(5)}));
    board->footer()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return row(5) != nullptr && !board->footer()->isRefreshing(); }));
    EXPECT_EQ(board->lastTopRow(), 2);
    EXPECT_EQ(field(requestsTo(kListPath).last(), "last_update_time"), "2015-03-30 11:46:00");

    useSmallScreen();
    answerList(page({pinned(0, 1), pinned(1), pinned(2), topic(3), topic(4)}));
    ProductExperienceAreaListViewController* small = openBoard();
    ASSERT_TRUE(waitUntil([&] { return row(4) != nullptr && !small->list()->isBusy(); }));
    TestUi::saveScreenshot(window.get(), "posts_board_480");
}

TEST_F(ProductExperienceBoardTest, RowsOpenThePostAndAPublishedOneReloadsTheBoard)
{
    answerList(page({topic(0), topic(1)}));
    ProductExperienceAreaListViewController* board = openBoard();
    ASSERT_TRUE(waitUntil([&] { return row(1) != nullptr && !board->list()->isBusy(); }));
    Finger::tapAt(row(1), QPoint(160, 20));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<PostsDetailsViewController*>(topScreen()) != nullptr; }));
    EXPECT_EQ(qobject_cast<PostsDetailsViewController*>(topScreen())->posts()->topicId(), "901");
    navigation->popViewController(false);
    TestUi::settle();

    board->releaseTopicSuccess();
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kListPath).size() == 2 && !board->list()->isBusy(); }));
    EXPECT_EQ(field(requestsTo(kListPath).last(), "page"), "1");
}

TEST_F(ProductExperienceBoardTest, ACommentAnsweredAfterItsPostWasLeftCountsOnTheBoard)
{
    answerList(page({topic(0), topic(1)}));
    ProductExperienceAreaListViewController* board = openBoard();
    ASSERT_TRUE(waitUntil([&] { return row(1) != nullptr && !board->list()->isBusy(); }));
    ASSERT_EQ(row(1)->reviewButton()->title(), "0");
    answerDetails(topic(1));
    Finger::tapAt(row(1), QPoint(160, 20));
    ASSERT_NO_FATAL_FAILURE(commentOnTheDetailsAndLeaveBeforeTheAnswer(QStringLiteral("晚到的评论"), 701));
    EXPECT_EQ(row(1)->reviewButton()->title(), "0") << "the answer is still out";
    ASSERT_TRUE(waitUntil([&] { return row(1) && row(1)->reviewButton()->title() == "1"; }, 10000));
    EXPECT_EQ(row(0)->reviewButton()->title(), "0");
}

TEST_F(ProductExperienceBoardTest, OfflineShowsTheCachedPageAndAnEmptyServerPageEmptiesIt)
{
    PostsCache::shareCache().setDic(page({topic(0), topic(1)}), "BbsCache_9101");
    setReachable(false);
    ProductExperienceAreaListViewController* board = openBoard();
    ASSERT_TRUE(row(1) != nullptr);
    EXPECT_EQ(TestUi::alertMessage(), "请保持网络畅通！");
    TestUi::dismissAlerts();

    setReachable(true);
    answerList(page({}));
    board->header()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return board->list()->count() == 0 && !board->header()->isRefreshing(); }));
    EXPECT_EQ(TestUi::shownAlert(), nullptr);
    EXPECT_TRUE(board->emptyLabel()->isVisible()) << "the empty board says so in place of rows";

    // A failed first page says nothing; a failed next page says why.
    refuse("GET", kListPath, QStringLiteral("服务器维护中"));
    board->header()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return !board->header()->isRefreshing(); }));
    EXPECT_EQ(TestUi::shownAlert(), nullptr);
    board->footer()->beginRefreshing();
    ASSERT_TRUE(waitUntil([] { return TestUi::shownAlert() != nullptr; }));
    EXPECT_EQ(TestUi::alertMessage(), "服务器维护中");
    // An empty board asks for more without a stamp.
    EXPECT_FALSE(hasField(requestsTo(kListPath).last(), "last_update_time"));
    EXPECT_FALSE(hasField(requestsTo(kListPath).last(), "page"));
}

TEST_F(ProductExperienceBoardTest, AnEmptyBoardSaysSoUntilItHoldsAPost)
{
    for (const int height : {568, 480}) {
        if (height == 480)
            useSmallScreen();
        answerList(page({}));
        ProductExperienceAreaListViewController* board = openBoard();
        ASSERT_TRUE(waitUntil([&] { return !board->list()->isBusy() && board->emptyLabel()->isVisible(); }));
        EXPECT_EQ(board->emptyLabel()->text(), QStringLiteral("还没有人发表话题，快来发表第一个吧！"));
        EXPECT_EQ(TestUi::shownAlert(), nullptr);
        TestUi::saveScreenshot(window.get(), height == 568 ? QString("posts_board_empty") : QString("posts_board_empty_480"));

        // A published post fills it: the text goes.
        answerList(page({topic(0)}));
        board->releaseTopicSuccess();
        ASSERT_TRUE(waitUntil([&] { return row(0) != nullptr && !board->list()->isBusy(); }));
        EXPECT_FALSE(board->emptyLabel()->isVisible());
    }
}

} // namespace
