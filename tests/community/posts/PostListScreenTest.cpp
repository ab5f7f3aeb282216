#include "PostsScreenFixture.h"

#include "community/details/CommentBar.h"
#include "community/details/PostsDetailsViewController.h"
#include "community/posts/PostsListViewController.h"
#include "community/posts/PostsTableViewCell.h"
#include "community/posts/ReviewCell.h"
#include "community/posts/PostsLikeCell.h"
#include "community/CollectButton.h"
#include "community/ReviewButton.h"
#include "community/LikeButton.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Pasteboard.h"
#include "platform/kit/PhotoBrowser.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/ViewController.h"
#include "store/PostsCache.h"
#include "ui/RequestFailView.h"

#include "support/Finger.h"

#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>

namespace {

class PostListScreenTest : public PostsScreenFixture
{
protected:
    PostsListViewController* openList(const QString& category, const QString& viewId = QString())
    {
        auto* list = new PostsListViewController;
        list->setListCategory(category);
        list->setView_id(viewId);
        list->setTitle(QStringLiteral("开启者的标题"));
        pushOnOpener(list);
        return list;
    }
    PostsTableViewCell* row(int index) const
    {
        return shownNamed<PostsTableViewCell>(window.get(), QStringLiteral("postRow%1").arg(index));
    }
    QString rowText(int index) const
    {
        PostsTableViewCell* cell = row(index);
        return cell ? cell->contentLabel()->text() : QString();
    }
    // A post with pictures, likers, a measurement and review threads.
    static QVariantMap richTopic()
    {
        QVariantMap t = topic(0);
        t.insert("content", "周末去爬山，体脂又降了一点 www.quenvar.test/mountain 看看吧");
        t.insert("essence", 1);
        t.insert("hot", 1);
        t.insert("topic_type", 1);
        t.insert("measurement_id", "77");
        t.insert("like_count", 12);
        t.insert("like_list", QVariantList{QVariantMap{{"user_id", 41}, {"account_name", "小红"}},
                                           QVariantMap{{"user_id", 42}, {"account_name", "阿强"}}});
        QVariantList pictures;
        for (int i = 0; i < 3; ++i)
            pictures << QVariantMap{{"thumb", QStringLiteral("http://127.0.0.1:1/t%1.png").arg(i)},
                                    {"enlarge", QStringLiteral("http://127.0.0.1:1/e%1.png").arg(i)}};
        t.insert("img_list", pictures);
        t.insert("review_count", 5);
        const QVariantList thread{
            QVariantMap{{"id", 1}, {"user_id", 41}, {"account_name", "小红:跑团"}, {"content", "好厉害 http://quenvar.test/a"},
                        {"topic_to", 0}, {"role_type", 0}, {"img_list", QVariantList{QVariantMap{{"thumb", "x"}}}}},
            QVariantMap{{"id", 2}, {"user_id", 40}, {"account_name", "跑者"}, {"content", "谢谢"},
                        {"topic_to", 41}, {"topic_to_name", "小红:跑团"}, {"topic_to_role_type", 0}, {"img_list", QVariantList()}}};
        t.insert("review_list", QVariantList{QVariant(thread)});
        return t;
    }
};

TEST_F(PostListScreenTest, CachedPageAtOnceThenTheServersWithTheKindsRequest)
{
    PostsCache::shareCache().setDic(page({topic(7)}), "PostsListCache_user_topic_88");
    answerList(page({topic(1), topic(2)}, 3), 400);
    PostsListViewController* list = openList("user_topic", "88");
    EXPECT_EQ(rowText(0), "今天跑了10公里");
    EXPECT_EQ(list->title(), "话题");
    ASSERT_TRUE(waitUntil([&] { return rowText(1) == "今天跑了5公里"; }));
    EXPECT_EQ(rowText(0), "今天跑了4公里");

    ASSERT_EQ(requestsTo(kListPath).size(), 1);
    const RecordedRequest first = requestsTo(kListPath).first();
    EXPECT_EQ(field(first, "topic_class"), "user_topic");
    EXPECT_EQ(field(first, "user_id"), "1024");
    EXPECT_EQ(field(first, "view_id"), "88");
    EXPECT_EQ(field(first, "page"), "1");

    // More: after the last row's raw stamp, without "page"; appended, not cached.
    answerList(page({topic(3)}, 4));
    list->footer()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return !rowText(2).isEmpty() && !list->footer()->isRefreshing(); }));
    const RecordedRequest more = requestsTo(kListPath).last();
    EXPECT_EQ(field(more, "last_update_time"), "2015-03-30 11:48:00");
    EXPECT_FALSE(hasField(more, "page"));
    EXPECT_EQ(PostsCache::shareCache().dicWithKey("PostsListCache_user_topic_88").value("topic_list").toList().size(), 2);

    // Coming back from a pushed screen asks nothing again.
    navigation->pushViewController(new ViewController, false);
    navigation->popViewController(false);
    TestUi::settle();
    EXPECT_EQ(requestsTo(kListPath).size(), 2);
}

TEST_F(PostListScreenTest, TheFirstPageDimsThePageUnderTheBarUntilItsReply)
{
    answerList(page({topic(1)}, 3), 600);
    PostsListViewController* list = openList("user_topic", "88");
    QWidget* dim = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dim = TestUi::findWidget(nullptr, "loadAnimationBackView");
        return dim && dim->isVisible();
    }));
    // Black at a fifth, from under the navigation bar to the bottom of the window.
    EXPECT_EQ(dim->geometry(), QRect(0, 64, 320, 568 - 64));
    ASSERT_NE(list->firstPageOverlay(), nullptr);
    EXPECT_EQ(list->firstPageOverlay()->parentWidget(), dim);
    ASSERT_TRUE(waitUntil([&] { return !rowText(0).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return !dim->isVisible(); }));

    // Left before its reply, the list takes its dimming along.
    answerList(page({topic(2)}, 3), 600);
    auto* second = openList("user_topic", "89");
    QPointer<QWidget> secondDim;
    ASSERT_TRUE(waitUntil([&] {
        secondDim = second->firstPageOverlay() ? second->firstPageOverlay()->parentWidget() : nullptr;
        return secondDim && secondDim->isVisible();
    }));
    navigation->popViewController(false);
    ASSERT_TRUE(waitUntil([&] { return secondDim.isNull(); }));
}

TEST_F(PostListScreenTest, EmptyServerPageSaysSoAndItsButtonLeaves)
{
    struct Case {
        QString category;
        QString message;
    };
    for (const Case& c : {Case{"friend", "您的好友没有新的动态"}, Case{"member_topic", ""}}) {
        answerList(page({}));
        window = std::make_unique<Window>();
        PostsListViewController* list = openList(c.category);
        ASSERT_TRUE(waitUntil([] { return TestUi::shownAlert() != nullptr; }));
        EXPECT_EQ(TestUi::shownAlert()->title(), "温馨提示");
        EXPECT_EQ(TestUi::alertMessage(), c.message);
        EXPECT_EQ(topScreen(), list);
        ASSERT_TRUE(TestUi::answerAlert(0));
        ASSERT_TRUE(waitUntil([&] { return topScreen() && topScreen()->objectName() == "opener"; }));
    }
}

TEST_F(PostListScreenTest, FailedFirstPageCoversTheListUntilItsReloadButton)
{
    refuse("GET", kListPath, QStringLiteral("服务器维护中"));
    PostsListViewController* list = openList("friend");
    ASSERT_TRUE(waitUntil([&] { return list->requestFailView()->isVisible(); }));
    EXPECT_EQ(TestUi::shownAlert(), nullptr);

    answerList(page({topic(0)}));
    list->requestAgain();
    ASSERT_TRUE(waitUntil([&] { return !rowText(0).isEmpty(); }));
    EXPECT_FALSE(list->requestFailView()->isVisible());

    // A refresh that fails says so instead and lets its control go.
    refuse("GET", kListPath, QStringLiteral("Internal Server Error"));
    list->header()->beginRefreshing();
    ASSERT_TRUE(waitUntil([] { return TestUi::shownAlert() != nullptr; }));
    EXPECT_EQ(TestUi::alertMessage(), "亲，网络不给力哦！");
    EXPECT_FALSE(list->header()->isRefreshing());
    EXPECT_EQ(rowText(0), "今天跑了3公里");
}

TEST_F(PostListScreenTest, OfflineKeepsTheCachedRowsAndAPullWhileBusyLetsGo)
{
    PostsCache::shareCache().setDic(page({topic(0)}), "PostsListCache_friend_(null)");
    setReachable(false);
    PostsListViewController* list = openList("friend");
    EXPECT_EQ(rowText(0), "今天跑了3公里");
    EXPECT_EQ(TestUi::alertMessage(), "请保持网络畅通！");
    EXPECT_TRUE(requestsTo(kListPath).isEmpty());
    TestUi::dismissAlerts();

    setReachable(true);
    answerList(page({topic(1)}), 800);
    list->header()->beginRefreshing();
    ASSERT_TRUE(list->list()->isBusy());
    list->footer()->beginRefreshing();
    EXPECT_FALSE(list->footer()->isRefreshing());
    ASSERT_TRUE(waitUntil([&] { return rowText(0) == "今天跑了4公里"; }));
    EXPECT_EQ(requestsTo(kListPath).size(), 1);
}

TEST_F(PostListScreenTest, RowTapWaitsForTheListsRequestThenOpensThePost)
{
    answerList(page({topic(0)}));
    PostsListViewController* list = openList("friend");
    ASSERT_TRUE(waitUntil([&] { return row(0) != nullptr && !list->list()->isBusy(); }));
    answerList(page({topic(0)}), 600);
    list->header()->beginRefreshing();
    Finger::tapAt(row(0), QPoint(160, row(0)->height() - 5));
    TestUi::settle();
    EXPECT_EQ(topScreen(), list);
    ASSERT_TRUE(waitUntil([&] { return !list->list()->isBusy(); }));
    Finger::tapAt(row(0), QPoint(160, row(0)->height() - 5));
    ASSERT_TRUE(waitUntil([&] { return topScreen() != list; }));
    EXPECT_EQ(list->currentClickRow(), 0);
}

TEST_F(PostListScreenTest, ChangesOnThePostsDetailsComeBackIntoItsRow)
{
    answerList(page({topic(0), topic(1)}));
    PostsListViewController* list = openList("friend");
    ASSERT_TRUE(waitUntil([&] { return row(1) != nullptr && !list->list()->isBusy(); }));
    Finger::tapAt(row(1)->contentLabel(), QPoint(10, 5));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<PostsDetailsViewController*>(topScreen()) != nullptr; }));
    auto* details = qobject_cast<PostsDetailsViewController*>(topScreen());
    EXPECT_EQ(details->posts()->topicId(), "901");
    EXPECT_EQ(list->currentClickRow(), 1);

    // A reply written there: the details screen hands its copy of the post back.
    Posts replied = *details->posts();
    replied.setReviewCount(1);
    replied.setReviewList(QVariantList{QVariant(QVariantList{QVariantMap{{"user_id", 1024}, {"account_name", "owner_li"},
                                                                         {"content", "加油"}, {"topic_to", 0}}})});
    list->refreshReviewListWithDetailsControllerPosts(&replied);
    navigation->popViewController(false);
    TestUi::settle();
    EXPECT_EQ(row(1)->reviewButton()->title(), "1");
    EXPECT_EQ(row(1)->reviewLine(0)->reviewCellFrame().text(), "owner_li:加油");
    EXPECT_EQ(rowText(0), "今天跑了3公里");
    EXPECT_EQ(requestsTo(kListPath).size(), 1);
}

TEST_F(PostListScreenTest, ACommentAnsweredAfterItsPostWasLeftReachesTheListsRow)
{
    answerList(page({topic(0), topic(1)}));
    PostsListViewController* list = openList("friend");
    ASSERT_TRUE(waitUntil([&] { return row(1) != nullptr && !list->list()->isBusy(); }));
    ASSERT_EQ(row(1)->reviewButton()->title(), "0");
    answerDetails(topic(1));
    Finger::tapAt(row(1)->contentLabel(), QPoint(10, 5));
    ASSERT_NO_FATAL_FAILURE(commentOnTheDetailsAndLeaveBeforeTheAnswer(QStringLiteral("晚到的评论"), 700));
    EXPECT_EQ(row(1)->reviewButton()->title(), "0") << "the answer is still out";

    ASSERT_TRUE(waitUntil([&] { return row(1) && row(1)->reviewButton()->title() == "1"; }, 10000));
    TestUi::settle();
    EXPECT_EQ(row(1)->reviewLine(0)->reviewCellFrame().text(), "owner_li:晚到的评论");
    EXPECT_EQ(row(0)->reviewButton()->title(), "0");
    // Taken in once, whatever the list hears afterwards.
    answerList(page({topic(0), topic(1)}));
    list->header()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return !list->list()->isBusy(); }));
    TestUi::settle();
    EXPECT_EQ(row(1)->reviewButton()->title(), "1") << "a page read before the answer is not counted twice";
    list->list()->takeInReviews();
    EXPECT_EQ(row(1)->reviewButton()->title(), "1");
}

TEST_F(PostListScreenTest, SessionTakenOverSignsOut)
{
    refuse("GET", kListPath, QStringLiteral("您的账号已在另外一台设备上登录，请重新登录！"), 40101);
    openList("friend");
    ASSERT_TRUE(waitUntil([&] { return window->rootViewController() != navigation.data(); }));
    EXPECT_EQ(TestUi::alertMessage(), "您的账号已在另外一台设备上登录，请重新登录！");
}

TEST_F(PostListScreenTest, LikeShowsAtOnceAndATakenBackLikeReturns)
{
    answerList(page({topic(0), topic(1)}));
    PostsListViewController* list = openList("friend");
    ASSERT_TRUE(waitUntil([&] { return row(0) != nullptr && row(1) != nullptr; }));

    answer("POST", kLikePath, QVariantMap{{"topic_id", 900}}, 300);
    // Only the liked row is built again: the next row keeps its cell and what it shows.
    const PostsTableViewCell* next = row(1);
    const QString nextText = rowText(1);
    ASSERT_TRUE(TestUi::tap(row(0)->likeButton()));
    EXPECT_EQ(row(1), next);
    EXPECT_EQ(rowText(1), nextText);
    EXPECT_EQ(row(0)->likeButton()->title(), "6");
    EXPECT_TRUE(row(0)->likeButton()->isSelectedState());
    EXPECT_TRUE(row(0)->likersLine()->isVisible());
    EXPECT_EQ(row(0)->likersLine()->likeLabel()->text(), "owner_li等6人觉得很赞");
    // A collect while the like is out does nothing.
    ASSERT_TRUE(TestUi::tap(row(0)->collectButton()));
    EXPECT_EQ(row(0)->collectButton()->title(), "3");
    ASSERT_TRUE(server->waitForRequests(2));
    const RecordedRequest liked = requestsTo(kLikePath).last();
    EXPECT_EQ(field(liked, "request_flag"), "1");
    EXPECT_EQ(field(liked, "topic_id"), "900");
    EXPECT_EQ(field(liked, "user_id"), "1024");
    ASSERT_TRUE(waitUntil([&] { return !row(0)->isRequesting(); }));
    EXPECT_TRUE(requestsTo(kCollectPath).isEmpty());

    // Taken back: refused in plain Chinese, that text; else the network text.
    struct Case {
        QString refusal;
        QString shown;
    };
    for (const Case& c : {Case{"操作太频繁", "操作太频繁"}, Case{"Bad Gateway", "亲，网络不给力哦！"}}) {
        refuse("POST", kLikePath, c.refusal);
        ASSERT_TRUE(TestUi::tap(row(0)->likeButton()));
        ASSERT_TRUE(waitUntil([] { return TestUi::shownAlert() != nullptr; }));
        EXPECT_EQ(TestUi::alertMessage(), c.shown);
        EXPECT_EQ(row(0)->likeButton()->title(), "6");
        EXPECT_TRUE(row(0)->likeButton()->isSelectedState());
        EXPECT_EQ(field(requestsTo(kLikePath).last(), "request_flag"), "0");
        TestUi::dismissAlerts();
    }
    setReachable(false);
    const int sent = int(requestsTo(kLikePath).size());
    ASSERT_TRUE(TestUi::tap(row(0)->likeButton()));
    EXPECT_EQ(TestUi::alertMessage(), "请保持网络畅通！");
    EXPECT_EQ(row(0)->likeButton()->title(), "6");
    EXPECT_EQ(requestsTo(kLikePath).size(), sent);
    EXPECT_EQ(list->list()->rowAt(0)->posts()->likeList()->size(), 1);
}

TEST_F(PostListScreenTest, LikeRefusedForATakenOverSessionSignsOut)
{
    answerList(page({topic(0)}));
    openList("friend");
    ASSERT_TRUE(waitUntil([&] { return row(0) != nullptr; }));
    refuse("POST", kLikePath, QStringLiteral("您的账号已在另外一台设备上登录，请重新登录！"), 40101);
    ASSERT_TRUE(TestUi::tap(row(0)->likeButton()));
    ASSERT_TRUE(waitUntil([&] { return window->rootViewController() != navigation.data(); }));
}

TEST_F(PostListScreenTest, UncollectingInTheCollectionTakesTheRowOutUnlessTakenBack)
{
    QVariantMap collected = topic(0);
    collected.insert("collect_flag", 1);
    answerList(page({collected, topic(1)}));
    PostsListViewController* list = openList("my_collect");
    ASSERT_TRUE(waitUntil([&] { return row(1) != nullptr; }));

    // Offline the un-collect is taken back at once: the row stays where it was.
    setReachable(false);
    ASSERT_TRUE(TestUi::tap(row(0)->collectButton()));
    TestUi::dismissAlerts();
    ASSERT_EQ(list->list()->count(), 2);
    EXPECT_EQ(rowText(0), "今天跑了3公里");
    EXPECT_TRUE(row(0)->collectButton()->isSelectedState());

    setReachable(true);
    answer("POST", kCollectPath, QVariantMap{{"topic_id", 900}});
    ASSERT_TRUE(TestUi::tap(row(0)->collectButton()));
    EXPECT_EQ(list->list()->count(), 1);
    EXPECT_EQ(rowText(0), "今天跑了4公里");
    ASSERT_TRUE(server->waitForRequests(2));
    EXPECT_EQ(field(requestsTo(kCollectPath).last(), "request_flag"), "0");
}

TEST_F(PostListScreenTest, TopicFlagMinusTwoTakesNoActions)
{
    QVariantMap locked = topic(0);
    locked.insert("topic_flag", -2);
    answerList(page({locked}));
    openList("friend");
    ASSERT_TRUE(waitUntil([&] { return row(0) != nullptr; }));
    ASSERT_TRUE(TestUi::tap(row(0)->likeButton()));
    ASSERT_TRUE(TestUi::tap(row(0)->collectButton()));
    EXPECT_EQ(row(0)->likeButton()->title(), "5");
    EXPECT_TRUE(requestsTo(kLikePath).isEmpty());
    EXPECT_TRUE(requestsTo(kCollectPath).isEmpty());
}

TEST_F(PostListScreenTest, RowOfPicturesLikersReviewsAndAMeasurement)
{
    answerList(page({richTopic(), topic(1)}));
    openList("friend");
    ASSERT_TRUE(waitUntil([&] { return row(1) != nullptr; }));
    PostsTableViewCell* cell = row(0);
    EXPECT_TRUE(cell->measurementButton()->isVisible());
    EXPECT_TRUE(cell->essenceSign()->isVisible());
    EXPECT_TRUE(cell->hotSign()->isVisible());
    EXPECT_EQ(cell->imageListView()->size(), QSize(235, 75));
    EXPECT_EQ(cell->likersLine()->likeLabel()->text(), "小红，阿强等12人觉得很赞");
    EXPECT_EQ(cell->shownReviewLines(), 3);  // the two reviews and "..."
    EXPECT_EQ(cell->reviewLine(0)->reviewCellFrame().text(), "小红:跑团:好厉害 http://quenvar.test/a");
    EXPECT_TRUE(cell->reviewLine(0)->reviewSign()->isVisible());
    EXPECT_FALSE(cell->reviewLine(1)->reviewSign()->isVisible());
    EXPECT_EQ(cell->reviewLine(2)->reviewCellFrame().text(), "...");
    // Web links are sought only in the review's words, not in the names.
    QList<TextLink> addresses;
    for (const TextLink& link : cell->reviewLine(0)->contentLabel()->links())
        if (!link.data.isValid())
            addresses << link;
    ASSERT_EQ(addresses.size(), 1);
    EXPECT_EQ(addresses.first().location, QStringLiteral("小红:跑团:好厉害 ").size());
    TestUi::saveScreenshot(window.get(), "posts_list");

    useSmallScreen();
    answerList(page({richTopic(), topic(1)}));
    PostsListViewController* small = openList("friend");
    ASSERT_TRUE(waitUntil([&] { return row(1) != nullptr && !small->list()->isBusy(); }));
    TestUi::saveScreenshot(window.get(), "posts_list_480");
}

// Words of any script wrap whole, a word longer than a line still wraps inside it, and the line
// is as high as the words drawn in it.
TEST_F(PostListScreenTest, ReviewLinesAndPostTextsWrapBetweenWordsInEveryScript)
{
    const QString arabic = QStringLiteral("مرحبا بكم جميعا في مجموعة الجري الصباحي، نلتقي غدا عند البحيرة الكبيرة ونركض معا");
    const QString mixed = QStringLiteral("今天 ran ثمانية كيلومترات with أصدقائي في الحديقة العامة 真开心 "
                                         "والطقس كان جميلا جدا");
    const QString unbroken = QStringLiteral("سلام") + QString(60, QChar(0x0628)) + QStringLiteral(" تم");
    const QVariantList thread{
        QVariantMap{{"id", 1}, {"user_id", 41}, {"account_name", "سارة"}, {"content", arabic}, {"topic_to", 0}},
        QVariantMap{{"id", 2}, {"user_id", 42}, {"account_name", "跑者"}, {"content", mixed}, {"topic_to", 0}},
        QVariantMap{{"id", 3}, {"user_id", 43}, {"account_name", "阿强"}, {"content", unbroken}, {"topic_to", 41},
                    {"topic_to_name", "سارة"}}};
    QVariantMap post = topic(0);
    post.insert("content", arabic + QStringLiteral(" ") + mixed);
    post.insert("review_count", 3);
    post.insert("review_list", QVariantList{QVariant(thread)});

    const auto checkLabel = [](LinkLabel* label, const char* what) {
        SCOPED_TRACE(what);
        const QString text = label->text();
        // The label's frame was worked out before the row was built: it holds exactly the lines drawn.
        EXPECT_EQ(label->height(), label->sizeThatFits(label->width()).height());
        int start = 0;
        while (start < text.size()) {
            int end = text.indexOf(QLatin1Char(' '), start);
            if (end < 0)
                end = int(text.size());
            const QString word = text.mid(start, end - start);
            // Characters cut away by the line limit have no place.
            const QRectF first = label->characterRect(start);
            const QRectF last = label->characterRect(end - 1);
            // Chinese may break between any two characters; the words of other scripts may not.
            const bool breakable = std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.script() == QChar::Script_Han; });
            const bool fitsALine = QFontMetricsF(label->font()).horizontalAdvance(word) < label->width();
            if (!breakable && fitsALine && !first.isNull() && !last.isNull())
                EXPECT_EQ(first.top(), last.top()) << "a word broken between lines: " << word.toStdString();
            for (int i = start; i < end; ++i) {
                const QRectF box = label->characterRect(i);
                if (!box.isNull())
                    EXPECT_LE(box.right(), label->width() + 0.5) << "past the line's end at " << i;
            }
            start = end + 1;
        }
    };
    const auto checkRow = [&](PostsTableViewCell* cell) {
        checkLabel(cell->contentLabel(), "the post's text");
        ASSERT_EQ(cell->shownReviewLines(), 3);
        const char* lines[] = {"an Arabic review", "a mixed review", "a reply with one long word"};
        for (int i = 0; i < 3; ++i)
            checkLabel(cell->reviewLine(i)->contentLabel(), lines[i]);
        EXPECT_GT(cell->reviewLine(2)->contentLabel()->lineCount(), 1) << "the long word wraps";
    };

    answerList(page({post}));
    openList("friend");
    ASSERT_TRUE(waitUntil([&] { return row(0) != nullptr; }));
    TestUi::settle();
    checkRow(row(0));
    TestUi::saveScreenshot(window.get(), "posts_list_arabic");

    useSmallScreen();
    answerList(page({post}));
    PostsListViewController* small = openList("friend");
    ASSERT_TRUE(waitUntil([&] { return row(0) != nullptr && !small->list()->isBusy(); }));
    TestUi::settle();
    checkRow(row(0));
    TestUi::saveScreenshot(window.get(), "posts_list_arabic_480");
}

TEST_F(PostListScreenTest, CopyingAReviewTakesItsWordsAndAPostLinkOffersItself)
{
    answerList(page({richTopic()}));
    openList("friend");
    ASSERT_TRUE(waitUntil([&] { return row(0) != nullptr; }));
    ReviewCell* line = row(0)->reviewLine(0);
    Finger::longPress(line->contentLabel(), QPoint(20, 8), LinkLabel::longPressMilliseconds + 200);
    ASSERT_TRUE(waitUntil([] { return TestUi::shownAlert() != nullptr; }));
    EXPECT_EQ(TestUi::shownAlert()->buttonTitles(), QStringList({"复制", "取消"}));
    ASSERT_TRUE(TestUi::answerAlert(0));
    EXPECT_EQ(Pasteboard::string(), "好厉害 http://quenvar.test/a");
    ASSERT_TRUE(waitUntil([] { return TestUi::shownAlert() == nullptr; }));

    // A link in the post's text: its own button, then "复制".
    LinkLabel* text = row(0)->contentLabel();
    std::optional<TextLink> link;
    for (const TextLink& found : text->links())
        link = found;
    ASSERT_TRUE(link.has_value());
    const QRectF at = text->characterRect(link->location + 2);
    Finger::tapAt(text, at.center().toPoint());
    ASSERT_TRUE(waitUntil([] { return TestUi::shownAlert() != nullptr; }));
    EXPECT_EQ(TestUi::shownAlert()->buttonTitles(), QStringList({"www.quenvar.test/mountain", "复制", "取消"}));
    ASSERT_TRUE(TestUi::answerAlert(1));
    EXPECT_EQ(Pasteboard::string(), "www.quenvar.test/mountain");
}

TEST_F(PostListScreenTest, NamesOnAReviewLineOpenTheirPeople)
{
    answerList(page({richTopic()}));
    openList("friend");
    ASSERT_TRUE(waitUntil([&] { return row(0) != nullptr; }));
    // "跑者回复小红:跑团:谢谢": the answered person's name.
    LinkLabel* reply = row(0)->reviewLine(1)->contentLabel();
    Finger::tapAt(reply, reply->characterRect(5).center().toPoint());
    const QString detailPath = QStringLiteral("/api/v5/healths/user_detail.json");
    ASSERT_TRUE(waitUntil([&] { return !requestsTo(detailPath).isEmpty(); }));
    EXPECT_EQ(field(requestsTo(detailPath).first(), "view_id"), "41");
    EXPECT_EQ(field(requestsTo(detailPath).first(), "user_id"), "1024");
    EXPECT_FALSE(hasField(requestsTo(detailPath).first(), "club_id"));
}

TEST_F(PostListScreenTest, ThumbnailOpensTheBrowserOnItsPicture)
{
    answerList(page({richTopic()}));
    openList("friend");
    ASSERT_TRUE(waitUntil([&] { return row(0) != nullptr; }));
    PostsImageListView* grid = row(0)->imageListView();
    Finger::tapAt(grid, grid->thumbnail(2)->geometry().center());
    ASSERT_TRUE(waitUntil([&] { return grid->photoBrowser() != nullptr; }));
    EXPECT_EQ(grid->photoBrowser()->currentIndex(), 2);
    ASSERT_TRUE(waitUntil([&] { return grid->photoBrowser()->indexLabel()->text() == "3/3"; }));
    TestUi::saveScreenshot(window.get(), "posts_photo_browser");

    useSmallScreen();
    answerList(page({richTopic()}));
    PostsListViewController* small = openList("friend");
    ASSERT_TRUE(waitUntil([&] { return row(0) != nullptr && !small->list()->isBusy(); }));
    PostsImageListView* smallGrid = row(0)->imageListView();
    Finger::tapAt(smallGrid, smallGrid->thumbnail(0)->geometry().center());
    ASSERT_TRUE(waitUntil([&] { return smallGrid->photoBrowser() && smallGrid->photoBrowser()->indexLabel()->text() == "1/3"; }));
    TestUi::saveScreenshot(window.get(), "posts_photo_browser_480");
}

} // namespace
