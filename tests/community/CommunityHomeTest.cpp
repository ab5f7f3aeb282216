#include "CommunityFixture.h"
#include "community/details/PostsDetailsViewController.h"

#include "account/ChoiceViewController.h"
#include "api/ReplyEnvelope.h"
#include "community/BannerCarouselView.h"
#include "community/PersonalMenuView.h"
#include "platform/sdk/UsageAnalytics.h"
#include "platform/kit/Transition.h"
#include "community/PostsTitleView.h"
#include "community/ZazAzozuvMainViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Application.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PageControl.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "store/DBCircle.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"

#include "support/Finger.h"

namespace {

using HomeTest = CommunityFixture;

ScrollView* strip(ZazAzozuvMainViewController* home)
{
    return home->banner() ? home->banner()->strip() : nullptr;
}

int dot(ZazAzozuvMainViewController* home)
{
    return home->banner()->pageControl()->currentPage();
}

QWidget* sectionNamed(ZazAzozuvMainViewController* home, const char* name)
{
    return TestUi::findWidget(home, QLatin1String(name));
}


// A home reply with lists far longer than a page (a hostile or broken server): the screen makes
// widgets for what is in view and beside it, however long the lists, and what lies at their far
// ends still comes into view as the user scrolls or pages there, and still opens.
TEST_F(HomeTest, ListsOfAnyLengthMakeWidgetsOnlyForWhatIsInView)
{
    const int banners = 3000, circles = 3000, columns = 5000;
    answer(kHomePath, homeData(banners, circles, columns));
    ZazAzozuvMainViewController* home = showHome();
    ASSERT_TRUE(waitUntil([&] { return home->banner() != nullptr && !home->isBusy(); }, 30000));
    const auto made = [&](const char* prefix) {
        int count = 0;
        for (QWidget* widget : home->findChildren<QWidget*>())
            count += widget->objectName().startsWith(QLatin1String(prefix));
        return count;
    };
    EXPECT_LE(made("banner_"), 5);
    EXPECT_LE(made("circleTile_"), 18);
    EXPECT_LE(made("bbsRow_"), 40);
    EXPECT_EQ(DBCircle().getAllCircles().size(), circles) << "every circle is kept all the same";

    // The page scrolled to its end: the last column row is there and opens.
    ScrollView* page = home->backScrollView();
    page->setContentOffset(QPointF(0, page->maximumContentOffset().y()));
    TestUi::settle();
    const QString lastRow = QStringLiteral("bbsRow_%1").arg(columns - 1);
    ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(home, lastRow) != nullptr; })) << "the last row comes into view";
    EXPECT_LE(made("bbsRow_"), 40);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(home, lastRow)));
    ASSERT_TRUE(waitUntil([&] { return topScreen() != home; }));
    EXPECT_EQ(topScreen()->property("circle").toMap().value("club_name").toString(), QStringLiteral("专栏%1").arg(columns - 1));
    navigation->popToRootViewController(false);
    TestUi::settle();

    // The circles paged to their last page, the banners to their last banner.
    auto* grid = TestUi::find<ScrollView>(home, "myCirclesBackScrollView");
    ASSERT_NE(grid, nullptr);
    grid->setContentOffset(QPointF(grid->maximumContentOffset().x(), 0));
    EXPECT_NE(TestUi::findWidget(home, QStringLiteral("circleTile_%1").arg(circles - 1)), nullptr);
    EXPECT_EQ(TestUi::findWidget(home, "circleTile_0"), nullptr) << "the first page's tiles were let go";
    EXPECT_LE(made("circleTile_"), 18);
    strip(home)->setContentOffset(QPointF(320 * banners, 0));
    EXPECT_NE(TestUi::findWidget(home, QStringLiteral("banner_%1").arg(banners - 1)), nullptr);
    EXPECT_LE(made("banner_"), 5);
}

} // namespace

TEST_F(HomeTest, OfflineAtStartUpWarnsWithoutTheTabBeingShown)
{
    setReachable(false);
    auto* home = new ZazAzozuvMainViewController;
    EXPECT_EQ(TestUi::alertMessage(), "请保持网络畅通！") << "the home loads as the container is built";
    TestUi::dismissAlerts();
    navigation = new QuenvarBaseUINavigationController(home);
    window->setRootViewController(navigation);
    window->show();
    ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == "请保持网络畅通！"; }));
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_EQ(home->banner(), nullptr);
    EXPECT_EQ(sectionNamed(home, "myCircleBackView"), nullptr);
}

TEST_F(HomeTest, ShowingTheTabWhileTheFirstLoadRunsSendsOneRequest)
{
    answer(kHomePath, homeData(), 300);
    ZazAzozuvMainViewController* home = showHome();
    EXPECT_TRUE(home->isBusy());
    home->viewWillAppear(false);
    ASSERT_TRUE(waitUntil([&] { return home->banner() != nullptr && !home->isBusy(); }));
    EXPECT_EQ(requestsTo(kHomePath).size(), 1);
    EXPECT_EQ(queryValue(requestsTo(kHomePath).first(), "user_id"), "1024");
    EXPECT_EQ(requestsTo(kRelationPath).size(), 1);
    EXPECT_TRUE(TestUi::alertMessage().isEmpty());
    EXPECT_EQ(TestUi::findWidget(home, "loadAnimationView"), nullptr) << "the overlay went with the reply";
}

TEST_F(HomeTest, AFailedReloadIsSilentAndKeepsTheSections)
{
    answer(kHomePath, homeData(3, 2));
    ZazAzozuvMainViewController* home = showHome();
    ASSERT_TRUE(waitUntil([&] { return home->banner() != nullptr; }));
    QWidget* circles = sectionNamed(home, "myCircleBackView");
    refuse(kHomePath, "服务器维护中");
    home->viewWillAppear(false);
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kHomePath).size() == 2 && !home->isBusy(); }));
    TestUi::settle();
    EXPECT_TRUE(TestUi::alertMessage().isEmpty());
    EXPECT_EQ(sectionNamed(home, "myCircleBackView"), circles);
    EXPECT_EQ(home->banner()->bannerCount(), 3);
}

TEST_F(HomeTest, FirstLoadFailureShowsTheServerTextOnlyWhenItHasNoLatinLetter)
{
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {{"服务器维护中，请稍后！", "服务器维护中，请稍后！"},
                 {"Internal error", "亲，网络不给力哦！"},
                 {"", "亲，网络不给力哦！"}};
    for (const auto& c : cases) {
        refuse(kHomePath, c.message);
        ZazAzozuvMainViewController* home = showHome();
        ASSERT_TRUE(waitUntil([] { return !TestUi::alertMessage().isEmpty(); })) << c.message;
        EXPECT_EQ(TestUi::alertMessage(), QString::fromUtf8(c.shown));
        EXPECT_FALSE(home->isBusy());
        TestUi::dismissAlerts();
    }
}

TEST_F(HomeTest, AKickedSessionSignsOutToTheSignInScreen)
{
    server->on("GET", kHomePath, ScriptedReply::envelope(40101, QVariant(), SessionKickedMessage));
    showHome();
    ASSERT_TRUE(waitUntil([&] { return window->rootViewController() != navigation.data(); }));
    auto* signIn = qobject_cast<NavigationController*>(window->rootViewController());
    ASSERT_NE(signIn, nullptr);
    EXPECT_NE(qobject_cast<ChoiceViewController*>(signIn->rootViewController()), nullptr);
    EXPECT_EQ(TestUi::alertMessages(), QStringList{SessionKickedMessage});
}

TEST_F(HomeTest, RedPointFollowsTheFlag)
{
    answer(kHomePath, homeData());
    ZazAzozuvMainViewController* home = showHome();
    QWidget* point = TestUi::findWidget(window.get(), "communityRedPoint");
    ASSERT_NE(point, nullptr);
    for (const auto& [flag, shown] : {std::pair{1, true}, std::pair{0, false}, std::pair{2, false}}) {
        home->showRedPointWithFlag(flag);
        EXPECT_EQ(point->isVisible(), shown) << flag;
    }
    // Shown, it is red as the user sees it, on the screen where there is one.
    home->showRedPointWithFlag(1);
    TestUi::settle();
    const QImage onScreen = TestUi::pictureOnScreen(window.get());
    const QImage picture = onScreen.isNull() ? window->grab().toImage() : onScreen;
    const QPoint centre = point->mapTo(window.get(), point->rect().center());
    const QColor seen = picture.pixelColor(centre * picture.devicePixelRatio());
    EXPECT_EQ(seen, QColor(255, 0, 0)) << seen.name().toStdString();
    TestUi::saveScreenshot(window.get(), QStringLiteral("community_home_red_point"));
}

TEST_F(HomeTest, ThreeBannersPageWrapAndOpenOnlyUpperTaps)
{
    QList<QUrl> opened;
    Application::setUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    answer(kHomePath, homeData(3));
    ZazAzozuvMainViewController* home = showHome();
    ASSERT_TRUE(waitUntil([&] { return home->banner() != nullptr; }));
    EXPECT_EQ(strip(home)->contentSize().width(), 1600);
    EXPECT_EQ(strip(home)->contentOffset().x(), 320);
    EXPECT_EQ(dot(home), 0);
    EXPECT_EQ(home->banner()->timer().interval(), 4000);
    // The timer turns the banners by itself.
    ASSERT_TRUE(waitUntil([&] { return dot(home) == 1; }, 9000));
    EXPECT_EQ(strip(home)->contentOffset().x(), 640);
    home->banner()->autoPage();
    home->banner()->autoPage();
    ASSERT_EQ(dot(home), 0);

    QList<int> shown;
    for (int step = 0; step < 3; ++step) {
        home->banner()->autoPage();
        shown << int(strip(home)->contentOffset().x()) / 320 - 1;
        EXPECT_EQ(dot(home), shown.last());
    }
    EXPECT_EQ(shown, (QList<int>{1, 2, 0}));

    QWidget* first = TestUi::findWidget(home, "banner_0");
    Finger::tapAt(first, QPoint(160, 85));
    TestUi::settle();
    EXPECT_TRUE(opened.isEmpty()) << "the dots' strip opens nothing";
    // The picture's lower 20 points begin exactly 80 points down: a finger just above them opens.
    Finger::tapAtExactly(first, QPointF(160, 80));
    TestUi::settle();
    EXPECT_TRUE(opened.isEmpty()) << "80 points down is on the dots' strip";
    Finger::tapAtExactly(first, QPointF(160, 79.5));
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; })) << "79.5 points down lies above the strip";
    opened.clear();
    Finger::tapAt(first, QPoint(160, 20));
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; }));
    EXPECT_EQ(opened.first(), QUrl("http://example.com/ad0"));

    home->banner()->autoPage();
    Finger::tapAt(TestUi::findWidget(home, "banner_1"), QPoint(160, 20));
    TestUi::settle();
    EXPECT_EQ(opened.size(), 1) << "banner 1 has an empty link";

    home->banner()->autoPage();
    EXPECT_EQ(dot(home), 2);
    home->viewWillAppear(false);
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kHomePath).size() == 2 && !home->isBusy(); }));
    EXPECT_EQ(dot(home), 0) << "a reload starts again on the first banner";
    EXPECT_EQ(strip(home)->contentOffset().x(), 320);
}

TEST_F(HomeTest, SwipingPastTheEndsWrapsToTheRealBanner)
{
    answer(kHomePath, homeData(3));
    ZazAzozuvMainViewController* home = showHome();
    ASSERT_TRUE(waitUntil([&] { return home->banner() != nullptr; }));
    ScrollView* pictures = strip(home);
    Finger::dragOverTime(pictures, QPoint(60, 50), QPoint(300, 50), 8, 16, 0);
    ASSERT_TRUE(waitUntil([&] { return !pictures->isDecelerating() && pictures->contentOffset().x() == 960; }))
        << pictures->contentOffset().x();
    EXPECT_EQ(dot(home), 2);
    for (int i = 0; i < 2; ++i)
        home->banner()->autoPage();
    ASSERT_EQ(dot(home), 1);
    home->banner()->autoPage();
    ASSERT_EQ(dot(home), 2);
    Finger::dragOverTime(pictures, QPoint(300, 50), QPoint(40, 50), 8, 16, 0);
    ASSERT_TRUE(waitUntil([&] { return !pictures->isDecelerating() && pictures->contentOffset().x() == 320; }))
        << pictures->contentOffset().x();
    EXPECT_EQ(dot(home), 0);
}

TEST_F(HomeTest, MenuTapsOpenTheirPagesAndCloseTheMenu)
{
    answer(kHomePath, homeData());
    const struct {
        QPoint tap;
        int scrolled;
        const char* screen;
        const char* title;
    } cases[] = {
        {{200, 50}, 0, "PostsListViewController", "好友动态"},
        {{200, 15}, 0, "PostsListViewController", "好友动态"},
        {{200, 50}, 40, "MyTopicsViewController", ""},
        {{200, 130}, 0, "PostsListViewController", "我的收藏"},
        {{200, 210}, 0, "NoticeInfoViewController", "须知声明"},
        {{100, 50}, 0, nullptr, nullptr},
        {{200, 265}, 0, nullptr, nullptr},
        {{200, 300}, 0, nullptr, nullptr},
    };
    ZazAzozuvMainViewController* home = showHome();
    ASSERT_TRUE(waitUntil([&] { return home->banner() != nullptr; }));
    for (const auto& c : cases) {
        ASSERT_TRUE(TestUi::tap(TestUi::findWidget(window.get(), "communityMenuButton")));
        ASSERT_TRUE(waitUntil([&] { return home->menu() && home->menu()->x() == 0; }));
        home->menu()->column()->setContentOffset(QPointF(0, c.scrolled));
        Finger::tapAt(home->menu(), c.tap);
        ASSERT_TRUE(waitUntil([&] { return home->menu() == nullptr; })) << "every tap closes the menu";
        if (c.screen) {
            ASSERT_TRUE(waitUntil([&] { return topScreen() != home; })) << c.screen;
            EXPECT_TRUE(topScreen()->objectName() == c.screen || topScreen()->inherits(c.screen)) << c.screen;
            if (*c.title)
                EXPECT_EQ(topScreen()->title(), QString::fromUtf8(c.title));
            if (QString(c.screen) == "MyTopicsViewController")
                EXPECT_EQ(topScreen()->property("userId").toString(), "1024");
            if (QString(c.title) == "我的收藏")
                EXPECT_EQ(topScreen()->property("listCategory").toString(), "my_collect");
            navigation->popToRootViewController(false);
            TestUi::settle();
        } else {
            TestUi::settle();
            EXPECT_EQ(topScreen(), home) << c.tap.x() << "," << c.tap.y();
        }
    }
}

TEST_F(HomeTest, MenuButtonTwiceClosesAndTheRedPointFollowsTheStoredFlag)
{
    answer(kHomePath, homeData());
    ZazAzozuvMainViewController* home = showHome();
    for (const int flag : {1, 0}) {
        UserDefaults::standard().setInteger(flag, QStringLiteral("friend_notice_flag"));
        QWidget* button = TestUi::findWidget(window.get(), "communityMenuButton");
        ASSERT_TRUE(TestUi::tap(button));
        ASSERT_TRUE(waitUntil([&] { return home->menu() != nullptr; }));
        EXPECT_EQ(TestUi::findWidget(home->menu(), "menuRedPoint") != nullptr, flag == 1);
        if (flag == 1)
            TestUi::saveScreenshot(window.get(), "community_menu");
        ASSERT_TRUE(TestUi::tap(button));
        ASSERT_TRUE(waitUntil([&] { return home->menu() == nullptr; }));
    }
}

TEST_F(HomeTest, TheMenuButtonWhileTheMenuSlidesOutKeepsItClosing)
{
    answer(kHomePath, homeData());
    ZazAzozuvMainViewController* home = showHome();
    const bool animated = Transition::animationsEnabled();
    Transition::setAnimationsEnabled(true);
    QWidget* button = TestUi::findWidget(window.get(), "communityMenuButton");
    ASSERT_TRUE(TestUi::tap(button));
    ASSERT_TRUE(waitUntil([&] { return home->menu() && home->menu()->x() == 0; }));
    ASSERT_TRUE(TestUi::tap(button));
    QPointer<PersonalMenuView> closing = home->menu();
    ASSERT_TRUE(closing && closing->isClosing());
    // Pressed again halfway out: no new menu, the same one goes on closing and goes.
    ASSERT_TRUE(TestUi::tap(button));
    EXPECT_EQ(home->menu(), closing.data());
    EXPECT_TRUE(closing->isClosing());
    ASSERT_TRUE(waitUntil([&] { return closing.isNull(); }));
    TestUi::settle();
    EXPECT_EQ(home->menu(), nullptr);
    Transition::setAnimationsEnabled(animated);
}

TEST_F(HomeTest, PartnerEntryAsksForBothApplicationsThenOpensThePage)
{
    answer(kHomePath, homeData());
    ZazAzozuvMainViewController* home = showHome();
    ASSERT_TRUE(waitUntil([&] { return home->banner() != nullptr && !home->isBusy(); }));
    server->on("GET", kAffiliatePath, [](const RecordedRequest& request) {
        const bool expert = queryValue(request, "request_type") == "0";
        return ScriptedReply::envelope(20000, QVariantMap{{"apply_status", expert ? 1 : 2}});
    });
    home->toHealthExpertAndCircleJoinWtihId("1024");
    ASSERT_TRUE(waitUntil([&] { return topScreen() != home; }));
    EXPECT_EQ(topScreen()->objectName(), "HealthExpertAndCircleJoinViewController");
    EXPECT_EQ(topScreen()->property("healthExpertJoinStatus").toMap().value("apply_status").toInt(), 1);
    EXPECT_EQ(topScreen()->property("circleJoinStatus").toMap().value("apply_status").toInt(), 2);
    const QList<RecordedRequest> asked = requestsTo(kAffiliatePath);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(queryValue(asked.at(0), "request_type"), "0");
    EXPECT_EQ(queryValue(asked.at(1), "request_type"), "1");
    EXPECT_FALSE(home->isBusy());
}

TEST_F(HomeTest, PartnerEntryOfflineBusyAndASecondFailure)
{
    answer(kHomePath, homeData(), 400);
    ZazAzozuvMainViewController* home = showHome();
    ASSERT_TRUE(home->isBusy());
    home->toHealthExpertAndCircleJoinWtihId("1024");
    TestUi::settle();
    EXPECT_TRUE(requestsTo(kAffiliatePath).isEmpty()) << "the home load holds the page";
    EXPECT_TRUE(TestUi::alertMessage().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !home->isBusy(); }));

    setReachable(false);
    home->toHealthExpertAndCircleJoinWtihId("1024");
    EXPECT_EQ(TestUi::alertMessage(), "请保持网络畅通！");
    EXPECT_TRUE(requestsTo(kAffiliatePath).isEmpty());
    TestUi::dismissAlerts();
    setReachable(true);

    server->on("GET", kAffiliatePath, [](const RecordedRequest& request) {
        if (queryValue(request, "request_type") == "1")
            return ScriptedReply::envelope(40300, QVariant(), "机构申请暂停受理");
        return ScriptedReply::envelope(20000, QVariantMap{{"apply_status", 0}});
    });
    home->toHealthExpertAndCircleJoinWtihId("1024");
    ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == "机构申请暂停受理"; }));
    EXPECT_EQ(topScreen(), home);
    EXPECT_FALSE(home->isBusy());
}

TEST_F(HomeTest, HotTopicsTabIsKeptAcrossRebuilds)
{
    answer(kHomePath, homeData());
    answer(kHotPath, QVariantMap{{"topic_list", QVariantList{topicDic(0)}}}, 300);
    ZazAzozuvMainViewController* home = showHome();
    ASSERT_TRUE(waitUntil([&] { return home->banner() != nullptr && !home->isBusy(); }));
    EXPECT_NE(TestUi::findWidget(home, "articleTile_1"), nullptr);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(home, "hotTopicsTab")));
    EXPECT_NE(TestUi::findWidget(home, "articleTile_0"), nullptr) << "the old content stays until the reply";
    ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(home, "hotTopic_0") != nullptr; }));
    EXPECT_EQ(TestUi::findWidget(home, "hotTopic_1"), nullptr) << "only the posts that came";
    EXPECT_EQ(queryValue(requestsTo(kHotPath).first(), "topic_class"), "hot");

    // Back on screen: the rebuilt bar keeps the tab and asks again; that request holds the page
    // after the home reply has let go.
    home->viewWillAppear(false);
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kHotPath).size() == 2; }));
    EXPECT_TRUE(home->isBusy()) << "the hot list's request keeps its hold";
    EXPECT_EQ(home->selectedTab(), 1);
    auto* hot = TestUi::find<Button>(home, "hotTopicsTab");
    EXPECT_NE(hot->titleColor(), QColor(Qt::black));
    EXPECT_EQ(TestUi::findWidget(home, "optionBarLine")->x(), 160);
    ASSERT_TRUE(waitUntil([&] { return !home->isBusy(); }));
    TestUi::saveScreenshot(window.get(), "community_home_hot");
}

TEST_F(HomeTest, HotPostTapOpensThePostAsTheServerSentIt)
{
    answer(kHomePath, homeData());
    answer(kHotPath, QVariantMap{{"topic_list", QVariantList{topicDic(0), topicDic(1), topicDic(2)}}});
    answer(kTopicPath, QVariantMap{{"topic_id", 900}, {"content", "服务器的全文"}});
    ZazAzozuvMainViewController* home = showHome();
    ASSERT_TRUE(waitUntil([&] { return home->banner() != nullptr && !home->isBusy(); }));
    home->changeArticleAndPostsWithIndex(1);
    ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(home, "hotTopic_1") != nullptr && !home->isBusy(); }));
    EXPECT_EQ(TestUi::findWidget(home, "hotTopic_2"), nullptr);
    Finger::tapAt(TestUi::findWidget(home, "hotTopic_0"), QPoint(150, 10));
    ASSERT_TRUE(waitUntil([&] { return topScreen() != home; }));
    EXPECT_EQ(topScreen()->objectName(), "PostsDetailsViewController");
    auto* details = qobject_cast<PostsDetailsViewController*>(topScreen());
    ASSERT_TRUE(details);
    EXPECT_EQ(details->posts()->content(), "服务器的全文");
    const RecordedRequest asked = requestsTo(kTopicPath).first();
    EXPECT_EQ(queryValue(asked, "topic_id"), "900");
    EXPECT_EQ(queryValue(asked, "page"), "1");
}

// The home's hot posts were read before one of them was deleted: tapped, the server's words
// show, the home stays, and the post's row goes, the other closing up in its place.
TEST_F(HomeTest, AHotPostTheServerSaysIsGoneLeavesTheHomeAndTheOtherTakesItsPlace)
{
    answer(kHomePath, homeData());
    answer(kHotPath, QVariantMap{{"topic_list", QVariantList{topicDic(0), topicDic(1)}}});
    server->on("GET", kTopicPath, ScriptedReply::envelope(40002, QVariant(), QStringLiteral("该话题已不存在！")));
    ZazAzozuvMainViewController* home = showHome();
    ASSERT_TRUE(waitUntil([&] { return home->banner() != nullptr && !home->isBusy(); }));
    home->changeArticleAndPostsWithIndex(1);
    ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(home, "hotTopic_1") != nullptr && !home->isBusy(); }));
    QWidget* second = TestUi::findWidget(home, "hotTopic_1");
    const QPoint firstPlace = TestUi::findWidget(home, "hotTopic_0")->pos();

    Finger::tapAt(TestUi::findWidget(home, "hotTopic_0"), QPoint(150, 10));
    ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == QStringLiteral("该话题已不存在！"); }))
        << TestUi::alertMessage().toStdString();
    TestUi::dismissAlerts();
    EXPECT_EQ(queryValue(requestsTo(kTopicPath).first(), "topic_id"), "900");
    ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(home, "hotTopic_1") == nullptr; })) << "the gone post keeps its row";
    EXPECT_EQ(topScreen(), home);
    auto* left = TestUi::find<PostsTitleView>(home, "hotTopic_0");
    ASSERT_EQ(left, second);
    EXPECT_EQ(left->posts().topicId(), "901");
    EXPECT_EQ(left->pos(), firstPlace);
    TestUi::saveScreenshot(window.get(), "community_home_hot_post_gone");
}

TEST_F(HomeTest, CirclesMissingFromTheReplyLeaveTheLocalTable)
{
    DBCircle().saveCircleInfo({{"club_id", 77}, {"club_name", "已退出的圈子"}});
    answer(kHomePath, homeData(0, 2));
    ZazAzozuvMainViewController* home = showHome();
    ASSERT_TRUE(waitUntil([&] { return home->banner() != nullptr && !home->isBusy(); }));
    QStringList kept;
    for (const Circle& circle : DBCircle().getAllCircles())
        kept << circle.clubId();
    kept.sort();
    EXPECT_EQ(kept, (QStringList{"500", "501"}));

    QVariantMap withoutKey = homeData(0, 0);
    withoutKey.remove("my_club");
    answer(kHomePath, withoutKey);
    home->viewWillAppear(false);
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kHomePath).size() == 2 && !home->isBusy(); }));
    EXPECT_EQ(DBCircle().getAllCircles().size(), 2) << "a reply without the list removes nothing";
}

TEST_F(HomeTest, CircleTilesAndThePlusTileFollowTheCount)
{
    const struct {
        int circles;
        QPoint plus;
        int panelHeight;
        int dots;
    } cases[] = {{0, {0, 0}, 96, 0},     {2, {192, 0}, 96, 0},    {3, {0, 58}, 154, 0},  {5, {192, 58}, 154, 0},
                 {6, {288, 0}, 168, 2},  {11, {480, 58}, 168, 2}, {12, {576, 0}, 168, 3}};
    for (const auto& c : cases) {
        answer(kHomePath, homeData(1, c.circles, 0));
        ZazAzozuvMainViewController* home = showHome();
        ASSERT_TRUE(waitUntil([&] { return home->banner() != nullptr && !home->isBusy(); })) << c.circles;
        QWidget* panel = TestUi::findWidget(home, "myCircleBackView");
        EXPECT_EQ(panel->height(), c.panelHeight) << c.circles;
        EXPECT_EQ(TestUi::findWidget(home, "addCircleTile")->pos(), c.plus) << c.circles;
        auto* dots = TestUi::find<PageControl>(home, "myCirclesBackPageController");
        EXPECT_EQ(dots ? dots->numberOfPages() : 0, c.dots) << c.circles;
        if (dots)
            EXPECT_TRUE(dots->isVisible()) << c.circles;
        if (c.circles == 0)
            EXPECT_EQ(TestUi::find<Button>(home, "addCircleTile")->backgroundColor(), QColor(73, 118, 251));
        if (c.circles == 3 || c.circles == 6)
            TestUi::saveScreenshot(window.get(), QStringLiteral("community_home_%1_circles").arg(c.circles));
    }
}

TEST_F(HomeTest, CircleTilesOpenByKindAndNotOffline)
{
    answer(kHomePath, homeData(1, 2, 0));
    ZazAzozuvMainViewController* home = showHome();
    ASSERT_TRUE(waitUntil([&] { return home->banner() != nullptr && !home->isBusy(); }));
    setReachable(false);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(home, "circleTile_0")));
    EXPECT_EQ(TestUi::alertMessage(), "请先打开网络");
    EXPECT_EQ(topScreen(), home);
    EXPECT_TRUE(UsageAnalytics::recentEvents().isEmpty()) << "nothing opened, nothing counted";
    TestUi::dismissAlerts();
    setReachable(true);
    for (const auto& [tile, screen] : {std::pair{"circleTile_0", "CreatedCircleHomeViewController"},
                                       std::pair{"circleTile_1", "ClubEssenceAndServeViewController"}}) {
        ASSERT_TRUE(TestUi::tap(TestUi::findWidget(home, tile)));
        ASSERT_TRUE(waitUntil([&] { return topScreen() != home; }));
        EXPECT_EQ(topScreen()->objectName(), screen);
        EXPECT_EQ(topScreen()->property("circle").toMap().value("club_id").toString(),
                  QString(tile) == "circleTile_0" ? "500" : "501");
        navigation->popToRootViewController(false);
        TestUi::settle();
    }
    // Each circle opened is counted with its kind.
    const QList<UsageAnalytics::Event> counted = UsageAnalytics::recentEvents();
    ASSERT_EQ(counted.size(), 2);
    EXPECT_EQ(counted.at(0).id, "intoOneCircle");
    EXPECT_EQ(counted.at(0).attributes, (QVariantMap{{"clubType", "0"}}));
    EXPECT_EQ(counted.at(1).attributes, (QVariantMap{{"clubType", "1"}}));
}

TEST_F(HomeTest, ColumnRowsKeepTheirSectionWhenALaterReplyHasNone)
{
    answer(kHomePath, homeData(1, 2, 3));
    ZazAzozuvMainViewController* home = showHome();
    ASSERT_TRUE(waitUntil([&] { return home->banner() != nullptr && !home->isBusy(); }));
    QWidget* section = TestUi::findWidget(home, "bbsBackView");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->height(), 225);
    QWidget* table = TestUi::findWidget(section, "bbsTableview");
    EXPECT_EQ(table->geometry(), QRect(0, 33, 320, 180));
    EXPECT_EQ(home->backScrollView()->contentSize().height(), section->y() + section->height() + 44);
    TestUi::saveScreenshot(window.get(), "community_home");

    answer(kHomePath, homeData(1, 2, 0));
    home->viewWillAppear(false);
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kHomePath).size() == 2 && !home->isBusy(); }));
    ASSERT_EQ(TestUi::findWidget(home, "bbsBackView"), section);
    setReachable(false);
    home->backScrollView()->setContentOffset(QPointF(0, home->backScrollView()->maximumContentOffset().y()));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(section, "bbsRow_2")));
    ASSERT_TRUE(waitUntil([&] { return topScreen() != home; }));
    EXPECT_EQ(topScreen()->objectName(), "ProductExperienceAreaListViewController");
    EXPECT_EQ(topScreen()->property("circle").toMap().value("club_name").toString(), "专栏2")
        << "the kept section opens its own rows, offline too";
}

TEST_F(HomeTest, HomeAndMenuOnTheSmallScreen)
{
    ScreenProfile::setHeight(480);
    window = std::make_unique<Window>();
    answer(kHomePath, homeData(3, 4, 3));
    ZazAzozuvMainViewController* home = showHome();
    ASSERT_TRUE(waitUntil([&] { return home->banner() != nullptr && !home->isBusy(); }));
    EXPECT_EQ(home->backScrollView()->height(), 392);
    TestUi::saveScreenshot(window.get(), "community_home_480");
    home->backScrollView()->setContentOffset(QPointF(0, home->backScrollView()->maximumContentOffset().y()));
    TestUi::saveScreenshot(window.get(), "community_home_480_scrolled");
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(window.get(), "communityMenuButton")));
    ASSERT_TRUE(waitUntil([&] { return home->menu() && home->menu()->x() == 0; }));
    TestUi::saveScreenshot(window.get(), "community_menu_480");
}

TEST_F(HomeTest, AKickedSessionOnEitherApplicationRequestSignsOut)
{
    for (const char* kickedType : {"0", "1"}) {
        window = std::make_unique<Window>();
        UserDefaults::standard().setBool(true, QStringLiteral("appLoadMore"));
        answer(kHomePath, homeData());
        ZazAzozuvMainViewController* home = showHome();
        ASSERT_TRUE(waitUntil([&] { return home->banner() != nullptr && !home->isBusy(); }));
        server->on("GET", kAffiliatePath, [kickedType](const RecordedRequest& request) {
            if (queryValue(request, "request_type") == kickedType)
                return ScriptedReply::envelope(40101, QVariant(), SessionKickedMessage);
            return ScriptedReply::envelope(20000, QVariantMap{{"apply_status", 0}});
        });
        home->toHealthExpertAndCircleJoinWtihId("1024");
        ASSERT_TRUE(waitUntil([&] { return window->rootViewController() != navigation.data(); })) << kickedType;
        auto* signIn = qobject_cast<NavigationController*>(window->rootViewController());
        ASSERT_NE(signIn, nullptr);
        EXPECT_NE(qobject_cast<ChoiceViewController*>(signIn->rootViewController()), nullptr);
        TestUi::dismissAlerts();
        QuenvarDB().createDataBase();
        DBUser().saveUserInfo({{"serverID", kOwnerServerId}, {"account_name", "owner_li"}}, 0);
    }
}

TEST_F(HomeTest, AStepThatFallsDueDuringADragWaitsForTheStripToRest)
{
    answer(kHomePath, homeData(3));
    ZazAzozuvMainViewController* home = showHome();
    ASSERT_TRUE(waitUntil([&] { return home->banner() != nullptr; }));
    ScrollView* pictures = strip(home);
    // A finger holds the strip a little moved, past the timer's period.
    Finger::press(pictures, QPoint(200, 50));
    Finger::moveTo(pictures, QPoint(190, 50), 100);
    Finger::moveTo(pictures, QPoint(185, 50), 100);
    ASSERT_TRUE(waitUntil([&] { return pictures->isDragging(); }));
    int fired = 0;
    QObject::connect(&home->banner()->timer(), &QTimer::timeout, home, [&] { ++fired; });
    ASSERT_TRUE(waitUntil([&] { return fired > 0; }, 6000));
    EXPECT_EQ(dot(home), 0) << "no step while the finger moves the strip";
    Finger::release(pictures, QPoint(185, 50), 1000);
    ASSERT_TRUE(waitUntil([&] { return !pictures->isDragging() && !pictures->isDecelerating(); }));
    ASSERT_TRUE(waitUntil([&] { return dot(home) == 1; }, 20000))
        << "the held step runs once the strip rests";
    EXPECT_EQ(pictures->contentOffset().x(), 640);
}

TEST_F(HomeTest, ABannerWhosePictureFailsShowsThePlaceholderAcrossTheWholeBanner)
{
    // The fixture's banner addresses lead nowhere.
    answer(kHomePath, homeData(3));
    ZazAzozuvMainViewController* home = showHome();
    ASSERT_TRUE(waitUntil([&] { return home->banner() != nullptr && !home->isBusy(); }));
    QList<ImageView*> pictures;
    for (ImageView* view : strip(home)->findChildren<ImageView*>())
        if (view->size() == QSize(320, 100))
            pictures << view;
    ASSERT_EQ(pictures.size(), 5);
    for (ImageView* view : pictures) {
        QImage shown(view->size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        view->render(&shown);
        // Every corner of the banner is the placeholder's grey, not a bare corner around a small picture.
        for (const QPoint& at : {QPoint(2, 2), QPoint(317, 2), QPoint(2, 97), QPoint(317, 97)}) {
            const QColor pixel = shown.pixelColor(at);
            EXPECT_EQ(pixel.alpha(), 255) << view->objectName().toStdString() << " at " << at.x() << "," << at.y();
            EXPECT_NEAR(pixel.red(), 236, 12) << view->objectName().toStdString();
        }
    }
}
