#include "CircleAdminFixture.h"

#include "community/admin/CircleManagerSideMenu.h"
#include "community/admin/CircleTheMainViewController.h"
#include "community/details/PostsDetailsViewController.h"
#include "community/admin/ManagerCategoryViewController.h"
#include "community/admin/ManagerCategoryPersonViewController.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"
#include "platform/sdk/ChatClient.h"
#include "store/QuenvarUserDefault.h"
#include "ui/LoadAnimationView.h"

#include "support/Finger.h"

#include <QLabel>

namespace {

const QString kHomeEndpoint = QStringLiteral("healths/club_home.json");
const QString kMembersEndpoint = QStringLiteral("healths/member_list.json");
const QString kTopicEndpoint = QStringLiteral("healths/topic_detail.json");

QVariantMap homeReply(int topics)
{
    QVariantList list;
    for (int i = 0; i < topics; ++i)
        list << QVariantMap{{"topic_id", 700 + i},
                            {"content", QStringLiteral("第%1条会员话题").arg(i + 1)},
                            {"created_at", "2026-12-14 08:00:00"},
                            {"updated_at", "2026-12-14 09:00:00"},
                            {"user_info", QVariantMap{{"user_id", 40 + i}, {"account_name", "会员"}, {"gender", i % 2}}}};
    return {{"club_id", 321}, {"club_name", "老王健身"}, {"avatar", ""}, {"topic_list", list}};
}

class CircleManagerHomeTest : public CircleAdminFixture
{
protected:
    CircleTheMainViewController* showHome()
    {
        auto* home = new CircleTheMainViewController;
        showAsRoot(home);
        return home;
    }

    CircleTheMainViewController* loadedHome(int topics = 3)
    {
        answer("GET", apiPath(kHomeEndpoint), homeReply(topics));
        CircleTheMainViewController* home = showHome();
        EXPECT_TRUE(waitUntil([&] { return home->circle().has_value() && !home->isBusy(); }));
        return home;
    }

    CircleManagerSideMenu* openMenu(CircleTheMainViewController* home)
    {
        EXPECT_TRUE(TestUi::tap(TestUi::findWidget(window.get(), "managerMenuButton")));
        EXPECT_TRUE(waitUntil([&] { return home->sideMenu() && home->sideMenu()->table()->x() == 120; }));
        return home->sideMenu();
    }
};

} // namespace

TEST_F(CircleManagerHomeTest, LoadsTheCircleAndItsLatestTopics)
{
    CircleTheMainViewController* home = loadedHome(3);
    const QList<RecordedRequest> requests = requestsTo(apiPath(kHomeEndpoint));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().field("user_id"), "1024");
    EXPECT_EQ(home->title(), "vuri");
    EXPECT_EQ(home->topicTableView()->numberOfRows(0), 3);
    ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(home, "topicRow_0") != nullptr; }));
    EXPECT_EQ(TestUi::text(TestUi::findWidget(TestUi::findWidget(home, "topicRow_0"), "topicContent")), "第1条会员话题");
    EXPECT_FALSE(home->loadAnimationView() && home->loadAnimationView()->isVisible());
    for (const char* button : {"circleButton", "membersButton", "serviceButton"})
        EXPECT_TRUE(TestUi::isTappable(TestUi::findWidget(home, button))) << button;
    TestUi::saveScreenshot(window.get(), "circle_manager_home");
    openMenu(home);
    TestUi::saveScreenshot(window.get(), "circle_manager_home_menu");
}

TEST_F(CircleManagerHomeTest, HomeAndMenuOnTheSmallScreen)
{
    useScreenHeight(480);
    CircleTheMainViewController* home = loadedHome(8);
    TestUi::saveScreenshot(window.get(), "circle_manager_home_480");
    openMenu(home);
    EXPECT_EQ(home->sideMenu()->signOutButton()->y(), 280);
    TestUi::saveScreenshot(window.get(), "circle_manager_home_menu_480");
}

TEST_F(CircleManagerHomeTest, MenuTapsOpenTheRowUnderTheFingerAndAlwaysClose)
{
    struct Case
    {
        QPoint point;
        const char* opens;  // nullptr: nothing opens
    };
    const Case cases[] = {{{200, 30}, "PostsListViewController"},
                          {{200, 70}, "MyPersonalMessagesViewController"},
                          {{200, 120}, "MySystemMessagesViewController"},
                          {{200, 150}, nullptr},
                          {{100, 30}, nullptr}};
    for (const Case& c : cases) {
        window = std::make_unique<Window>();
        CircleTheMainViewController* home = loadedHome();
        openMenu(home);
        Finger::tapAt(home, c.point);
        ASSERT_TRUE(waitUntil([&] { return home->sideMenu() == nullptr; })) << c.point.x() << "," << c.point.y();
        if (!c.opens) {
            TestUi::settle();
            EXPECT_EQ(topScreen(), home) << c.point.x() << "," << c.point.y();
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return topScreen() != home; })) << c.opens;
        EXPECT_EQ(topScreen()->objectName(), c.opens);
        if (QLatin1String(c.opens) == QLatin1String("PostsListViewController")) {
            EXPECT_EQ(topScreen()->title(), "会员话题");
            EXPECT_EQ(topScreen()->property("listCategory").toString(), "member_topic");
            EXPECT_TRUE(topScreen()->property("view_id").toString().isEmpty());
        }
        if (QLatin1String(c.opens) == QLatin1String("MyPersonalMessagesViewController"))
            EXPECT_EQ(topScreen()->title(), "会员私信");
        TestUi::dismissAlerts();
    }
}

TEST_F(CircleManagerHomeTest, MembersWaitsForTheHomeLoadThenOpensTheGroups)
{
    answer("GET", apiPath(kHomeEndpoint), homeReply(1), 800);
    answer("GET", apiPath(kMembersEndpoint),
           QVariantMap{{"group_names", QVariantList{QVariant(QVariantList{QVariantMap{{"member_category_name", "跑团"}},
                                                                          QVariantMap{{"account_name", "amy"}, {"user_id", 7}}})}}});
    CircleTheMainViewController* home = showHome();
    ASSERT_TRUE(home->isBusy());
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(home, "membersButton")));
    TestUi::settle();
    EXPECT_TRUE(requestsTo(apiPath(kMembersEndpoint)).isEmpty()) << "会员 waits while the home loads";
    EXPECT_EQ(topScreen(), home);

    ASSERT_TRUE(waitUntil([&] { return !home->isBusy(); }));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(home, "membersButton")));
    ASSERT_TRUE(waitUntil([&] { return topScreen() != home; }));
    EXPECT_EQ(requestsTo(apiPath(kMembersEndpoint)).first().field("user_id"), "1024");
    auto* members = qobject_cast<ManagerCategoryViewController*>(topScreen());
    ASSERT_NE(members, nullptr);
    auto* person = qobject_cast<ManagerCategoryPersonViewController*>(members->childAt(0));
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->groups().titleDataArray(), (QStringList{"跑团", "增加分组"}));
    EXPECT_TRUE(TestUi::alertMessage().isEmpty());
}

TEST_F(CircleManagerHomeTest, MembersOfflineOrRefusedOpensAnEmptyPage)
{
    struct Case
    {
        const char* name;
        bool reachable;
        QString alert;
    };
    const Case cases[] = {{"offline", false, QString()}, {"refused", true, QStringLiteral("获取会员失败！")}};
    for (const Case& c : cases) {
        window = std::make_unique<Window>();
        CircleTheMainViewController* home = loadedHome();
        refuse("GET", apiPath(kMembersEndpoint), "服务器错误", 50000);
        setReachable(c.reachable);
        ASSERT_TRUE(TestUi::tap(TestUi::findWidget(home, "membersButton")));
        ASSERT_TRUE(waitUntil([&] { return topScreen() != home; })) << c.name;
        auto* members = qobject_cast<ManagerCategoryViewController*>(topScreen());
        ASSERT_NE(members, nullptr) << c.name;
        auto* person = qobject_cast<ManagerCategoryPersonViewController*>(members->childAt(0));
        EXPECT_EQ(person->groups().titleDataArray(), QStringList{"增加分组"}) << c.name;
        EXPECT_EQ(TestUi::alertMessage(), c.alert) << c.name;
        TestUi::dismissAlerts();
        setReachable(true);
    }
}

TEST_F(CircleManagerHomeTest, ATakenOverSessionAtMembersSignsOut)
{
    CircleTheMainViewController* home = loadedHome();
    refuse("GET", apiPath(kMembersEndpoint), "您的账号已在另外一台设备上登录，请重新登录！", 40101);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(home, "membersButton")));
    ASSERT_TRUE(waitUntil([&] { return signInScreenIsRoot(); }));
    EXPECT_TRUE(QuenvarUserDefault::GetCurrentUser().isEmpty());
    EXPECT_EQ(TestUi::alertMessage(), "您的账号已在另外一台设备上登录，请重新登录！");
    EXPECT_FALSE(TestUi::alertMessages().contains("获取会员失败！"));
}

TEST_F(CircleManagerHomeTest, OfflineStartShowsNothingAndALaterPullLoads)
{
    setReachable(false);
    CircleTheMainViewController* home = showHome();
    EXPECT_EQ(TestUi::alertMessage(), "请保持网络畅通！");
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_FALSE(home->loadAnimationView());
    EXPECT_EQ(home->topicTableView()->numberOfRows(0), 0);
    TestUi::dismissAlerts();

    // Before a load the head does nothing.
    ASSERT_TRUE(waitUntil([&] { return home->headPortraitImageView() != nullptr; }));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(window.get(), "circleHeadButton")));
    TestUi::settle();
    EXPECT_TRUE(TestUi::alertMessage().isEmpty());

    setReachable(true);
    answer("GET", apiPath(kHomeEndpoint), homeReply(2), 400);
    home->topicTableView()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return home->loadAnimationView() && home->loadAnimationView()->isAnimating(); }));
    ASSERT_TRUE(waitUntil([&] { return home->topicTableView()->numberOfRows(0) == 2; }));
    EXPECT_TRUE(waitUntil([&] { return !home->topicTableView()->refreshHeader()->isRefreshing(); }));
    EXPECT_FALSE(home->loadAnimationView() && home->loadAnimationView()->isVisible());
}

TEST_F(CircleManagerHomeTest, ATopicOpensItsDetailsOnceForTwoTaps)
{
    CircleTheMainViewController* home = loadedHome(2);
    answer("GET", apiPath(kTopicEndpoint), QVariantMap{{"topic_id", 701}, {"content", "第2条会员话题"}}, 400);
    ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(home, "topicRow_1") != nullptr; }));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(home, "topicRow_1")));
    home->tapOnePosts(QStringLiteral("701"));
    ASSERT_TRUE(waitUntil([&] { return topScreen() != home; }));
    const QList<RecordedRequest> requests = requestsTo(apiPath(kTopicEndpoint));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().field("topic_id"), "701");
    EXPECT_EQ(requests.first().field("page"), "1");
    auto* details = qobject_cast<PostsDetailsViewController*>(topScreen());
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->posts()->content(), "第2条会员话题");
}

TEST_F(CircleManagerHomeTest, TheHeadOpensTheCircleDetailsOnceForTwoTaps)
{
    CircleTheMainViewController* home = loadedHome();
    answer("GET", apiPath(QStringLiteral("healths/club_detail.json")),
           QVariantMap{{"club_id", 321}, {"club_name", "老王健身"}, {"member_count", 12}}, 400);
    ASSERT_TRUE(waitUntil([&] { return home->headPortraitImageView() && home->headPortraitImageView()->isVisible(); }));
    QWidget* head = TestUi::findWidget(window.get(), "circleHeadButton");
    ASSERT_TRUE(TestUi::tap(head));
    EXPECT_TRUE(home->isBusy()) << "the page waits for the details";
    ASSERT_TRUE(TestUi::tap(head));
    ASSERT_TRUE(waitUntil([&] { return topScreen() != home && !home->isBusy(); }));
    TestUi::settle();
    EXPECT_EQ(requestsTo(apiPath(QStringLiteral("healths/club_detail.json"))).size(), 1);
    EXPECT_EQ(navigation->viewControllers().size(), 2) << "one details page over the home";
}

TEST_F(CircleManagerHomeTest, SignOutAsksFirstThenMakesTheSignInScreenTheRoot)
{
    ChatClient* chat = ChatClient::sharedClient();
    bool registered = false;
    chat->asyncRegisterNewAccount("quenvar1024", "chat-pw", [&](auto&&...) { registered = true; });
    ASSERT_TRUE(waitUntil([&] { return registered; }));
    chat->asyncLoginWithUsername("quenvar1024", "chat-pw", [](auto&&...) {});
    ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn(); }));
    CircleTheMainViewController* home = loadedHome();
    CircleManagerSideMenu* menu = openMenu(home);
    ASSERT_TRUE(TestUi::tap(menu->signOutButton()));
    ASSERT_NE(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(TestUi::shownAlert()->title(), "温馨提示");
    EXPECT_EQ(TestUi::shownAlert()->buttonTitles(), (QStringList{"取消", "确定"}));
    EXPECT_EQ(home->sideMenu(), menu) << "the menu stays open under the question";

    ASSERT_TRUE(TestUi::answerAlert(0));
    TestUi::settle();
    EXPECT_EQ(topScreen(), home);
    EXPECT_FALSE(QuenvarUserDefault::GetCurrentUser().isEmpty());

    ASSERT_TRUE(TestUi::tap(menu->signOutButton()));
    ASSERT_TRUE(TestUi::answerAlert(1));
    ASSERT_TRUE(waitUntil([&] { return signInScreenIsRoot(); }));
    EXPECT_TRUE(QuenvarUserDefault::GetCurrentUser().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return !chat->isLoggedIn(); })) << "the chat account logs off";
    EXPECT_FALSE(TestUi::findWidget(window.get(), "circleHeadPortrait") &&
                 TestUi::findWidget(window.get(), "circleHeadPortrait")->isVisible());
}

TEST_F(CircleManagerHomeTest, TheHeadAndTheTopButtonsOpenTheCirclesPages)
{
    CircleTheMainViewController* home = loadedHome();
    answer("GET", apiPath(QStringLiteral("healths/club_detail.json")),
           QVariantMap{{"club_id", 321}, {"club_name", "老王健身"}, {"member_count", 12}});
    ASSERT_TRUE(waitUntil([&] { return home->headPortraitImageView() && home->headPortraitImageView()->isVisible(); }));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(window.get(), "circleHeadButton")));
    ASSERT_TRUE(waitUntil([&] { return topScreen() != home; }));
    const RecordedRequest detail = requestsTo(apiPath(QStringLiteral("healths/club_detail.json"))).first();
    EXPECT_EQ(detail.field("club_id"), "321");
    EXPECT_EQ(detail.field("user_id"), "1024");
    EXPECT_EQ(topScreen()->objectName(), "CircleDetailsViewController");
    EXPECT_EQ(topScreen()->property("circle").toMap().value("member_count").toInt(), 12);
    EXPECT_TRUE(waitUntil([&] { return !home->headPortraitImageView()->isVisible(); }))
        << "the head leaves the bar with the home";
    navigation->popViewController(false);
    ASSERT_TRUE(waitUntil([&] { return home->headPortraitImageView()->isVisible(); }));

    struct Case
    {
        const char* button;
        const char* opens;
    };
    for (const Case& c : {Case{"circleButton", "ClubEssenceAndServeViewController"},
                          Case{"serviceButton", "CircleTheMainServiceViewController"}}) {
        ASSERT_TRUE(TestUi::tap(TestUi::findWidget(home, c.button))) << c.button;
        ASSERT_TRUE(waitUntil([&] { return topScreen() != home; })) << c.button;
        EXPECT_EQ(topScreen()->objectName(), c.opens);
        if (QLatin1String(c.button) == QLatin1String("circleButton"))
            EXPECT_EQ(topScreen()->property("circle").toMap().value("club_id").toString(), "321");
        TestUi::dismissAlerts();
        navigation->popViewController(false);
        TestUi::settle();
    }
    EXPECT_EQ(requestsTo(apiPath(kHomeEndpoint)).size(), 1) << "coming back reloads nothing";
}
