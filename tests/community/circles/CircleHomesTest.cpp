#include "CircleScreenFixture.h"

#include "chat/ChatViewController.h"
#include "community/circles/CircleClubViewController.h"
#include "community/circles/CircleDetailsViewController.h"
#include "community/circles/CircleEssenceViewController.h"
#include "community/circles/ClubEssenceAndServeViewController.h"
#include "community/admin/CreatedCircleHomeEntertainmentViewController.h"
#include "community/circles/CreateMyCircleSettingController.h"
#include "community/circles/CreatedCircleHomeMemberViewController.h"
#include "community/circles/CreatedCircleHomePostsListViewController.h"
#include "community/circles/CreatedCircleHomeViewController.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationItem.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/SegmentedControl.h"
#include "community/rules/CircleStates.h"
#include "store/DBUser.h"
#include "store/PostsCache.h"
#include "support/Finger.h"
#include "ui/Destinations.h"

namespace {

class CircleHomesTest : public CircleScreenFixture
{
protected:
    static Circle circleOf(int id, int clubType) { return Circle(circleDic(id, clubType, 4, 1)); }

    static QVariantMap feedReply(int id, const QString& name)
    {
        QVariantMap reply = circleDic(id, 0, 4, 1, 33);
        reply.insert("club_name", name);
        reply.insert("page", 1);
        reply.insert("topic_list", QVariantList());
        return reply;
    }

    void tapSegment(SegmentedControl* control, int index)
    {
        ASSERT_TRUE(TestUi::isTappable(control));
        Finger::tapAt(control, control->segmentRect(index).center());
        TestUi::settle();
    }
};

} // namespace

TEST_F(CircleHomesTest, InstitutionHomeShowsItsFeedAndLoadsTheOthersWhenChosen)
{
    answer(kFeedPath, feedReply(5, "健康管理中心"));
    auto* home = new ClubEssenceAndServeViewController;
    home->setCircle(circleOf(5, 1));
    pushOnOpener(home);
    SegmentedControl* control = home->segmentControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ((QStringList{control->titleForSegment(0), control->titleForSegment(1), control->titleForSegment(2)}),
              (QStringList{"圈子", "精华", "玩玩"}));
    EXPECT_EQ(control->selectedSegmentIndex(), 0);
    EXPECT_TRUE(control->isVisible());
    auto* feed = qobject_cast<CircleClubViewController*>(home->currentSelectedController());
    ASSERT_NE(feed, nullptr);
    EXPECT_TRUE(feed->isVisible());
    EXPECT_EQ(feed->circle().clubId(), "5");
    auto* essence = qobject_cast<CircleEssenceViewController*>(home->childAt(1));
    ASSERT_NE(essence, nullptr);
    EXPECT_FALSE(essence->isViewLoaded());
    EXPECT_EQ(essence->listCategory(), "club_essence");
    EXPECT_EQ(essence->circle().clubId(), "5");
    EXPECT_EQ(home->childAt(2)->objectName(), "CreatedCircleHomeEntertainmentViewController");
    ASSERT_TRUE(waitUntil([&] { return feed->headCircle().has_value(); }));

    // The chosen segment again: nothing moves.
    tapSegment(control, 0);
    EXPECT_EQ(home->currentSelectedController(), feed);
    tapSegment(control, 1);
    EXPECT_EQ(home->currentSelectedController(), essence);
    EXPECT_TRUE(essence->isViewLoaded());
    EXPECT_TRUE(essence->isVisible());
    EXPECT_FALSE(feed->isVisible());
    // The institution's home keeps the circle its opener gave it.
    EXPECT_EQ(home->circle().clubName(), "圈子5");
}

TEST_F(CircleHomesTest, ControlShowsOnlyOverItsHomeAndGoesWithIt)
{
    answer(kFeedPath, feedReply(5, "健康管理中心"));
    auto* home = new ClubEssenceAndServeViewController;
    home->setCircle(circleOf(5, 1));
    pushOnOpener(home);
    QPointer<SegmentedControl> control = home->segmentControl();
    tapSegment(control, 2);

    auto* pushed = new ViewController;
    navigation->pushViewController(pushed, false);
    TestUi::settle();
    EXPECT_FALSE(control->isVisible());
    navigation->popViewController(false);
    TestUi::settle();
    EXPECT_TRUE(control->isVisible());
    EXPECT_EQ(control->selectedSegmentIndex(), 2);
    EXPECT_EQ(home->currentSelectedController(), home->childAt(2));

    // Back leaves the whole stack down to its root, and the bar without the control.
    QWidget* backButton = home->navigationItem()->leftBarButtonItem()->customView();
    ASSERT_TRUE(TestUi::tap(backButton));
    ASSERT_TRUE(waitUntil([&] { return navigation->viewControllers().size() == 1; }));
    TestUi::settle();
    EXPECT_TRUE(control.isNull());
    EXPECT_EQ(navigation->navigationBar()->findChildren<SegmentedControl*>().size(), 0);
}

TEST_F(CircleHomesTest, UserCircleMembersAreShownAnewEachTime)
{
    const QString membersPath = QStringLiteral("/api/v5/healths/user_club_member.json");
    answer(kFeedPath, feedReply(7, "晨跑俱乐部"));
    answer(membersPath, QVariantMap{{"manage_flag", 0}, {"club_user_list", QVariantList{QVariantMap{{"user_id", 3},
                                                                                                      {"account_name", "阿明"},
                                                                                                      {"manage_flag", 1}}}}});
    auto* home = new CreatedCircleHomeViewController;
    home->setCircle(circleOf(7, 0));
    pushOnOpener(home);
    SegmentedControl* control = home->segmentControl();
    EXPECT_EQ(control->titleForSegment(1), "成员");
    auto* members = qobject_cast<CreatedCircleHomeMemberViewController*>(home->member());
    ASSERT_NE(members, nullptr);
    EXPECT_TRUE(requestsTo(membersPath).isEmpty()) << "not before the segment is chosen";
    tapSegment(control, 1);
    ASSERT_TRUE(waitUntil([&] { return members->members().size() == 1 && !members->isBusy(); }));
    EXPECT_EQ(requestsTo(membersPath).size(), 1);
    EXPECT_EQ(requestsTo(membersPath).first().field("club_id"), "7");
    tapSegment(control, 0);
    tapSegment(control, 1);
    ASSERT_TRUE(waitUntil([&] { return requestsTo(membersPath).size() == 2 && !members->isBusy(); }));
    // The circle the feed read is the one the page asks about and the games page plays with.
    EXPECT_EQ(members->circle().clubName(), "晨跑俱乐部");
    auto* games = qobject_cast<CreatedCircleHomeEntertainmentViewController*>(home->entertainment());
    ASSERT_NE(games, nullptr);
    EXPECT_EQ(games->circle().clubName(), "晨跑俱乐部");
}

TEST_F(CircleHomesTest, SettingsButtonComesWithTheFirstPageAndOpensTheLatestCircle)
{
    // Offline and nothing stored: no first page, no settings.
    setReachable(false);
    auto* bare = new CreatedCircleHomeViewController;
    bare->setCircle(circleOf(7, 0));
    pushOnOpener(bare);
    EXPECT_EQ(TestUi::alertMessage(), "请保持网络畅通！");
    EXPECT_EQ(bare->navigationItem()->rightBarButtonItem(), nullptr);
    TestUi::dismissAlerts();

    // A stored first page gives the button at once, before the server answers.
    PostsCache::shareCache().setDic(feedReply(7, "缓存里的名字"), "CreatedCircleHomePostsCache_7");
    auto* home = new CreatedCircleHomeViewController;
    home->setCircle(circleOf(7, 0));
    pushOnOpener(home);
    EXPECT_NE(home->navigationItem()->rightBarButtonItem(), nullptr);
    EXPECT_EQ(home->circle().clubName(), "缓存里的名字");
    TestUi::dismissAlerts();

    setReachable(true);
    answer(kFeedPath, feedReply(7, "服务器的名字"), 200);
    auto* fresh = new CreatedCircleHomeViewController;
    fresh->setCircle(circleOf(7, 0));
    pushOnOpener(fresh);
    ASSERT_TRUE(waitUntil([&] { return fresh->circle().clubName() == "服务器的名字"; }));
    EXPECT_EQ(qobject_cast<CreatedCircleHomeMemberViewController*>(fresh->member())->circle().clubName(), "服务器的名字");
    EXPECT_EQ(qobject_cast<CreatedCircleHomeEntertainmentViewController*>(fresh->entertainment())->circle().clubName(),
              "服务器的名字");
    ASSERT_TRUE(TestUi::tap(fresh->navigationItem()->rightBarButtonItem()->customView()));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<CreateMyCircleSettingController*>(topScreen()) != nullptr; }));
    EXPECT_EQ(qobject_cast<CreateMyCircleSettingController*>(topScreen())->circle().clubName(), "服务器的名字");
    EXPECT_FALSE(fresh->segmentControl()->isVisible());
}

// A circle that was deleted since its tile was drawn: the home shows the server's words and
// offers nothing to do in it, neither publishing nor the games; a later first page brings both back.
TEST_F(CircleHomesTest, ACircleTheServerNoLongerHasOffersNothingToDoInIt)
{
    const QString membersPath = QStringLiteral("/api/v5/healths/user_club_member.json");
    // The page kept from an earlier visit shows first, then the server's words.
    PostsCache::shareCache().setDic(feedReply(7, "夜跑团"), "CreatedCircleHomePostsCache_7");
    refuse(kFeedPath, QStringLiteral("该圈子不存在！"));
    refuse(membersPath, QStringLiteral("该圈子不存在！"));
    CreatedCircleHomeViewController* home = nullptr;
    CreatedCircleHomePostsListViewController* feed = nullptr;
    const auto settingsButton = [&home]() -> QWidget* {
        BarButtonItem* item = home->navigationItem()->rightBarButtonItem();
        return item ? item->customView() : nullptr;
    };
    for (const int height : {480, 568}) {
        useScreenHeight(height);
        home = new CreatedCircleHomeViewController;
        home->setCircle(circleOf(7, 0));
        pushOnOpener(home);
        feed = qobject_cast<CreatedCircleHomePostsListViewController*>(home->currentSelectedController());
        ASSERT_NE(feed, nullptr);
        ASSERT_TRUE(waitUntil([&] { return feed->requestFailView()->isVisible() && !feed->isBusy(); }));
        TestUi::settle();
        EXPECT_FALSE(feed->releaseTopicButton()->isVisible()) << "no publishing over the failure";
        EXPECT_FALSE(TestUi::isTappable(settingsButton())) << "no settings of a circle that is gone";
        TestUi::saveScreenshot(window.get(), height == 568 ? QString("circles_user_home_gone")
                                                           : QString("circles_user_home_gone_480"));
    }
    tapSegment(home->segmentControl(), 1);
    auto* members = qobject_cast<CreatedCircleHomeMemberViewController*>(home->member());
    ASSERT_NE(members, nullptr);
    ASSERT_TRUE(waitUntil([&] { return members->isVisible() && !members->isBusy(); }));
    TestUi::dismissAlerts();
    EXPECT_FALSE(TestUi::isTappable(members->inviteButton())) << "no one is invited into a circle that is gone";
    tapSegment(home->segmentControl(), 2);
    auto* games = qobject_cast<CreatedCircleHomeEntertainmentViewController*>(home->entertainment());
    ASSERT_NE(games, nullptr);
    ASSERT_TRUE(games->isVisible());
    EXPECT_FALSE(games->compareButton()->isVisible()) << "no game in a circle that is gone";
    tapSegment(home->segmentControl(), 0);

    answer(kFeedPath, feedReply(7, "夜跑团"));
    answer(membersPath, QVariantMap{{"manage_flag", 0}, {"club_user_list", QVariantList()}});
    feed->requestAgain();
    ASSERT_TRUE(waitUntil([&] { return !feed->requestFailView()->isVisible() && !feed->isBusy(); }));
    TestUi::settle();
    EXPECT_TRUE(feed->releaseTopicButton()->isVisible());
    EXPECT_TRUE(TestUi::isTappable(settingsButton()));
    tapSegment(home->segmentControl(), 1);
    EXPECT_TRUE(TestUi::isTappable(members->inviteButton()));
    tapSegment(home->segmentControl(), 2);
    EXPECT_TRUE(games->compareButton()->isVisible());
}

// A circle's homes follow one state: once a first page from the server says the user is no longer
// in it, every home of it that is open stops offering settings, publishing and inviting at once,
// and a page kept from an earlier visit does not bring them back before the server answers.
TEST_F(CircleHomesTest, EveryOpenHomeOfACircleFollowsWhatTheServerLastSaidOfIt)
{
    const auto settingsOffered = [](CreatedCircleHomeViewController* home) {
        BarButtonItem* item = home->navigationItem()->rightBarButtonItem();
        return item && TestUi::isTappable(item->customView());
    };
    const auto feedOf = [](CreatedCircleHomeViewController* home) {
        return qobject_cast<CreatedCircleHomePostsListViewController*>(home->childAt(0));
    };
    answer(kFeedPath, feedReply(7, "夜跑团"));
    auto* kept = new CreatedCircleHomeViewController;
    kept->setCircle(circleOf(7, 0));
    pushOnOpener(kept);
    ASSERT_TRUE(waitUntil([&] { return settingsOffered(kept) && !feedOf(kept)->isBusy(); }));
    TestUi::settle();
    ASSERT_TRUE(TestUi::isTappable(feedOf(kept)->releaseTopicButton()));

    // Another home of it hears that the user is out of it.
    QVariantMap outside = feedReply(7, "夜跑团");
    outside.insert("club_status", 1);
    answer(kFeedPath, outside);
    auto* fresh = new CreatedCircleHomeViewController;
    fresh->setCircle(circleOf(7, 0));
    // Pushed over the first, which stays open under it.
    navigation->pushViewController(fresh, false);
    TestUi::settle();
    ASSERT_TRUE(waitUntil([&] { return !feedOf(fresh)->isBusy() && fresh->circle().circleStatus() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !kept->navigationItem()->rightBarButtonItem(); }))
        << "the home kept under it still offers the settings";
    EXPECT_TRUE(feedOf(kept)->releaseTopicButton()->isHidden());
    EXPECT_FALSE(qobject_cast<CreatedCircleHomeMemberViewController*>(kept->member())->isInvitingOffered());
    TestUi::settle();
    EXPECT_FALSE(settingsOffered(fresh));
    EXPECT_FALSE(feedOf(fresh)->releaseTopicButton()->isVisible());

    // A third opening shows a page kept from an earlier visit at once: it offers nothing.
    PostsCache::shareCache().setDic(feedReply(7, "夜跑团"), "CreatedCircleHomePostsCache_7");
    setReachable(false);
    auto* third = new CreatedCircleHomeViewController;
    third->setCircle(circleOf(7, 0));
    navigation->pushViewController(third, false);
    TestUi::settle();
    TestUi::dismissAlerts();
    TestUi::settle();
    EXPECT_FALSE(settingsOffered(third));
    EXPECT_FALSE(feedOf(third)->releaseTopicButton()->isVisible());
    setReachable(true);

    // Taken in again: every home offers them again.
    answer(kFeedPath, feedReply(7, "夜跑团"));
    feedOf(fresh)->requestAgain();
    ASSERT_TRUE(waitUntil([&] {
        return settingsOffered(third) && kept->navigationItem()->rightBarButtonItem() && !feedOf(fresh)->isBusy();
    }));
    TestUi::settle();
    EXPECT_TRUE(feedOf(third)->releaseTopicButton()->isVisible());
    EXPECT_FALSE(feedOf(kept)->releaseTopicButton()->isHidden());
}

// What one account's pages heard of a circle is that account's: a page of another account
// signed in on the phone starts from nothing heard.
TEST_F(CircleHomesTest, AnotherAccountsStandingInACircleIsNotTakenForThisOnes)
{
    refuse(kFeedPath, QStringLiteral("你还不是该圈子的成员！"));
    auto* refused = new CreatedCircleHomeViewController;
    refused->setCircle(circleOf(7, 0));
    pushOnOpener(refused);
    ASSERT_TRUE(waitUntil([&] { return CircleStates::of("7").standing == CircleState::Standing::Gone; }));
    TestUi::dismissAlerts();
    CircleStates::forAccount(DBUser().getUserServerID());
    EXPECT_FALSE(CircleStates::of("7").offersActions()) << "the same account keeps what it heard";
    CircleStates::forAccount("2048");
    EXPECT_TRUE(CircleStates::of("7").offersActions());
    EXPECT_TRUE(CircleStates::of("7").words.isEmpty());
}

TEST_F(CircleHomesTest, PicturesOfBothHomes)
{
    for (const int height : {568, 480}) {
        useScreenHeight(height);
        answer(kFeedPath, feedReply(5, "健康管理中心"));
        auto* home = new ClubEssenceAndServeViewController;
        home->setCircle(circleOf(5, 1));
        pushOnOpener(home);
        auto* feed = qobject_cast<CircleClubViewController*>(home->currentSelectedController());
        ASSERT_TRUE(waitUntil([&] { return feed->headCircle().has_value() && !feed->isBusy() && !feed->isShowingOverlay(); }));
        TestUi::settle();
        TestUi::saveScreenshot(window.get(), height == 568 ? QString("circles_institution_home")
                                                           : QString("circles_institution_home_480"));
        answer(kFeedPath, feedReply(7, "晨跑俱乐部"));
        auto* user = new CreatedCircleHomeViewController;
        user->setCircle(circleOf(7, 0));
        pushOnOpener(user);
        ASSERT_TRUE(waitUntil([&] { return user->navigationItem()->rightBarButtonItem() != nullptr; }));
        TestUi::settle();
        TestUi::saveScreenshot(window.get(), height == 568 ? QString("circles_user_home")
                                                           : QString("circles_user_home_480"));
    }
}

// The details offer the chat with whoever answers for the circle to everyone but him, and the
// way out to a member who did not make it.
TEST_F(CircleHomesTest, TheDetailsOfferTheChatAndLeavingByWhoIsLooking)
{
    UserDefaults::standard().setObject(QStringLiteral("quenvar1024"), QStringLiteral("username_im"));
    const struct {
        const char* who;
        int status;
        int manageFlag;
        QString chatAccount;
        bool offersChat;
        bool offersLeaving;
    } cases[] = {
        {"a member", 4, 0, "quenvar7", true, true},
        {"the maker, a member of his own circle", 4, 1, "quenvar1024", false, false},
        {"somebody outside", 1, 0, "quenvar7", true, false},
        {"a circle nobody answers for", 4, 0, "", false, true},
        {"its chat account is the one looking", 4, 0, "quenvar1024", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        QVariantMap dic = circleDic(5, 0, c.status, 1, 12);
        dic.insert("club_name", "老王的跑团");
        dic.insert("manage_flag", c.manageFlag);
        dic.insert("username_im", c.chatAccount);
        auto* details = new CircleDetailsViewController;
        details->setCircle(Circle(dic));
        pushOnOpener(details);
        ASSERT_TRUE(waitUntil([&] { return topScreen() == details; }));
        TestUi::settle();
        QWidget* leave = TestUi::findWidget(details, "exitCircleButton");
        EXPECT_EQ(leave != nullptr && leave->isVisible(), c.offersLeaving);
        QWidget* contact = TestUi::findWidget(details, "contactButton");
        EXPECT_EQ(contact != nullptr && TestUi::isTappable(contact), c.offersChat);
        EXPECT_EQ(TestUi::text(TestUi::findWidget(details, "memberCount")), "成员 12");
        if (c.offersChat) {
            ASSERT_TRUE(TestUi::tap(contact));
            auto* chat = qobject_cast<ChatViewController*>(topScreen());
            ASSERT_TRUE(chat);
            EXPECT_EQ(chat->chatter(), c.chatAccount);
            EXPECT_EQ(chat->title(), "老王的跑团");
            navigation->popViewController(false);
            TestUi::settle();
        }
        navigation->popViewController(false);
        TestUi::settle();
    }
}

TEST_F(CircleHomesTest, PicturesOfTheCircleDetailsOfItsMakerAndOfAMember)
{
    const struct {
        const char* picture;
        int manageFlag;
    } cases[] = {{"circles_maker_details", 1}, {"circles_member_details", 0}};
    for (const auto& c : cases) {
        for (const int height : {568, 480}) {
            useScreenHeight(height);
            QVariantMap dic = circleDic(5, 0, 4, 1, 12);
            dic.insert("club_name", "老王的跑团");
            dic.insert("description", "每周六早上七点，奥森南门集合");
            dic.insert("manage_flag", c.manageFlag);
            dic.insert("contact", "老王");
            dic.insert("tel", "13800138000");
            dic.insert("address", "奥森南门");
            dic.insert("username_im", "quenvar7");
            auto* details = new CircleDetailsViewController;
            details->setCircle(Circle(dic));
            pushOnOpener(details);
            ASSERT_TRUE(waitUntil([&] { return topScreen() == details; }));
            TestUi::settle();
            TestUi::saveScreenshot(window.get(), height == 568 ? QString(c.picture) : QString(c.picture) + "_480");
            navigation->popViewController(false);
            TestUi::settle();
        }
    }
}
