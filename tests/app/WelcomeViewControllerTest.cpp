#include "app/WelcomeViewController.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/PageControl.h"
#include "platform/kit/ScrollView.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"

#include "StartupFixture.h"

namespace {

const QString kSessionSignIn = "/api/v5/users/session_sign_in.json";

class WelcomeViewControllerTest : public StartupTest
{
public:
    // A new app version: the welcome pages are the first screen.
    WelcomeViewController* showWelcome()
    {
        setDefault("CFBundleShortVersionString", "3.0.0");
        launch();
        welcome = qobject_cast<WelcomeViewController*>(root());
        return welcome;
    }

    void storeSession(const QString& session = "old-session")
    {
        signInAsOwner();
        setDefault("DefaultSession", session);
    }

    // The user pages to the last picture, where the start button is, and taps it.
    void pressStart()
    {
        while (welcome->scrollView()->contentOffset().x() < 960) {
            const qreal before = welcome->scrollView()->contentOffset().x();
            swipe(200);
            if (welcome->scrollView()->contentOffset().x() == before)
                break;
        }
        TestUi::tap(welcome->startExperienceButton());
        TestUi::settle();
    }

    // A finger drag across the shown page, from right to left for a positive distance. The press
    // goes to the picture under the finger, as a real touch would; the moves go to the widget
    // that took the press. Each move comes msPerStep after the one before.
    void swipe(int distance, int msPerStep = -1)
    {
        ScrollView* scroll = welcome->scrollView();
        const QPoint start(160 + distance / 2, 250);
        QWidget* page = scroll->childAt(start);
        ASSERT_TRUE(page && page->objectName().startsWith("welcomePage"));
        const QPoint offset = page->mapFrom(scroll, QPoint(0, 0));
        QTest::mousePress(page, Qt::LeftButton, {}, start + offset);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(scroll, start - QPoint(distance * step / 4, 0), msPerStep);
        QTest::mouseRelease(scroll, Qt::LeftButton, {}, start - QPoint(distance, 0));
        ASSERT_TRUE(waitUntil([this] { return !welcome->scrollView()->isDecelerating(); }));
    }

    QPointer<WelcomeViewController> welcome;
};

struct LayoutCase {
    int screenHeight;
    QRect button;
    QRect dots;
};

class WelcomeLayoutTest : public WelcomeViewControllerTest, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(WelcomeLayoutTest, FourPagesWithTheStartButtonOnTheLast)
{
    ScreenProfile::setHeight(GetParam().screenHeight);
    ASSERT_TRUE(showWelcome());

    const int h = GetParam().screenHeight;
    EXPECT_EQ(welcome->scrollView()->contentSize().width(), 1280);
    EXPECT_TRUE(welcome->scrollView()->isPagingEnabled());
    EXPECT_FALSE(welcome->scrollView()->showsHorizontalScrollIndicator());
    for (int i = 0; i < 4; ++i) {
        auto* page = TestUi::find<ImageView>(welcome, QStringLiteral("welcomePage%1").arg(i + 1));
        ASSERT_TRUE(page) << i;
        EXPECT_EQ(page->geometry(), QRect(320 * i, 0, 320, h));
        EXPECT_FALSE(page->image().isNull());
        EXPECT_EQ(page->findChild<Button*>() != nullptr, i == 3);
    }
    // The picture a new home's launch decodes ahead is the first page's.
    EXPECT_EQ(TestUi::find<ImageView>(welcome, QStringLiteral("welcomePage1"))->image(),
              ImageLibrary::imageNamed(WelcomeViewController::firstPageImageName()));
    Button* start = welcome->startExperienceButton();
    EXPECT_EQ(start->geometry(), GetParam().button);
    EXPECT_EQ(start->currentTitle(), "立即体验");
    EXPECT_EQ(start->backgroundColor(), QColor(255, 102, 102));
    EXPECT_DOUBLE_EQ(start->cornerRadius(), 17.5);
    EXPECT_FALSE(start->adjustsImageWhenHighlighted());
    EXPECT_EQ(welcome->pageController()->geometry(), GetParam().dots);
    EXPECT_EQ(welcome->pageController()->numberOfPages(), 4);
    EXPECT_FALSE(welcome->pageController()->isUserInteractionEnabled());
}

INSTANTIATE_TEST_SUITE_P(Screens, WelcomeLayoutTest,
                         ::testing::Values(LayoutCase{568, QRect(89, 466, 142, 35), QRect(110, 526, 100, 5)},
                                           LayoutCase{480, QRect(89, 408, 142, 35), QRect(110, 454, 100, 5)}),
                         [](const auto& info) { return std::to_string(info.param.screenHeight); });

TEST_F(WelcomeViewControllerTest, SwipingToTheThirdPageMarksTheThirdDot)
{
    ASSERT_TRUE(showWelcome());
    TestUi::saveScreenshot(app()->window(), "welcome_page1");

    swipe(200);
    EXPECT_EQ(welcome->pageController()->currentPage(), 1);
    swipe(200);

    EXPECT_EQ(welcome->scrollView()->contentOffset().x(), 640);
    EXPECT_EQ(welcome->pageController()->currentPage(), 2);

    swipe(30, 40);  // too short and too slow to turn the page
    EXPECT_EQ(welcome->pageController()->currentPage(), 2);
    swipe(-200);
    EXPECT_EQ(welcome->pageController()->currentPage(), 1);
}

TEST_F(WelcomeViewControllerTest, LastPageShowsTheStartButton)
{
    ASSERT_TRUE(showWelcome());
    welcome->scrollView()->setContentOffset(QPointF(960, 0));
    TestUi::settle();

    EXPECT_TRUE(welcome->startExperienceButton()->isVisible());
    TestUi::saveScreenshot(app()->window(), "welcome_page4");
}

TEST_F(WelcomeViewControllerTest, WithoutStoredSessionStartOpensTheSignInScreen)
{
    ASSERT_TRUE(showWelcome());

    pressStart();

    EXPECT_EQ(rootDescription(), "plain(signInScreen)");
    EXPECT_FALSE(StatusBar::isHidden());
    spin();
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(WelcomeViewControllerTest, OfflineStartWarnsAndKeepsTheStoredAccount)
{
    storeSession();
    ASSERT_TRUE(showWelcome());
    Reachability::shared()->setForced(false);

    pressStart();

    ASSERT_TRUE(AlertView::topAlert());
    EXPECT_EQ(AlertView::topAlert()->title(), Localizable::text("warm_alert"));
    EXPECT_EQ(AlertView::topAlert()->message(), Localizable::text("noNetWork"));
    EXPECT_EQ(rootDescription(), "WelcomeViewController");
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("serverID"), "1024");
    EXPECT_EQ(defaults().stringForKey("DefaultSession"), "old-session");
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(WelcomeViewControllerTest, SessionSignInStoresTheAccountAndItsScalesUpperCased)
{
    storeSession();
    ASSERT_TRUE(showWelcome());
    server->on("POST", kSessionSignIn,
               ScriptedReply::envelope(20000, QVariantMap{{"user", serverUser({scaleDevice("aa:bb:cc:dd:ee:01"),
                                                                               scaleDevice("aa:bb:cc:dd:ee:02")})}}));

    pressStart();
    ASSERT_TRUE(waitUntil([] { return rootDescription() == "mainScreen"; }));

    EXPECT_EQ(server->lastRequest().field("terminal_user_session_key"), "old-session");
    const QVariantList scales = QuenvarUserDefault::GetMACAdress();
    ASSERT_EQ(scales.size(), 2);
    EXPECT_EQ(scales.at(0).toMap().value("mac"), "AA:BB:CC:DD:EE:01");
    EXPECT_EQ(scales.at(1).toMap().value("mac"), "AA:BB:CC:DD:EE:02");
    EXPECT_EQ(defaults().stringForKey("allowedDevice"), "AA:BB:CC:DD:EE:02");
    EXPECT_EQ(defaults().stringForKey("DefaultSession"), "new-session");
    EXPECT_EQ(defaults().stringForKey("DefaultShowEmail"), "13800138000");
    EXPECT_TRUE(defaults().boolForKey("appLoadMore"));
    const QVariantMap current = QuenvarUserDefault::GetCurrentUser();
    EXPECT_EQ(current.value("id"), "1");
    EXPECT_EQ(current.value("usertype"), "0");
    EXPECT_EQ(DBUser().findWithUid("1").value("terminal_user_session_key"), "new-session");
    EXPECT_FALSE(welcome && welcome->loadAni() && welcome->loadAni()->isAnimating());
}

TEST_F(WelcomeViewControllerTest, CircleManagerLandsOnTheCircleHome)
{
    storeSession();
    ASSERT_TRUE(showWelcome());
    server->on("POST", kSessionSignIn, ScriptedReply::envelope(20000, QVariantMap{{"user", serverUser({}, 2)}}));

    pressStart();

    EXPECT_TRUE(waitUntil([] { return rootDescription() == "plain(circleManagerHome)"; }));
    EXPECT_FALSE(defaults().contains("allowedDevice"));
}

TEST_F(WelcomeViewControllerTest, NewestVersionNoticeSurvivesTheWipe)
{
    for (const bool notice : {true, false}) {
        SCOPED_TRACE(notice);
        storeSession();
        ASSERT_TRUE(showWelcome());
        if (notice)
            setDefault("appNotToNewestVersion", true);
        else
            defaults().removeObjectForKey("appNotToNewestVersion");
        server->on("POST", kSessionSignIn, ScriptedReply::envelope(40001, QVariant(), "会话已过期"));

        pressStart();
        ASSERT_TRUE(waitUntil([] { return rootDescription() == "plain(signInScreen)"; }));

        EXPECT_EQ(defaults().contains("appNotToNewestVersion"), notice);
        EXPECT_EQ(defaults().boolForKey("appNotToNewestVersion"), notice);
        for (AlertView* alert : AlertView::shownAlerts())
            alert->dismiss();
    }
}

struct FailureCase {
    const char* name;
    QString serverMessage;
    QString shown;  // empty: no alert
};

class WelcomeFailureTest : public WelcomeViewControllerTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(WelcomeFailureTest, FailedSignInEndsOnTheSignInScreen)
{
    storeSession();
    ASSERT_TRUE(showWelcome());
    server->on("POST", kSessionSignIn, ScriptedReply::envelope(40001, QVariant(), GetParam().serverMessage));

    pressStart();

    ASSERT_TRUE(waitUntil([] { return rootDescription() == "plain(signInScreen)"; }));
    if (GetParam().shown.isEmpty()) {
        EXPECT_TRUE(AlertView::shownAlerts().isEmpty());
    } else {
        ASSERT_TRUE(AlertView::topAlert());
        EXPECT_EQ(AlertView::topAlert()->message(), GetParam().shown);
        EXPECT_TRUE(TestUi::answerAlert(0)) << "the failure lies above the new sign-in screen";
    }
    // Every press wiped the phone first.
    EXPECT_TRUE(QuenvarUserDefault::GetCurrentUser().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, WelcomeFailureTest,
    ::testing::Values(FailureCase{"ChineseMessageAsSent", "账号不存在", "账号不存在"},
                      FailureCase{"LatinMessageGivesBadNetwork", "Internal error", Localizable::text("badNetWork")},
                      FailureCase{"SessionKicked", "您的账号已在另外一台设备上登录，请重新登录！", QString()}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
