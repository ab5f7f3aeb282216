#include "CircleScreenFixture.h"

#include "community/circles/CircleClubViewController.h"
#include "community/circles/CircleDetailsViewController.h"
#include "community/circles/CircleHomeHeadCell.h"
#include "community/circles/ClubEssenceAndServeViewController.h"
#include "community/circles/CreatedCircleHomeViewController.h"
#include "community/details/CommentBar.h"
#include "community/posts/PostsTableViewCell.h"
#include "community/LikeButton.h"
#include "community/rules/GonePosts.h"
#include "community/rules/TopicChanges.h"
#include "community/posts/PostsLabelText.h"
#include "community/posts/PostsLikeCell.h"
#include "platform/kit/LinkLabel.h"
#include "community/ReviewButton.h"
#include "platform/kit/TextView.h"
#include "community/details/ReleaseTopicViewController.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/SoftKeyboard.h"
#include "platform/kit/Transition.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "store/PostsCache.h"
#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"
#include "ui/RequestFailView.h"

#include <QApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSet>
#include <QTest>

#include <cmath>

namespace {

QVariantList feedTopics(int count)
{
    QVariantList topics;
    for (int i = 0; i < count; ++i)
        topics << QVariantMap{{"topic_id", 100 + i},
                              {"content", QStringLiteral("第%1条：今天也按时称了体重，坚持就是胜利").arg(i + 1)},
                              {"club_name", "健康管理中心"},
                              {"topic_flag", 0},
                              {"like_count", i},
                              {"review_count", 0},
                              {"created_at", "2026-12-01 08:00:00"},
                              {"updated_at", QStringLiteral("2026-12-01 08:%1:00").arg(59 - i, 2, 10, QLatin1Char('0'))},
                              {"user_info", QVariantMap{{"user_id", 300 + i}, {"account_name", "跑者"}, {"role_type", 0}}}};
    return topics;
}

// The app's measure, counting the texts it measured.
class CountingLabelText : public PostsLabelText
{
public:
    mutable int measured = 0;
    QSizeF textSize(const QString& text, const Style& style, qreal width) const override
    {
        ++measured;
        return PostsLabelText::textSize(text, style, width);
    }
};

} // namespace

namespace {

class CircleFeedTest : public CircleScreenFixture
{
protected:
    static QVariantMap feedReply(const QString& name, int topics = 0, int members = 12345)
    {
        QVariantMap reply = circleDic(5, 1, 4, 2, members);
        reply.insert("club_name", name);
        reply.insert("club_code", "J5");
        reply.insert("topic_count", topics);
        reply.insert("page", 1);
        reply.insert("topic_list", QVariantList());
        return reply;
    }

    // The institution's home with its feed shown.
    CircleClubViewController* openFeed()
    {
        home = new ClubEssenceAndServeViewController;
        home->setCircle(Circle(circleDic(5, 1, 4, 2)));
        pushOnOpener(home);
        return qobject_cast<CircleClubViewController*>(home->currentSelectedController());
    }

    // The two homes whose feed has a head row: an institution's and a user circle's.
    struct Feed {
        const char* name;
        std::function<CircleTopicFeed*()> open;
    };
    QList<Feed> bothFeeds()
    {
        return {
            {"an institution's feed", [this]() -> CircleTopicFeed* { return openFeed(); }},
            {"a user circle's home", [this]() -> CircleTopicFeed* {
                 auto* home = new CreatedCircleHomeViewController;
                 home->setCircle(Circle(circleDic(5, 0, 4, 1)));
                 pushOnOpener(home);
                 return qobject_cast<CircleTopicFeed*>(home->currentSelectedController());
             }},
        };
    }

    static CircleHomeHeadCell* head(CircleClubViewController* feed)
    {
        return qobject_cast<CircleHomeHeadCell*>(feed->tableView()->cellForRow({0, 0}));
    }

    QPointer<ClubEssenceAndServeViewController> home;
};

} // namespace

TEST_F(CircleFeedTest, StoredHeadFirstThenTheServersWhichIsStoredAgain)
{
    PostsCache::shareCache().setDic(feedReply("缓存的中心", 3), "CircleClubViewCache_5");
    answer(kFeedPath, feedReply("服务器的中心", 0), 300);
    CircleClubViewController* feed = openFeed();
    ASSERT_NE(head(feed), nullptr);
    EXPECT_EQ(TestUi::text(head(feed)->nameLabel()), "缓存的中心(J5)");
    EXPECT_EQ(TestUi::text(head(feed)->topicCountLabel()), "3");
    ASSERT_TRUE(waitUntil([&] { return TestUi::text(head(feed)->nameLabel()) == "服务器的中心(J5)"; }));
    // Counts go through the community's short count text; a circle without topics shows "0".
    EXPECT_EQ(TestUi::text(head(feed)->memberCountLabel()), "1.2万");
    EXPECT_EQ(TestUi::text(head(feed)->topicCountLabel()), "0");
    EXPECT_EQ(feed->tableView()->numberOfRows(0), 1);
    EXPECT_EQ(TestUi::alertMessage(), "") << "no topics is no message";
    EXPECT_EQ(PostsCache::shareCache().dicWithKey("CircleClubViewCache_5").value("club_name").toString(), "服务器的中心");
    // The head row serves the head only: the feed keeps the circle its home gave it.
    EXPECT_EQ(feed->circle().clubName(), "圈子5");

    const RecordedRequest sent = requestsTo(kFeedPath).at(0);
    EXPECT_EQ(sent.field("user_id"), "1024");
    EXPECT_EQ(sent.field("view_id"), "5");
    EXPECT_EQ(sent.field("request_flag"), "club");
    EXPECT_EQ(sent.field("page"), "1");
}

TEST_F(CircleFeedTest, OfflineFirstOpenAlertsWithoutTheFailureView)
{
    setReachable(false);
    CircleClubViewController* feed = openFeed();
    EXPECT_EQ(TestUi::alertMessage(), "请保持网络畅通！");
    EXPECT_EQ(feed->tableView()->numberOfRows(0), 0);
    EXPECT_FALSE(feed->requestFailView()->isVisible());
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(CircleFeedTest, ServerFailureShowsTheFailureViewAndItsButtonAsksAgain)
{
    refuse(kFeedPath, QStringLiteral("服务器忙"));
    CircleClubViewController* feed = openFeed();
    ASSERT_TRUE(waitUntil([&] { return feed->requestFailView()->isVisible() && !feed->isShowingOverlay(); }));
    EXPECT_EQ(TestUi::alertMessage(), "");
    answer(kFeedPath, feedReply("健康管理中心"));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(feed->requestFailView(), "requestFailReload")));
    EXPECT_FALSE(feed->requestFailView()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return feed->headCircle().has_value(); }));
    EXPECT_EQ(requestsTo(kFeedPath).size(), 2);
}

namespace {

// A feed whose first page failed over the posts kept from before, as a stale home tile opens a
// circle deleted meanwhile.
class CircleFeedFailureTest : public CircleFeedTest
{
protected:
    // The failure view's ground above its picture, as the screen shows it (the grab offscreen).
    QSet<QRgb> colorsAbovePicture(CircleClubViewController* feed)
    {
        RequestFailView* view = feed->requestFailView();
        const QImage shown = TestEnvironment::onRealDisplay() ? TestUi::pictureOnScreen(window.get())
                                                              : window->grab().toImage();
        const QPoint top = view->mapTo(window.get(), QPoint(0, 0));
        const int bottom = view->pictureView()->mapTo(window.get(), QPoint(0, 0)).y() - 2;
        QSet<QRgb> colors;
        for (int y = top.y(); y < bottom; ++y)
            for (int x = top.x(); x < top.x() + view->width(); ++x)
                colors.insert(shown.pixel(x, y));
        return colors;
    }
};

} // namespace

TEST_F(CircleFeedFailureTest, TheFailureViewCoversThePostsBehindItAndARefusalSaysTheServersWords)
{
    struct Case {
        const char* what;
        QString serverSays;
        QString shown;
    };
    const QString networkText = QStringLiteral("咦？网络出错了，请检查网络连接");
    const Case cases[] = {
        {"a circle deleted meanwhile", QStringLiteral("无法查看该圈子的话题！"), QStringLiteral("无法查看该圈子的话题！")},
        {"words with Latin letters", QStringLiteral("Internal Server Error"), networkText},
    };
    for (const int height : {568, 480}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(height));
            useScreenHeight(height);
            QVariantMap kept = feedReply("健康管理中心", 3, 356);
            kept.insert("topic_list", feedTopics(3));
            PostsCache::shareCache().setDic(kept, "CircleClubViewCache_5");
            refuse(kFeedPath, c.serverSays);
            CircleClubViewController* feed = openFeed();
            ASSERT_TRUE(waitUntil([&] { return feed->requestFailView()->isVisible() && !feed->isShowingOverlay(); }));
            TestUi::settle();
            EXPECT_EQ(TestUi::text(feed->requestFailView()->messageLabel()), c.shown);
            EXPECT_EQ(TestUi::alertMessage(), "");
            // Once the first page's veil has faded: the page's ground alone, nothing of the posts.
            EXPECT_TRUE(waitUntil([&] { return colorsAbovePicture(feed) == QSet<QRgb>{qRgb(250, 250, 250)}; }))
                << colorsAbovePicture(feed).size() << " colours show through";
            if (c.shown != networkText)
                TestUi::saveScreenshot(window.get(), height == 568 ? QString("circles_feed_refused")
                                                                    : QString("circles_feed_refused_480"));
            // A reload that fails on the network again says so, not the earlier refusal.
            refuse(kFeedPath, QStringLiteral("Bad Gateway"));
            ASSERT_TRUE(TestUi::tap(TestUi::findWidget(feed->requestFailView(), "requestFailReload")));
            ASSERT_TRUE(waitUntil([&] { return feed->requestFailView()->isVisible() && !feed->isShowingOverlay(); }));
            EXPECT_EQ(TestUi::text(feed->requestFailView()->messageLabel()), networkText);
        }
    }
}

TEST_F(CircleFeedTest, HeadRowOpensTheDetailsOfTheServersCircleOnceAndLeavingEndsOnTheRoot)
{
    answer(kFeedPath, feedReply("健康管理中心"));
    CircleClubViewController* feed = openFeed();
    ASSERT_TRUE(waitUntil([&] { return head(feed) && !feed->isBusy() && !feed->isShowingOverlay(); }));

    setReachable(false);
    Finger::tapAt(head(feed), QPoint(60, 40));
    EXPECT_EQ(TestUi::alertMessage(), "请保持网络畅通！");
    TestUi::dismissAlerts();
    EXPECT_EQ(topScreen(), home.data());
    setReachable(true);

    QVariantMap details = circleDic(5, 1, 4, 2, 77);
    details.insert("club_name", "详情的中心");
    answer(kDetailPath, details, 400);
    // A second tap while the details are out sends nothing and opens no second page.
    Finger::tapAt(head(feed), QPoint(60, 40));
    EXPECT_TRUE(feed->isBusy());
    Finger::tapAt(head(feed), QPoint(60, 40));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<CircleDetailsViewController*>(topScreen()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !feed->isBusy(); }));
    TestUi::settle();
    EXPECT_EQ(requestsTo(kDetailPath).size(), 1);
    EXPECT_EQ(navigation->viewControllers().size(), 3) << "one details page over the circle's home";
    EXPECT_EQ(requestsTo(kDetailPath).at(0).field("club_id"), "5");
    EXPECT_EQ(qobject_cast<CircleDetailsViewController*>(topScreen())->circle().clubName(), "详情的中心");

    answerPost(kJoinExitPath);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(topScreen(), "exitCircleButton")));
    ASSERT_TRUE(TestUi::answerAlert(1));
    ASSERT_TRUE(waitUntil([&] { return navigation->viewControllers().size() == 1; }));
    EXPECT_EQ(topScreen()->objectName(), "opener");
}

TEST_F(CircleFeedTest, TapsWhileARequestIsOutDoNothing)
{
    answer(kFeedPath, feedReply("健康管理中心"));
    CircleClubViewController* feed = openFeed();
    ASSERT_TRUE(waitUntil([&] { return head(feed) && !feed->isBusy() && !feed->isShowingOverlay(); }));
    answer(kFeedPath, feedReply("健康管理中心"), 600);
    feed->releaseTopicSuccess();
    ASSERT_TRUE(feed->isBusy());
    Finger::tapAt(head(feed), QPoint(60, 40));
    ASSERT_TRUE(waitUntil([&] { return !feed->isBusy() && !feed->isShowingOverlay(); }));
    TestUi::settle();
    EXPECT_TRUE(requestsTo(kDetailPath).isEmpty());
    EXPECT_EQ(topScreen(), home.data());
}

TEST_F(CircleFeedTest, FirstPageAskedWhileBusyWaitsForTheRequestOut)
{
    answer(kFeedPath, feedReply("健康管理中心"), 500);
    CircleClubViewController* feed = openFeed();
    ASSERT_TRUE(feed->isBusy());
    // A publish while the first page is still out: the reload goes after it, never beside it.
    feed->releaseTopicSuccess();
    TestUi::settle();
    ASSERT_TRUE(server->waitForRequests(1));
    QTest::qWait(100);
    EXPECT_EQ(requestsTo(kFeedPath).size(), 1);
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kFeedPath).size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return !feed->isBusy() && !feed->isShowingOverlay(); }));
}

TEST_F(CircleFeedTest, PublishButtonStandsOverTheHeadAndRisesForTheKeyboard)
{
    answer(kFeedPath, feedReply("健康管理中心"));
    CircleClubViewController* feed = openFeed();
    ASSERT_TRUE(waitUntil([&] { return head(feed) && !feed->isBusy() && !feed->isShowingOverlay(); }));
    Button* button = feed->releaseTopicButton();
    EXPECT_EQ(button->geometry(), QRect(225, 140, 95, 26));
    EXPECT_TRUE(TestUi::isTappable(button));

    feed->keyBoardWillChangeFrame(216);
    ASSERT_TRUE(waitUntil([&] { return button->y() == 10; }));
    // Shown again standing at its top, the feed puts the button back.
    feed->viewDidAppear(false);
    ASSERT_TRUE(waitUntil([&] { return button->y() == 140; }));

    // A publish from a shared picture leaves the publish screen right under a circle's home:
    // keyboards there leave this feed alone.
    auto* publish = new ReleaseTopicViewController;
    publish->setCircle(Circle(circleDic(6, 1, 4, 1)));
    auto* sharedHome = new ClubEssenceAndServeViewController;
    sharedHome->setCircle(Circle(circleDic(6, 1, 4, 1)));
    navigation->pushViewController(publish, false);
    navigation->pushViewController(sharedHome, false);
    TestUi::settle();
    feed->keyBoardWillChangeFrame(216);
    TestUi::settle();
    EXPECT_EQ(button->y(), 140);
}

TEST_F(CircleFeedTest, PublishSuccessReloadsFromTheTop)
{
    answer(kFeedPath, feedReply("健康管理中心"));
    CircleClubViewController* feed = openFeed();
    ASSERT_TRUE(waitUntil([&] { return head(feed) && !feed->isBusy() && !feed->isShowingOverlay(); }));
    answer(kFeedPath, feedReply("发布后的中心"));
    feed->releaseTopicSuccess();
    EXPECT_EQ(feed->tableView()->contentOffset().y(), 0);
    ASSERT_TRUE(waitUntil([&] { return TestUi::text(head(feed)->nameLabel()) == "发布后的中心(J5)"; }));
    EXPECT_EQ(feed->releaseTopicButton()->y(), 140);
}

// The user scrolls the feed down (the button rides up to the top), taps 发布话题, types on the
// publish screen with the keys up and sends: back on the feed at its top, the button stands
// where it started, over the head's picture, not at the top of the screen.
TEST_F(CircleFeedTest, APublishFromTheScrolledFeedPutsTheButtonBackAtItsStart)
{
    // As on the phone: the button slides where it goes, and the keys going down as 发送 is tapped
    // start a slide that the answer, quick from a near server, comes in the middle of.
    const bool animated = Transition::animationsEnabled();
    Transition::setAnimationsEnabled(true);
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        useScreenHeight(height);
        QVariantMap reply = feedReply("健康管理中心", 8);
        reply.insert("topic_list", feedTopics(8));
        answer(kFeedPath, reply);
        CircleClubViewController* feed = openFeed();
        ASSERT_TRUE(waitUntil([&] { return feed->tableView()->numberOfRows(0) == 9 && !feed->isBusy(); }));
        Button* button = feed->releaseTopicButton();
        feed->tableView()->setContentOffset(QPointF(0, 250));
        feed->scrollViewDidEndDragging(feed->tableView(), false);
        ASSERT_EQ(button->y(), 10);

        ASSERT_TRUE(TestUi::tap(button));
        ReleaseTopicViewController* publish = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (publish = qobject_cast<ReleaseTopicViewController*>(topScreen())); }));
        auto* words = TestUi::find<QWidget>(publish, "releaseContentTextView");
        // The phone's window takes the typing.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(TestUi::tap(words));
        ASSERT_TRUE(waitUntil([] { return SoftKeyboard::shared()->isShown(); }));
        TestUi::type(words, QStringLiteral("今天跑了五公里"));
        answerPost(QStringLiteral("/api/v5/healths/topic_save.json"));
        answer(kFeedPath, reply);
        ASSERT_TRUE(TestUi::tap(TestUi::findWidget(window.get(), "releaseSendButton")));
        ASSERT_TRUE(waitUntil([&] { return topScreen() == home.data() && !feed->isBusy(); })) << TestUi::alertMessage().toStdString();
        ASSERT_TRUE(waitUntil([&] { return !SoftKeyboard::shared()->isShown() && !Transition::isRunning(); }));
        EXPECT_EQ(feed->tableView()->contentOffset().y(), 0);
        // Once whatever slide was under way has ended.
        ASSERT_TRUE(waitUntil([&] { return button->findChildren<QPropertyAnimation*>().isEmpty(); }));
        EXPECT_EQ(button->geometry(), QRect(225, 140, 95, 26));
        EXPECT_TRUE(TestUi::isTappable(button));
        TestUi::saveScreenshot(window.get(), height == 568 ? QString("circles_feed_after_publish")
                                                           : QString("circles_feed_after_publish_480"));
        // And it rides up again from there with the next scroll.
        feed->tableView()->setContentOffset(QPointF(0, 50));
        EXPECT_EQ(button->y(), 90);
        feed->tableView()->setContentOffset(QPointF(0, 0));
        ASSERT_TRUE(waitUntil([] { return !Transition::isRunning(); }));
    }
    Transition::setAnimationsEnabled(animated);
}

TEST_F(CircleFeedTest, PictureOfTheFeedWithItsButton)
{
    for (const int height : {568, 480}) {
        useScreenHeight(height);
        QVariantMap reply = feedReply("健康管理中心", 28, 356);
        reply.insert("topic_list", feedTopics(3));
        answer(kFeedPath, reply);
        CircleClubViewController* feed = openFeed();
        ASSERT_TRUE(waitUntil([&] { return head(feed) && !feed->isBusy() && !feed->isShowingOverlay(); }));
        TestUi::settle();
        EXPECT_EQ(head(feed)->backImageView()->objectName(), "circleBackImage");
        TestUi::saveScreenshot(window.get(), height == 568 ? QString("circles_feed") : QString("circles_feed_480"));
    }
}

// A circle without topics has nothing more to load: no "上拉加载更多" under its head, and a pull
// up sends nothing. Its first topics bring the footer.
TEST_F(CircleFeedTest, AnEmptyCircleOffersNoLoadingMoreUnderItsHead)
{
    answer(kFeedPath, feedReply("健康管理中心"));
    CircleClubViewController* feed = openFeed();
    ASSERT_TRUE(waitUntil([&] { return head(feed) && !feed->isBusy() && !feed->isShowingOverlay(); }));
    TestUi::settle();
    PullRefreshControl* footer = feed->tableView()->loadMoreFooter();
    ASSERT_NE(footer, nullptr);
    EXPECT_FALSE(footer->isVisible()) << TestUi::text(footer->findChild<QLabel*>("stateLabel")).toStdString();
    TestUi::saveScreenshot(window.get(), "circle_feed_empty");
    Finger::drag(feed->tableView(), QPoint(160, 300), QPoint(160, 100), 8);
    TestUi::settle();
    EXPECT_EQ(requestsTo(kFeedPath).size(), 1) << "nothing to load after the head";

    QVariantMap withTopics = feedReply("健康管理中心", 2);
    withTopics.insert("topic_list", feedTopics(2));
    answer(kFeedPath, withTopics);
    feed->tableView()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return feed->tableView()->numberOfRows(0) == 3 && !feed->isBusy(); }));
    TestUi::settle();
    EXPECT_TRUE(footer->isVisible()) << "topics: more may follow";
}

TEST_F(CircleFeedTest, TopicsFollowTheHeadAndLoadMoreGoesAfterTheLastTopic)
{
    // The head alone: loading more asks without a stamp.
    answer(kFeedPath, feedReply("健康管理中心"));
    CircleClubViewController* feed = openFeed();
    ASSERT_TRUE(waitUntil([&] { return head(feed) && !feed->isBusy() && !feed->isShowingOverlay(); }));
    QVariantMap more{{"page", 2},
                     {"topic_list", QVariantList{QVariantMap{{"topic_id", 31},
                                                             {"content", "跑前热身十分钟"},
                                                             {"club_name", "健康管理中心"},
                                                             {"updated_at", "2026-12-02 07:30:00"},
                                                             {"user_info", QVariantMap{{"user_id", 9}, {"account_name", "李教练"}}}}}}};
    answer(kFeedPath, more);
    feed->tableView()->loadMoreFooter()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return feed->tableView()->numberOfRows(0) == 2; }));
    const RecordedRequest bare = requestsTo(kFeedPath).at(1);
    EXPECT_FALSE(bare.hasField("last_update_time"));
    EXPECT_FALSE(bare.hasField("page"));
    EXPECT_EQ(bare.field("view_id"), "5");
    EXPECT_EQ(bare.field("request_flag"), "club");
    EXPECT_EQ(bare.field("user_id"), "1024");
    // The head stays the first row; no topic shows the circle's name.
    EXPECT_NE(head(feed), nullptr);
    EXPECT_EQ(feed->list()->rowAt(0)->posts()->clubNameFlag(), 0);

    ASSERT_TRUE(waitUntil([&] { return !feed->isBusy(); }));
    feed->tableView()->loadMoreFooter()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kFeedPath).size() == 3 && !feed->isBusy(); }));
    EXPECT_EQ(requestsTo(kFeedPath).at(2).field("last_update_time"), "2026-12-02 07:30:00");
    // Loaded pages are not stored: the stored first page is the head alone.
    EXPECT_TRUE(PostsCache::shareCache().dicWithKey("CircleClubViewCache_5").value("topic_list").toList().isEmpty());
}

TEST_F(CircleFeedTest, PullingDownWhileTheFirstPageIsOutSendsNothing)
{
    answer(kFeedPath, feedReply("健康管理中心"), 500);
    CircleClubViewController* feed = openFeed();
    ASSERT_TRUE(feed->isBusy());
    feed->tableView()->refreshHeader()->beginRefreshing();
    EXPECT_FALSE(feed->tableView()->refreshHeader()->isRefreshing());
    ASSERT_TRUE(waitUntil([&] { return head(feed) != nullptr && !feed->isBusy(); }));
    TestUi::settle();
    EXPECT_EQ(requestsTo(kFeedPath).size(), 1);
}

TEST_F(CircleFeedTest, PublishButtonRidesUpWithTheHeadAndComesBackAtTheTop)
{
    QVariantMap reply = feedReply("健康管理中心", 8);
    reply.insert("topic_list", feedTopics(8));
    answer(kFeedPath, reply);
    CircleClubViewController* feed = openFeed();
    ASSERT_TRUE(waitUntil([&] { return feed->tableView()->numberOfRows(0) == 9 && !feed->isBusy(); }));
    Button* button = feed->releaseTopicButton();
    const struct {
        int offset;
        int y;
    } road[] = {{10, 130}, {50, 90}, {100, 40}, {130, 10}, {250, 10}, {200, 10}, {120, 20}, {60, 80}, {0, 140}};
    for (const auto& step : road) {
        feed->tableView()->setContentOffset(QPointF(0, step.offset));
        EXPECT_EQ(button->y(), step.y) << "offset " << step.offset;
        EXPECT_EQ(button->x(), 225);
    }
    // Opening the keyboard raises it; coming to rest at the very top brings it home.
    SoftKeyboard::shared()->setHeight(216);
    feed->keyBoardWillChangeFrame(216);
    ASSERT_TRUE(waitUntil([&] { return button->y() == 10; }));
    feed->scrollViewDidEndDragging(feed->tableView(), false);
    ASSERT_TRUE(waitUntil([&] { return button->y() == 140; }));
}

TEST_F(CircleFeedTest, TappedAuthorOpensWithTheCircleNamed)
{
    QVariantMap reply = feedReply("健康管理中心", 2);
    reply.insert("topic_list", feedTopics(2));
    answer(kFeedPath, reply);
    CircleClubViewController* feed = openFeed();
    ASSERT_TRUE(waitUntil([&] { return feed->tableView()->numberOfRows(0) == 3 && !feed->isBusy(); }));
    TestUi::settle();
    QWidget* row = feed->tableView()->cellForRow({0, 1});
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->objectName(), "postRow0");
    EXPECT_EQ(feed->list()->rowAt(0)->posts()->content(), "第1条：今天也按时称了体重，坚持就是胜利");
    // No topic row shows the circle's name.
    QWidget* clubName = TestUi::findWidget(row, "clubName");
    EXPECT_TRUE(!clubName || !clubName->isVisible());
    answer(QStringLiteral("/api/v5/healths/user_detail.json"), QVariantMap{{"user_id", 300}}, 2000);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(row, "headPortraitTarget")));
    ASSERT_TRUE(waitUntil([&] { return !requestsTo("/api/v5/healths/user_detail.json").isEmpty(); }));
    const RecordedRequest asked = requestsTo("/api/v5/healths/user_detail.json").at(0);
    EXPECT_EQ(asked.field("view_id"), "300");
    EXPECT_EQ(asked.field("club_id"), "5");
}

TEST_F(CircleFeedTest, OpenCommentBarHoldsTheButtonAndARowTapOnlyClosesIt)
{
    QVariantMap reply = feedReply("健康管理中心", 8);
    reply.insert("topic_list", feedTopics(8));
    answer(kFeedPath, reply);
    CircleClubViewController* feed = openFeed();
    ASSERT_TRUE(waitUntil([&] { return feed->tableView()->numberOfRows(0) == 9 && !feed->isBusy(); }));
    TestUi::settle();
    QWidget* row = feed->tableView()->cellForRow({0, 1});
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(row, "reviewButton")));
    ASSERT_TRUE(waitUntil([&] { return feed->isCommentBarOpen(); }));
    Button* button = feed->releaseTopicButton();
    // The keyboard that comes up with the bar.
    feed->keyBoardWillChangeFrame(SoftKeyboard::defaultHeight);
    ASSERT_TRUE(waitUntil([&] { return button->y() == 10; }));

    feed->tableView()->setContentOffset(QPointF(0, 60));
    feed->tableView()->setContentOffset(QPointF(0, 0));
    feed->scrollViewDidEndDragging(feed->tableView(), false);
    TestUi::settle();
    EXPECT_EQ(button->y(), 10);

    feed->tableView()->selectRow({0, 2});
    ASSERT_TRUE(waitUntil([&] { return !feed->isCommentBarOpen(); }));
    TestUi::settle();
    EXPECT_EQ(topScreen(), home.data());
}

TEST_F(CircleFeedTest, TheHeadShowsTheWholeNameAndCodeWhereTheyFitAndNeverCutsTheCode)
{
    const struct {
        QString name;
        QString shown;
    } cases[] = {{"甲的跑团二队", "甲的跑团二队(J5)"},
                 {"城南健康管理中心周末晨跑团", "城南健康管理中心周末晨跑团(J5)"},
                 {"城南健康管理中心周末晨跑团与夜跑团联合俱乐部", ""}};
    for (const auto& c : cases) {
        answer(kFeedPath, feedReply(c.name));
        CircleClubViewController* feed = openFeed();
        ASSERT_TRUE(waitUntil([&] { return head(feed) && !feed->isBusy() && !feed->isShowingOverlay(); }));
        const QString text = TestUi::text(head(feed)->nameLabel());
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(text, c.shown);
        } else {
            EXPECT_TRUE(text.startsWith("城南健康管理中心")) << text.toStdString();
            EXPECT_TRUE(text.endsWith("…(J5)")) << text.toStdString();
        }
    }
    for (const int height : {568, 480}) {
        useScreenHeight(height);
        answer(kFeedPath, feedReply(cases[2].name));
        CircleClubViewController* feed = openFeed();
        ASSERT_TRUE(waitUntil([&] { return head(feed) && !feed->isBusy() && !feed->isShowingOverlay(); }));
        TestUi::saveScreenshot(window.get(), height == 568 ? QString("circles_feed_long_name") : QString("circles_feed_long_name_480"));
    }
}

// Both feeds with a head row: a like or a comment answered by the server shows in the row of the
// post, not in the row above it.
TEST_F(CircleFeedTest, ALikeAndACommentShowInTheirOwnRowUnderTheHead)
{
    const QList<Feed> feeds = bothFeeds();
    for (const Feed& f : feeds) {
        SCOPED_TRACE(f.name);
        // Each feed shows posts of its own.
        TopicChanges::forget();
        QVariantMap reply = feedReply("健康管理中心", 3);
        QVariantList topics = feedTopics(3);
        for (QVariant& topic : topics) {
            QVariantMap t = topic.toMap();
            t.insert("like_count", 0);
            topic = t;
        }
        reply.insert("topic_list", topics);
        answer(kFeedPath, reply);
        CircleTopicFeed* feed = f.open();
        ASSERT_TRUE(feed);
        ASSERT_TRUE(waitUntil([&] { return feed->tableView()->numberOfRows(0) == 4 && !feed->isBusy(); }));
        TestUi::settle();
        const auto row = [&](int listRow) {
            return qobject_cast<PostsTableViewCell*>(feed->tableView()->cellForRow({0, listRow + 1}));
        };
        ASSERT_TRUE(row(1));
        ASSERT_EQ(row(1)->contentLabel()->text(), QStringLiteral("第2条：今天也按时称了体重，坚持就是胜利"));

        const qsizetype likes = requestsTo(QStringLiteral("/api/v5/healths/topic_like.json")).size();
        const qsizetype comments = requestsTo(QStringLiteral("/api/v5/healths/re_topic_save.json")).size();
        answerPost(QStringLiteral("/api/v5/healths/topic_like.json"), QVariantMap{{"topic_id", 101}});
        ASSERT_TRUE(TestUi::tap(row(1)->likeButton()));
        ASSERT_TRUE(waitUntil([&] { return requestsTo(QStringLiteral("/api/v5/healths/topic_like.json")).size() == likes + 1
                                           && row(1) && !row(1)->isRequesting(); }));
        TestUi::settle();
        EXPECT_EQ(row(1)->likeButton()->title(), "1");
        EXPECT_TRUE(row(1)->likersLine()->isVisible());
        EXPECT_EQ(row(0)->likeButton()->title(), "0");
        EXPECT_EQ(row(1)->contentLabel()->text(), QStringLiteral("第2条：今天也按时称了体重，坚持就是胜利"));

        answerPost(QStringLiteral("/api/v5/healths/re_topic_save.json"),
                   QVariantMap{{"id", 700 + comments}, {"img_list", QVariantList()}});
        ASSERT_TRUE(TestUi::tap(row(1)->reviewButton()));
        ASSERT_TRUE(waitUntil([&] { return feed->isCommentBarOpen(); }));
        auto* text = TestUi::find<TextView>(feed, "commentContentView");
        ASSERT_TRUE(text);
        TestUi::type(text, QStringLiteral("加油"));
        ASSERT_TRUE(TestUi::tap(TestUi::findWidget(feed, "commentSendButton")));
        ASSERT_TRUE(waitUntil([&] { return !feed->isCommentBarOpen() && !feed->isBusy(); }));
        TestUi::settle();
        EXPECT_EQ(row(1)->reviewButton()->title(), "1");
        EXPECT_EQ(row(1)->shownReviewLines(), 1);
        EXPECT_EQ(row(0)->reviewButton()->title(), "0");
        EXPECT_EQ(requestsTo(QStringLiteral("/api/v5/healths/re_topic_save.json")).value(comments).field("topic_id"), "101");
        TestUi::saveScreenshot(window.get(), QStringLiteral("circles_feed_liked_and_commented_%1").arg(&f == &feeds.first() ? 0 : 1));

    }
}

// The head's topic count counted every post of its page and of the pages loaded after it: a post
// the server says is gone (its author deleted it, here or elsewhere) leaves the count at once, on
// a page the server made before the deletion as on the page the phone kept.
TEST_F(CircleFeedTest, TheHeadCountsNoPostTheServerSaidIsGone)
{
    const QList<Feed> feeds = bothFeeds();
    const auto shownIds = [](CircleTopicFeed* feed) {
        QStringList ids;
        for (const PostList::Row& row : feed->list()->rows())
            ids << row->posts()->topicId();
        return ids;
    };
    const auto shownCount = [](CircleTopicFeed* feed) {
        auto* head = qobject_cast<CircleHomeHeadCell*>(feed->tableView()->cellForRow({0, 0}));
        return head ? TestUi::text(head->topicCountLabel()) : QStringLiteral("no head row");
    };
    for (const Feed& f : feeds) {
        SCOPED_TRACE(f.name);
        // Each feed starts on a phone that knows of no post gone.
        delete GonePosts::installed();
        GonePosts::install(new GonePosts(qApp));
        setReachable(true);
        QVariantMap late = feedReply("健康管理中心", 5);
        late.insert("topic_list", feedTopics(3));
        answer(kFeedPath, late);
        GonePosts::heard("101", GonePosts::goneText());
        CircleTopicFeed* feed = f.open();
        ASSERT_TRUE(feed);
        ASSERT_TRUE(waitUntil([&] { return feed->list() && feed->list()->count() == 2 && !feed->isBusy(); }));
        TestUi::settle();
        EXPECT_EQ(shownIds(feed), QStringList({"100", "102"}));
        EXPECT_EQ(shownCount(feed), QStringLiteral("4")) << "the page still lists the post it counted";

        answer(kFeedPath, QVariantMap{{"page", 2}, {"topic_list", QVariantList{feedTopics(4).at(3)}}});
        feed->tableView()->loadMoreFooter()->beginRefreshing();
        ASSERT_TRUE(waitUntil([&] { return feed->list()->count() == 3 && !feed->isBusy(); }));
        // Told while the feed shows them: a post of the head's page, and one loaded after it.
        GonePosts::heard("100", GonePosts::goneText());
        GonePosts::heard("103", GonePosts::goneText());
        ASSERT_TRUE(waitUntil([&] { return feed->list()->count() == 1; }));
        TestUi::settle();
        EXPECT_EQ(shownIds(feed), QStringList({"102"}));
        EXPECT_EQ(shownCount(feed), QStringLiteral("2"));

        // The same feed opened again offline shows the page the phone kept, counted alike.
        setReachable(false);
        CircleTopicFeed* again = f.open();
        ASSERT_TRUE(again);
        ASSERT_TRUE(waitUntil([&] { return again->list() && again->list()->count() == 1; }));
        TestUi::dismissAlerts();
        TestUi::settle();
        EXPECT_EQ(shownIds(again), QStringList({"102"}));
        EXPECT_EQ(shownCount(again), QStringLiteral("2")) << "the kept page counts the posts that left";
    }
}

// Opening a circle of hundreds of posts measures the texts of the rows near the screen only; the
// others are measured as they scroll in, and the last post shows right under the one before it.
TEST_F(CircleFeedTest, AFeedOfFiveHundredPostsMeasuresOnlyTheRowsNearTheScreen)
{
    const int posts = 500;
    auto text = std::make_shared<CountingLabelText>();
    PostsLayoutText::install(text);
    QVariantMap reply = feedReply("健康管理中心", posts);
    reply.insert("topic_list", feedTopics(posts));
    answer(kFeedPath, reply);
    CircleClubViewController* feed = openFeed();
    ASSERT_TRUE(waitUntil([&] { return feed->tableView()->numberOfRows(0) == posts + 1 && !feed->isBusy(); }));
    TestUi::settle();
    EXPECT_GT(text->measured, 0);
    EXPECT_LT(text->measured, 40) << "rows of two screens at most, of 500";
    TestUi::saveScreenshot(window.get(), "circles_feed_500_posts");

    TableView* table = feed->tableView();
    for (int step = 0; step < 2000 && !table->cellForRow({0, posts}); ++step)
        table->setContentOffset(table->contentOffset() + QPointF(0, 400));
    auto* last = qobject_cast<PostsTableViewCell*>(table->cellForRow({0, posts}));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->contentLabel()->text(), QStringLiteral("第500条：今天也按时称了体重，坚持就是胜利"));
    EXPECT_EQ(last->height(), int(std::ceil(feed->list()->rowAt(posts - 1)->cellHeight())));
    TableViewCell* before = table->cellForRow({0, posts - 1});
    ASSERT_TRUE(before);
    EXPECT_EQ(before->geometry().bottom() + 1, last->y()) << "no gap or overlap between rows";
    TestUi::saveScreenshot(window.get(), "circles_feed_500_posts_end");
    PostsLayoutText::install(std::make_shared<PostsLabelText>());
}
