#include "PostsScreenFixture.h"

#include "community/details/PostsDetailsViewController.h"
#include "community/posts/MyParticipateTopicsViewController.h"
#include "community/posts/MyPublishedTopicsViewController.h"
#include "community/posts/MyTopicsViewController.h"
#include "community/posts/PostsTableViewCell.h"
#include "community/CollectButton.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/SegmentedControl.h"
#include "store/PostsCache.h"

#include "support/Finger.h"

namespace {

class MyTopicsScreenTest : public PostsScreenFixture
{
protected:
    MyTopicsViewController* openTopics()
    {
        auto* topics = new MyTopicsViewController;
        topics->setUserId(kOwnerServerId);
        pushOnOpener(topics);
        return topics;
    }
    static PostsTableViewCell* rowOf(QWidget* list, int index)
    {
        return shownNamed<PostsTableViewCell>(list, QStringLiteral("postRow%1").arg(index));
    }
    static QString rowText(QWidget* list, int index)
    {
        PostsTableViewCell* cell = rowOf(list, index);
        return cell ? cell->contentLabel()->text() : QString();
    }
    QList<RecordedRequest> listRequests(const QString& topicClass) const
    {
        QList<RecordedRequest> matching;
        for (const RecordedRequest& request : requestsTo(kListPath))
            if (field(request, "topic_class") == topicClass)
                matching << request;
        return matching;
    }
};

TEST_F(MyTopicsScreenTest, SegmentsShowEachListWhichLoadsWhenFirstShown)
{
    server->on("GET", kListPath, [](const RecordedRequest& request) {
        const bool published = request.query.contains({QStringLiteral("topic_class"), QStringLiteral("my_topic")});
        return ScriptedReply::envelope(20000, page({published ? topic(0) : topic(5)}));
    });
    MyTopicsViewController* topics = openTopics();
    SegmentedControl* segments = topics->segmentControl();
    ASSERT_EQ(topics->navigationItem()->titleView(), segments);
    EXPECT_EQ(segments->selectedSegmentIndex(), 0);
    ASSERT_TRUE(waitUntil([&] { return rowText(topics->publishedTopics(), 0) == "今天跑了3公里"; }));
    EXPECT_TRUE(listRequests("my_comment").isEmpty());
    EXPECT_EQ(field(listRequests("my_topic").first(), "user_id"), "1024");
    // Own posts carry the delete control, the others never.
    EXPECT_TRUE(rowOf(topics->publishedTopics(), 0)->deleteButton()->isVisible());
    TestUi::saveScreenshot(window.get(), "posts_my_topics_published");
    // The bin is drawn the height of its strip, a finger's target a user can make out.
    {
        QWidget* bin = rowOf(topics->publishedTopics(), 0)->deleteButton();
        const QImage shot = bin->grab().toImage();
        const QColor paper = shot.pixelColor(shot.width() - 1, shot.height() - 1);
        int top = shot.height(), bottom = -1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) != paper) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_GE((bottom - top + 1) / shot.devicePixelRatio(), 14) << "drawn from " << top << " to " << bottom;
    }

    Finger::tapAt(segments, segments->segmentRect(1).center());
    ASSERT_TRUE(waitUntil([&] { return rowText(topics->participatedTopics(), 0) == "今天跑了8公里"; }));
    EXPECT_EQ(topics->currentSelectedController(), topics->participatedTopics());
    EXPECT_FALSE(rowOf(topics->participatedTopics(), 0)->deleteButton()->isVisible());
    EXPECT_EQ(field(listRequests("my_comment").first(), "user_id"), "1024");
    TestUi::saveScreenshot(window.get(), "posts_my_topics_participated");

    // Back and forth keeps each list's rows: nothing is asked again.
    Finger::tapAt(segments, segments->segmentRect(0).center());
    Finger::tapAt(segments, segments->segmentRect(1).center());
    TestUi::settle();
    EXPECT_EQ(requestsTo(kListPath).size(), 2);

    useSmallScreen();
    MyTopicsViewController* small = openTopics();
    ASSERT_TRUE(waitUntil([&] { return !small->publishedTopics()->list()->isBusy(); }));
    TestUi::saveScreenshot(window.get(), "posts_my_topics_published_480");
    Finger::tapAt(small->segmentControl(), small->segmentControl()->segmentRect(1).center());
    ASSERT_TRUE(waitUntil([&] {
        return small->participatedTopics()->list() && !small->participatedTopics()->list()->isBusy();
    }));
    TestUi::saveScreenshot(window.get(), "posts_my_topics_participated_480");
}

// The details screen hands back the server's copy of the post, which knows nothing of the
// list's delete control: the row keeps it.
TEST_F(MyTopicsScreenTest, AnOwnPostOpenedAndClosedKeepsItsDeleteButton)
{
    answerList(page({topic(0)}));
    answerDetails(topic(0));
    MyTopicsViewController* topics = openTopics();
    ASSERT_TRUE(waitUntil([&] { return rowText(topics->publishedTopics(), 0) == "今天跑了3公里"; }));
    ASSERT_TRUE(rowOf(topics->publishedTopics(), 0)->deleteButton()->isVisible());
    Finger::tapAt(rowOf(topics->publishedTopics(), 0)->contentLabel(), QPoint(10, 5));
    auto* details = qobject_cast<PostsDetailsViewController*>(topScreen());
    ASSERT_TRUE(waitUntil([&] { return (details = qobject_cast<PostsDetailsViewController*>(topScreen())) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !requestsTo(QStringLiteral("/api/v5/healths/topic_detail.json")).isEmpty()
                                       && !details->commentBarHostIsBusy(); }));
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(details->navigationItem()->leftBarButtonItem()->customView()));
    ASSERT_TRUE(waitUntil([&] { return topScreen() == topics; }));
    TestUi::settle();
    PostsTableViewCell* row = rowOf(topics->publishedTopics(), 0);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->deleteButton()->isVisible()) << "the delete button is gone after the details";
    ASSERT_TRUE(TestUi::tap(row->deleteButton()));
    ASSERT_TRUE(waitUntil([] { return TestUi::shownAlert() != nullptr; }));
    EXPECT_EQ(TestUi::shownAlert()->title(), "是否删除帖子？");
    ASSERT_TRUE(TestUi::answerAlert(0));  // 取消
}

TEST_F(MyTopicsScreenTest, SegmentedControlGoesWithTheContainer)
{
    answerList(page({topic(0)}));
    MyTopicsViewController* topics = openTopics();
    QPointer<SegmentedControl> segments = topics->segmentControl();
    ASSERT_TRUE(waitUntil([&] { return segments->isVisible(); }));
    navigation->popViewController(false);
    TestUi::settle();
    EXPECT_TRUE(segments.isNull() || !segments->isVisible());
}

TEST_F(MyTopicsScreenTest, EmptyPagesSayItAndTheListsStay)
{
    answerList(page({}));
    MyTopicsViewController* topics = openTopics();
    ASSERT_TRUE(waitUntil([] { return TestUi::shownAlert() != nullptr; }));
    EXPECT_EQ(TestUi::alertMessage(), "您还没有发表过任何话题哦！");
    TestUi::dismissAlerts();
    Finger::tapAt(topics->segmentControl(), topics->segmentControl()->segmentRect(1).center());
    ASSERT_TRUE(waitUntil([] { return TestUi::shownAlert() != nullptr; }));
    EXPECT_EQ(TestUi::alertMessage(), "您还没有参与过任何话题哦！");
    TestUi::dismissAlerts();
    EXPECT_EQ(topScreen(), topics);

    // Still no page: showing the segment again asks again; the cached empty page is silent.
    Finger::tapAt(topics->segmentControl(), topics->segmentControl()->segmentRect(0).center());
    ASSERT_TRUE(waitUntil([&] { return listRequests("my_topic").size() == 2; }));
}

TEST_F(MyTopicsScreenTest, UncollectingAPostTakenPartInKeepsItsRow)
{
    QVariantMap collected = topic(0);
    collected.insert("collect_flag", 1);
    answerList(page({collected}));
    MyTopicsViewController* topics = openTopics();
    Finger::tapAt(topics->segmentControl(), topics->segmentControl()->segmentRect(1).center());
    MyParticipateTopicsViewController* took = topics->participatedTopics();
    ASSERT_TRUE(waitUntil([&] { return rowOf(took, 0) != nullptr && !took->list()->isBusy(); }));
    answer("POST", kCollectPath, QVariantMap{{"topic_id", 900}});
    ASSERT_TRUE(TestUi::tap(rowOf(took, 0)->collectButton()));
    ASSERT_TRUE(server->waitForRequests(3));
    EXPECT_EQ(took->list()->count(), 1);
    EXPECT_FALSE(rowOf(took, 0)->collectButton()->isSelectedState());
    EXPECT_EQ(rowOf(took, 0)->collectButton()->title(), "2");
}

TEST_F(MyTopicsScreenTest, DeletingAsksFirstAndTakesTheRowAndItsCachedCopy)
{
    answerList(page({topic(0), topic(1)}));
    MyTopicsViewController* topics = openTopics();
    MyPublishedTopicsViewController* published = topics->publishedTopics();
    ASSERT_TRUE(waitUntil([&] { return rowOf(published, 1) != nullptr; }));

    ASSERT_TRUE(TestUi::tap(rowOf(published, 0)->deleteButton()));
    ASSERT_TRUE(waitUntil([] { return TestUi::shownAlert() != nullptr; }));
    EXPECT_EQ(TestUi::shownAlert()->title(), "是否删除帖子？");
    ASSERT_TRUE(TestUi::answerAlert(0));  // 取消
    TestUi::settle();
    EXPECT_TRUE(requestsTo(kDeletePath).isEmpty());
    EXPECT_EQ(published->list()->count(), 2);

    answer("POST", kDeletePath, QVariantMap{{"topic_id", 900}});
    ASSERT_TRUE(TestUi::tap(rowOf(published, 0)->deleteButton()));
    ASSERT_TRUE(waitUntil([] { return TestUi::shownAlert() != nullptr; }));
    ASSERT_TRUE(TestUi::answerAlert(1));  // 删除
    ASSERT_TRUE(waitUntil([&] { return published->list()->count() == 1; }));
    EXPECT_EQ(rowText(published, 0), "今天跑了4公里");
    const RecordedRequest deleted = requestsTo(kDeletePath).first();
    EXPECT_EQ(field(deleted, "topic_id"), "900");
    EXPECT_EQ(field(deleted, "user_id"), "1024");
    EXPECT_EQ(field(deleted, "page"), "1");
    const QVariantList cached = PostsCache::shareCache().dicWithKey("MyPublishedTopicsCache_1024").value("topic_list").toList();
    ASSERT_EQ(cached.size(), 1);
    EXPECT_EQ(cached.first().toMap().value("topic_id").toInt(), 901);

    // A refused deletion keeps the row and says why.
    refuse("POST", kDeletePath, QStringLiteral("无权操作该用户！"));
    ASSERT_TRUE(TestUi::tap(rowOf(published, 0)->deleteButton()));
    ASSERT_TRUE(waitUntil([] { return TestUi::shownAlert() != nullptr; }));
    ASSERT_TRUE(TestUi::answerAlert(1));
    ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == "无权操作该用户！"; }));
    EXPECT_EQ(published->list()->count(), 1);
}

// The last post deleted, the list says it is empty as it does when it opens without one, and
// stays open.
TEST_F(MyTopicsScreenTest, DeletingTheLastPostSaysTheListIsEmpty)
{
    answerList(page({topic(0)}));
    MyTopicsViewController* topics = openTopics();
    MyPublishedTopicsViewController* published = topics->publishedTopics();
    ASSERT_TRUE(waitUntil([&] { return rowOf(published, 0) != nullptr; }));

    answer("POST", kDeletePath, QVariantMap{{"topic_id", 900}});
    ASSERT_TRUE(TestUi::tap(rowOf(published, 0)->deleteButton()));
    ASSERT_TRUE(waitUntil([] { return TestUi::shownAlert() != nullptr; }));
    ASSERT_TRUE(TestUi::answerAlert(1));  // 删除
    ASSERT_TRUE(waitUntil([&] { return published->list()->count() == 0; }));
    ASSERT_TRUE(waitUntil([] { return TestUi::shownAlert() != nullptr; }));
    EXPECT_EQ(TestUi::alertMessage(), "您还没有发表过任何话题哦！");
    TestUi::dismissAlerts();
    EXPECT_EQ(topScreen(), topics);
    EXPECT_EQ(rowOf(published, 0), nullptr);
}

} // namespace
