#include "ExpertFixture.h"

#include "community/CollectButton.h"
#include "community/HealthExpertsServeViewController.h"
#include "community/LikeButton.h"
#include "community/details/PostsDetailsViewController.h"
#include "community/posts/PostsTableViewCell.h"
#include "community/ReviewButton.h"
#include "community/rules/GonePosts.h"
#include "community/rules/TopicChanges.h"
#include "community/experts/ClubExpertIndexTableViewCell.h"
#include "community/experts/HealthExpertsEssenceViewController.h"
#include "community/experts/HealthExpertsTopicViewController.h"
#include "community/experts/TopicEssenceAndServeViewController.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationController.h"
#include "ui/DestinationPlaceholder.h"
#include "ui/Destinations.h"
#include "support/Finger.h"
#include "support/QtPrinters.h"

#include <QLabel>

namespace {

class ExpertHomeTest : public ExpertFixture
{
protected:
    static inline const QString kIndexPath = QStringLiteral("/api/v5/healths/club_expert_index.json");
    static inline const QString kTopicListPath = QStringLiteral("/api/v5/healths/topic_list.json");

    static QVariantList topics(int from, int count)
    {
        QVariantList list;
        for (int i = from; i < from + count; ++i)
            list << QVariantMap{{"topic_id", 900 + i},
                                {"content", QStringLiteral("第%1条：早餐吃好，一天不饿").arg(i)},
                                {"updated_at", QStringLiteral("2026-12-%1 08:00:00").arg(20 - i, 2, 10, QChar('0'))},
                                {"user_info", QVariantMap{{"user_id", 9501}, {"account_name", "王营养师"}}}};
        return list;
    }

    static QVariantMap indexReply(const QVariantList& rows)
    {
        return {{"topic_list", rows}, {"page", 1},          {"black_images", ""},
                {"avatar", ""},       {"account_name", "王营养师"}, {"topic_count", 12}, {"fans_count", 34},
                {"username_im", "quenvarexpert9501"}};
    }

    TopicEssenceAndServeViewController* openHome(int height = 568)
    {
        auto* home = new TopicEssenceAndServeViewController(QStringLiteral("9501"), QStringLiteral("王营养师"));
        pushOnOpener(home, height);
        return home;
    }

    static HealthExpertsTopicViewController* topicTab(TopicEssenceAndServeViewController* home)
    {
        return qobject_cast<HealthExpertsTopicViewController*>(home->childScreens().value(0));
    }

    static HealthExpertsEssenceViewController* essenceTab(TopicEssenceAndServeViewController* home)
    {
        return qobject_cast<HealthExpertsEssenceViewController*>(home->childScreens().value(1));
    }

    void tapSegment(TopicEssenceAndServeViewController* home, int index)
    {
        Finger::tapAt(home->segmentControl(), home->segmentControl()->segmentRect(index).center());
        TestUi::settle();
    }

    static ClubExpertIndexTableViewCell* headerRow(HealthExpertsTopicViewController* tab)
    {
        return qobject_cast<ClubExpertIndexTableViewCell*>(tab->tableView()->cellForRow(IndexPath{0, 0}));
    }
};

} // namespace

TEST_F(ExpertHomeTest, TheTopicTabPagesByNumberThenByTheLastStamp)
{
    answer("GET", kIndexPath, indexReply(topics(1, 3)));
    TopicEssenceAndServeViewController* home = openHome();
    HealthExpertsTopicViewController* tab = topicTab(home);
    ASSERT_TRUE(waitUntil([tab] { return tab->paging().topics().size() == 3 && !tab->isBusy(); }));
    const RecordedRequest first = requestsTo(kIndexPath).first();
    EXPECT_EQ(first.field("view_id"), "9501");
    EXPECT_EQ(first.field("page"), "1");
    EXPECT_EQ(first.field("user_id"), kOwnerServerId);
    EXPECT_EQ(tab->tableView()->numberOfRows(0), 4) << "the header row, then the topics";
    EXPECT_EQ(TestUi::text(headerRow(tab)->clubExpertNameLabel()), "王营养师");
    EXPECT_EQ(TestUi::text(headerRow(tab)->topicIconLabel()), "12");

    answer("GET", kIndexPath, indexReply(topics(4, 2)));
    tab->footer()->beginRefreshing();
    ASSERT_TRUE(waitUntil([tab] { return tab->paging().topics().size() == 5 && !tab->isBusy(); }));
    const RecordedRequest more = requestsTo(kIndexPath).last();
    EXPECT_EQ(more.field("last_update_time"), "2026-12-17 08:00:00");
    EXPECT_FALSE(more.hasField("page"));

    answer("GET", kIndexPath, indexReply(QVariantList()));
    tab->footer()->beginRefreshing();
    ASSERT_TRUE(waitUntil([tab, this] { return requestsTo(kIndexPath).size() == 3 && !tab->isBusy(); }));
    EXPECT_EQ(tab->paging().topics().size(), 5);
    EXPECT_TRUE(TestUi::alertMessage().isEmpty()) << "an empty page shows nothing";

    for (int height : {568, 480}) {
        if (height == 480) {
            answer("GET", kIndexPath, indexReply(topics(1, 5)));
            home = openHome(480);
            tab = topicTab(home);
            ASSERT_TRUE(waitUntil([tab] { return tab->paging().topics().size() == 5 && !tab->isBusy(); }));
        }
        saveShot(height == 568 ? QStringLiteral("expert_home_topics") : QStringLiteral("expert_home_topics_480"));
    }
}

TEST_F(ExpertHomeTest, AReviewAcceptedOnAnotherScreenShowsInItsTopicsRow)
{
    answer("GET", kIndexPath, indexReply(topics(1, 2)));
    TopicEssenceAndServeViewController* home = openHome();
    HealthExpertsTopicViewController* tab = topicTab(home);
    ASSERT_TRUE(waitUntil([tab] { return tab->rows().size() == 2 && !tab->isBusy(); }));
    // The server took a comment on the second topic, sent from its details page left meanwhile.
    TopicChanges::reviewed(QStringLiteral("902"), QVariantMap{{"id", 777}, {"user_id", 1024}, {"account_name", "owner_li"},
                                                             {"content", QStringLiteral("学到了")}, {"topic_to", 0}});
    ASSERT_TRUE(waitUntil([tab] { return tab->rows().at(1)->posts()->reviewCount() == 1; }));
    TestUi::settle();
    auto* row = qobject_cast<PostsTableViewCell*>(tab->tableView()->cellForRow(IndexPath{0, 2}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->reviewButton()->title(), "1");
    EXPECT_EQ(tab->rows().at(0)->posts()->reviewCount(), 0);
}

// His card counted every topic of the pages read since it came: one the server says is gone (he
// deleted it, here or elsewhere) leaves the count with its row, wherever it was loaded from.
TEST_F(ExpertHomeTest, ATopicTheServerSaysIsGoneLeavesTheCountOnHisCard)
{
    answer("GET", kIndexPath, indexReply(topics(1, 3)));
    TopicEssenceAndServeViewController* home = openHome();
    HealthExpertsTopicViewController* tab = topicTab(home);
    ASSERT_TRUE(waitUntil([tab] { return tab->rows().size() == 3 && !tab->isBusy(); }));
    answer("GET", kIndexPath, indexReply(topics(4, 2)));
    tab->footer()->beginRefreshing();
    ASSERT_TRUE(waitUntil([tab] { return tab->rows().size() == 5 && !tab->isBusy(); }));
    TestUi::settle();
    ASSERT_EQ(TestUi::text(headerRow(tab)->topicIconLabel()), "12");

    GonePosts::heard(QStringLiteral("902"), GonePosts::goneText());
    GonePosts::heard(QStringLiteral("905"), GonePosts::goneText());
    GonePosts::heard(QStringLiteral("999"), GonePosts::goneText());  // not his
    ASSERT_TRUE(waitUntil([tab] { return tab->rows().size() == 3; }));
    TestUi::settle();
    EXPECT_EQ(TestUi::text(headerRow(tab)->topicIconLabel()), "10");
}

TEST_F(ExpertHomeTest, AFailedFirstPageLeavesTheHeaderDefaultsAndRefreshesKeepOrReplaceTheRows)
{
    refuse("GET", kIndexPath, QStringLiteral("服务器忙"));
    TopicEssenceAndServeViewController* home = openHome();
    HealthExpertsTopicViewController* tab = topicTab(home);
    ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == "服务器忙"; }));
    TestUi::dismissAlerts();
    answer("GET", kIndexPath, indexReply(topics(1, 2)));
    tab->header()->beginRefreshing();
    ASSERT_TRUE(waitUntil([tab] { return tab->paging().topics().size() == 2 && !tab->isBusy(); }));
    EXPECT_EQ(TestUi::text(headerRow(tab)->topicIconLabel()), "118") << "a refresh does not renew the header";
    EXPECT_EQ(TestUi::text(headerRow(tab)->memberIconLabel()), "156");
    // Without a name there is nobody to chat with: nothing opens.
    ASSERT_TRUE(TestUi::tap(headerRow(tab)->contactButton()));
    EXPECT_EQ(topScreen(), home);

    answer("GET", kIndexPath, indexReply(QVariantList()));
    tab->header()->beginRefreshing();
    ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == "该机构还没有加精的话题！"; }));
    EXPECT_EQ(tab->paging().topics().size(), 2) << "a refresh without topics keeps the rows";
}

TEST_F(ExpertHomeTest, AnExpertWithoutTopicsShowsHisCardAloneAndLoadMoreAsksNothing)
{
    answer("GET", kIndexPath, indexReply(QVariantList()));
    TopicEssenceAndServeViewController* home = openHome();
    HealthExpertsTopicViewController* tab = topicTab(home);
    ASSERT_TRUE(waitUntil([tab, this] { return requestsTo(kIndexPath).size() == 1 && !tab->isBusy(); }));
    EXPECT_EQ(tab->tableView()->numberOfRows(0), 1);
    EXPECT_TRUE(TestUi::alertMessage().isEmpty());
    tab->footer()->beginRefreshing();
    TestUi::settle();
    EXPECT_FALSE(tab->footer()->isRefreshing());
    EXPECT_EQ(requestsTo(kIndexPath).size(), 1) << "no topic, no stamp: nothing is asked";

    // The card opens the expert's profile; the contact button a chat with his chat account,
    // titled with his name.
    QString chatter;
    Destinations::chat.install([&](const QString& partner, const QString& title, const QString&) {
        chatter = partner;
        return DestinationPlaceholder::titled(title);
    });
    ASSERT_TRUE(TestUi::tap(headerRow(tab)->contactButton()));
    ASSERT_TRUE(waitUntil([this, home] { return topScreen() != home; }));
    EXPECT_EQ(topScreen()->title(), "王营养师");
    EXPECT_EQ(chatter, "quenvarexpert9501");
    Destinations::chat.install(nullptr);
    navigation->popViewController(false);
    TestUi::settle();
    Finger::tapAt(headerRow(tab), QPoint(160, 40));
    ASSERT_TRUE(waitUntil([this, home] { return topScreen() != home; }));
    EXPECT_EQ(topScreen()->objectName(), "HealthExpertsDetailsViewController");
    EXPECT_EQ(topScreen()->property("expertId").toString(), "9501");
}

TEST_F(ExpertHomeTest, TheEssenceTabNamesTheExpertAndAsksAgainUntilTopicsCame)
{
    answer("GET", kIndexPath, indexReply(topics(1, 1)));
    answer("GET", kTopicListPath, QVariantMap{{"topic_list", QVariantList()}, {"page", 1}});
    TopicEssenceAndServeViewController* home = openHome();
    ASSERT_TRUE(waitUntil([home] { return !topicTab(home)->isBusy(); }));
    EXPECT_TRUE(requestsTo(kTopicListPath).isEmpty()) << "the essence waits for its segment";
    tapSegment(home, 1);
    EXPECT_EQ(home->currentChild(), essenceTab(home));
    ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == "该机构还没有加精的话题！"; }));
    const RecordedRequest first = requestsTo(kTopicListPath).first();
    EXPECT_EQ(first.field("topic_class"), "expert_essence");
    EXPECT_EQ(first.field("view_id"), "9501") << "the essence of this expert";
    EXPECT_EQ(first.field("page"), "1");
    TestUi::dismissAlerts();
    ASSERT_TRUE(waitUntil([home] { return !essenceTab(home)->isBusy(); }));
    essenceTab(home)->footer()->beginRefreshing();
    ASSERT_TRUE(waitUntil([this] { return requestsTo(kTopicListPath).size() == 2; }));
    EXPECT_FALSE(requestsTo(kTopicListPath).last().hasField("last_update_time")) << "an empty list has no stamp";
    ASSERT_TRUE(waitUntil([home] { return !essenceTab(home)->isBusy(); }));

    tapSegment(home, 0);
    answer("GET", kTopicListPath, QVariantMap{{"topic_list", topics(2, 2)}, {"page", 1}});
    tapSegment(home, 1);
    ASSERT_TRUE(waitUntil([home] { return essenceTab(home)->paging().topics().size() == 2; }));
    EXPECT_EQ(requestsTo(kTopicListPath).size(), 3) << "asked again on the next appearance";
    tapSegment(home, 0);
    tapSegment(home, 1);
    EXPECT_EQ(requestsTo(kTopicListPath).size(), 3) << "once topics came, not again";
    saveShot(QStringLiteral("expert_home_essence"));
    tapSegment(home, 2);
    EXPECT_TRUE(qobject_cast<HealthExpertsServeViewController*>(home->currentChild()));
    saveShot(QStringLiteral("expert_home_serve"));
}

TEST_F(ExpertHomeTest, TheSegmentsStayWithTheHomeAndLeaveWithIt)
{
    answer("GET", kIndexPath, indexReply(topics(1, 2)));
    TopicEssenceAndServeViewController* home = openHome(480);
    QPointer<SegmentedControl> control = home->segmentControl();
    ASSERT_TRUE(control);
    EXPECT_EQ(control->parentWidget(), navigation->navigationBar());
    EXPECT_EQ(control->selectedSegmentIndex(), 0);
    HealthExpertsTopicViewController* tab = topicTab(home);
    ASSERT_TRUE(waitUntil([tab] { return !tab->isBusy(); }));
    ViewController* shown = home->currentChild();
    tapSegment(home, 0);
    EXPECT_EQ(home->currentChild(), shown);
    saveShot(QStringLiteral("expert_home_topics_segments_480"));

    Finger::tapAt(tab->tableView()->cellForRow(IndexPath{0, 1}), QPoint(160, 40));
    ASSERT_TRUE(waitUntil([this, home] { return topScreen() != home; }));
    EXPECT_EQ(topScreen()->objectName(), "PostsDetailsViewController");
    EXPECT_FALSE(control->isVisible());
    navigation->popViewController(false);
    TestUi::settle();
    EXPECT_TRUE(control->isVisible());
    EXPECT_EQ(control->selectedSegmentIndex(), 0);
    navigation->popViewController(false);
    TestUi::settle();
    EXPECT_TRUE(waitUntil([&] { return !control; })) << "no segmented control is left on the bar below";
}

TEST_F(ExpertHomeTest, WhileAPageLoadsTheCardStillOpensTheProfileButTopicsAndPullsWait)
{
    answer("GET", kIndexPath, indexReply(topics(1, 2)));
    TopicEssenceAndServeViewController* home = openHome();
    HealthExpertsTopicViewController* tab = topicTab(home);
    ASSERT_TRUE(waitUntil([tab] { return tab->paging().topics().size() == 2 && !tab->isBusy(); }));

    answer("GET", kIndexPath, indexReply(topics(5, 2)), 600);
    tab->footer()->beginRefreshing();
    ASSERT_TRUE(tab->isBusy());
    tab->header()->beginRefreshing();
    EXPECT_FALSE(tab->header()->isRefreshing()) << "a pull while busy ends at once";
    Finger::tapAt(tab->tableView()->cellForRow(IndexPath{0, 1}), QPoint(160, 40));
    TestUi::settle();
    EXPECT_EQ(topScreen(), home) << "a topic waits for the page";
    Finger::tapAt(headerRow(tab), QPoint(160, 40));
    ASSERT_TRUE(waitUntil([this, home] { return topScreen() != home; }));
    EXPECT_EQ(topScreen()->objectName(), "HealthExpertsDetailsViewController");
    navigation->popViewController(false);
    TestUi::settle();
    ASSERT_TRUE(waitUntil([tab] { return !tab->isBusy(); }));
    EXPECT_EQ(requestsTo(kIndexPath).size(), 2) << "the first page and the load more only";
    EXPECT_EQ(tab->paging().topics().size(), 4);
}

TEST_F(ExpertHomeTest, RowsTakeOverLikesCollectsAndWhatTheDetailsPageReports)
{
    answer("GET", kIndexPath, indexReply(topics(1, 2)));
    answer("POST", QStringLiteral("/api/v5/healths/topic_like.json"), QVariantMap());
    answer("POST", QStringLiteral("/api/v5/healths/topic_collect.json"), QVariantMap());
    TopicEssenceAndServeViewController* home = openHome();
    HealthExpertsTopicViewController* tab = topicTab(home);
    ASSERT_TRUE(waitUntil([tab] { return tab->rows().size() == 2 && !tab->isBusy(); }));
    auto cellOf = [tab](int index) {
        return qobject_cast<PostsTableViewCell*>(tab->tableView()->cellForRow(IndexPath{0, index + 1}));
    };

    // A like is laid out anew: the likers line makes the row taller.
    const std::shared_ptr<PostsCellFrame> before = tab->rows().first();
    const qreal heightBefore = before->cellHeight();
    ASSERT_TRUE(TestUi::tap(cellOf(0)->likeButton()));
    ASSERT_TRUE(waitUntil([tab, before] { return tab->rows().first() != before; }));
    EXPECT_EQ(tab->rows().first()->posts()->likeFlag(), 1);
    EXPECT_GT(tab->rows().first()->cellHeight(), heightBefore);
    ASSERT_TRUE(waitUntil([this] { return requestsTo(QStringLiteral("/api/v5/healths/topic_like.json")).size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !cellOf(0)->isRequesting() && !cellOf(1)->isRequesting(); }));

    // A collect keeps the row's layout and shows the new state.
    const std::shared_ptr<PostsCellFrame> second = tab->rows().at(1);
    ASSERT_TRUE(TestUi::tap(cellOf(1)->collectButton()));
    EXPECT_EQ(tab->rows().at(1), second);
    EXPECT_EQ(second->posts()->collectFlag(), 1);

    // The details page works on its own copy; what it reports replaces the row opened last.
    Finger::tapAt(cellOf(1), QPoint(160, 40));
    ASSERT_TRUE(waitUntil([this, home] { return topScreen() != home; }));
    EXPECT_EQ(tab->currentClickRow(), 1);
    auto* details = qobject_cast<PostsDetailsViewController*>(topScreen());
    ASSERT_NE(details, nullptr) << "a topic row opens the topic's details";
    EXPECT_EQ(details->posts()->topicId(), second->posts()->topicId());
    navigation->popViewController(false);
    TestUi::settle();
    Posts copy(*second->posts());
    copy.setLikeCount(41);
    copy.setReviewCount(9);
    tab->refreshReviewListWithDetailsControllerPosts(&copy);
    EXPECT_EQ(tab->rows().at(1)->posts()->likeCount(), 41);
    EXPECT_EQ(tab->rows().at(1)->posts()->reviewCount(), 9);
    EXPECT_EQ(tab->rows().first()->posts()->likeFlag(), 1) << "the other rows stay";
}
