#include "DetailsFixture.h"

#include "community/details/CommentBar.h"
#include "community/posts/PostListCommentBar.h"
#include "community/posts/PostsListViewController.h"
#include "community/posts/PostsTableViewCell.h"
#include "community/rules/PostsCellFrame.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/TextView.h"

namespace {

const QString kListPath = QStringLiteral("/api/v5/healths/topic_list.json");

QVariantMap listedTopic(int id, const QVariantList& threads)
{
    return {{"topic_id", id},
            {"content", QStringLiteral("帖子%1").arg(id)},
            {"created_at", "2026-12-14 09:00:00"},
            {"updated_at", QStringLiteral("2026-12-14 09:%1:00").arg(10 + id % 50)},
            {"review_count", 3},
            {"topic_flag", 0},
            {"user_info", QVariantMap{{"user_id", 40}, {"account_name", "跑者"}}},
            {"review_list", threads}};
}

class ListCommentBarTest : public DetailsFixture
{
protected:
    PostsListViewController* openList()
    {
        answer("GET", kListPath,
               QVariantMap{{"topic_list", QVariantList{listedTopic(901, {QVariant(thread(10, 1)), QVariant(thread(20, 0))}),
                                                       listedTopic(902, {})}}});
        auto* list = new PostsListViewController;
        list->setListCategory(QStringLiteral("user_topic"));
        list->setView_id(QStringLiteral("88"));
        pushOnOpener(list);
        EXPECT_TRUE(waitUntil([&] { return list->list() && list->list()->count() == 2 && !list->list()->isBusy(); }));
        return list;
    }

    static CommentBar* bar(PostsListViewController* list) { return list->findChild<PostListCommentBar*>()->bar(); }

    void sendText(PostsListViewController* list, const QString& text)
    {
        TestUi::type(bar(list)->textView(), text);
        TestUi::tap(TestUi::findWidget(bar(list)->barView(), "commentSendButton"));
        ASSERT_TRUE(waitUntil([&] { return !bar(list)->isOpen(); }));
    }
};

} // namespace

TEST_F(ListCommentBarTest, ACommentOnARowGoesFirstUnderItsPost)
{
    PostsListViewController* list = openList();
    list->comment(list->list()->rowAt(1));
    ASSERT_TRUE(waitUntil([&] { return bar(list)->isOpen(); }));
    TestUi::saveScreenshot(window.get(), "post_list_comment_bar");
    answer("POST", kReviewPath, QVariantMap{{"id", 555}});
    sendText(list, "沙发");
    const RecordedRequest sent = requestsTo(kReviewPath).first();
    EXPECT_EQ(sent.field("topic_id"), "902");
    EXPECT_FALSE(sent.hasField("re_id"));
    const Posts& post = *list->list()->rowAt(1)->posts();
    EXPECT_EQ(post.reviewCount(), 4);
    ASSERT_EQ(post.reviewList()->size(), 1);
    EXPECT_EQ(post.reviewList()->first().toList().first().toMap().value("content"), "沙发");
    EXPECT_EQ(requestsTo(kListPath).size(), 1);  // no reload
}

TEST_F(ListCommentBarTest, RepliesLandInTheirThreadAndDraftsStayWithTheirThread)
{
    PostsListViewController* list = openList();
    const PostList::Row first = list->list()->rowAt(0);
    const QVariantMap answered = first->posts()->reviewList()->first().toList().at(1).toMap();
    list->reviewWithIndex(0, answered, first);
    ASSERT_TRUE(waitUntil([&] { return bar(list)->isOpen(); }));
    EXPECT_EQ(bar(list)->textView()->placeholder(), "@读者11");
    TestUi::type(bar(list)->textView(), "留着");
    EXPECT_TRUE(list->checkFirstResponerFromCommentBar() == false);  // a tap elsewhere only closes the bar
    EXPECT_FALSE(bar(list)->isOpen());

    list->reviewWithIndex(1, first->posts()->reviewList()->at(1).toList().first().toMap(), first);
    ASSERT_TRUE(waitUntil([&] { return bar(list)->isOpen(); }));
    EXPECT_EQ(bar(list)->textView()->text(), "");  // another thread of the same post
    bar(list)->close(false);
    list->reviewWithIndex(0, first->posts()->reviewList()->first().toList().first().toMap(), first);
    ASSERT_TRUE(waitUntil([&] { return bar(list)->isOpen(); }));
    EXPECT_EQ(bar(list)->textView()->text(), "留着");  // any review of the same thread

    answer("POST", kReviewPath, QVariantMap{{"id", 556}});
    sendText(list, "！");
    const RecordedRequest sent = requestsTo(kReviewPath).first();
    EXPECT_EQ(sent.field("re_id"), "10");
    EXPECT_EQ(sent.field("re_id_second"), "10");
    const QVariantList thread = first->posts()->reviewList()->first().toList();
    ASSERT_EQ(thread.size(), 3);
    EXPECT_EQ(thread.last().toMap().value("content").toString(), "留着！");
    EXPECT_EQ(thread.last().toMap().value("topic_to_name"), "读者10");
}

TEST_F(ListCommentBarTest, ACommentAndTheListNeverRunTogetherAndASentCommentIsNoDraft)
{
    PostsListViewController* list = openList();
    list->comment(list->list()->rowAt(1));
    ASSERT_TRUE(waitUntil([&] { return bar(list)->isOpen(); }));
    answer("POST", kReviewPath, QVariantMap{{"id", 557}}, 300);
    TestUi::type(bar(list)->textView(), "沙发");
    TestUi::tap(TestUi::findWidget(bar(list)->barView(), "commentSendButton"));
    ASSERT_TRUE(bar(list)->isSending());

    // While it is out: a pull, a row tap and a tap that closes the bar.
    list->list()->refresh();
    TestUi::tap(list->tableView()->cellForRow(IndexPath{0, 0}));
    EXPECT_EQ(topScreen(), list) << "no post opens during the send";
    EXPECT_FALSE(list->checkFirstResponerFromCommentBar());
    EXPECT_FALSE(bar(list)->isOpen());

    ASSERT_TRUE(waitUntil([&] { return list->list()->rowAt(1)->posts()->reviewCount() == 4; }));
    EXPECT_EQ(requestsTo(kListPath).size(), 1) << "the pull did not go out beside the comment";
    EXPECT_FALSE(list->list()->isBusy());
    // The comment went out: the bar opened again holds no draft of it.
    list->comment(list->list()->rowAt(1));
    ASSERT_TRUE(waitUntil([&] { return bar(list)->isOpen(); }));
    EXPECT_EQ(bar(list)->textView()->text(), "");
    bar(list)->close(false);
    // And the list asks the server again once the comment is answered.
    list->list()->refresh();
    EXPECT_TRUE(waitUntil([&] { return requestsTo(kListPath).size() == 2; }));
}

// A page of posts is still loading when the bar opens: the footer's room and the bar's add up,
// so the loading footer shows above the bar, and once the page is in the last row still rises
// fully above it.
TEST_F(ListCommentBarTest, TheBarLeavesTheListsEndAndItsLoadingFooterInView)
{
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        QVariantList topics;
        for (int id = 901; id < 911; ++id)
            topics << listedTopic(id, {});
        answer("GET", kListPath, QVariantMap{{"topic_list", topics}});
        auto* list = new PostsListViewController;
        list->setListCategory(QStringLiteral("user_topic"));
        list->setView_id(QStringLiteral("88"));
        pushOnOpener(list, height);
        ASSERT_TRUE(waitUntil([&] { return list->list() && list->list()->count() == 10 && !list->list()->isBusy(); }));
        TableView* table = list->tableView();
        auto* footer = table->findChild<PullRefreshControl*>(QStringLiteral("postsFooter"));
        ASSERT_TRUE(footer);

        QVariantList more;
        for (int id = 911; id < 913; ++id)
            more << listedTopic(id, {});
        answer("GET", kListPath, QVariantMap{{"topic_list", more}}, 400);
        table->setContentOffset(table->maximumContentOffset(), false);
        footer->beginRefreshing();
        ASSERT_EQ(footer->state(), PullRefreshControl::State::Refreshing);
        list->comment(list->list()->rowAt(9));
        ASSERT_TRUE(waitUntil([&] { return bar(list)->isOpen(); }));
        const auto barTop = [&] { return bar(list)->barView()->mapTo(window.get(), QPoint(0, 0)).y(); };
        const auto bottomOf = [&](QWidget* widget) {
            return widget->mapTo(window.get(), QPoint(0, widget->height())).y();
        };

        table->setContentOffset(table->maximumContentOffset(), false);
        TestUi::settle();
        EXPECT_LE(bottomOf(footer), barTop()) << "the loading footer is under the bar";
        TestUi::saveScreenshot(window.get(), QStringLiteral("post_list_bar_loading%1").arg(height == 480 ? "_480" : ""));

        ASSERT_TRUE(waitUntil([&] { return list->list()->count() == 12 && !list->list()->isBusy(); }));
        table->setContentOffset(table->maximumContentOffset(), false);
        TestUi::settle();
        TableViewCell* last = table->cellForRow(IndexPath{0, 11});
        ASSERT_TRUE(last);
        EXPECT_LE(bottomOf(last), barTop()) << "the last row ends under the bar";
        TestUi::saveScreenshot(window.get(), QStringLiteral("post_list_bar_end%1").arg(height == 480 ? "_480" : ""));

        bar(list)->close(false);
        table->setContentOffset(table->maximumContentOffset(), false);
        TestUi::settle();
        EXPECT_EQ(table->contentInset(), QMargins()) << "the bar took back all it added";
        EXPECT_EQ(bottomOf(last), bottomOf(table));
        navigation->popViewController(false);
        TestUi::settle();
    }
}
