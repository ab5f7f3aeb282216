// The community tab against the dev server program: a signed-in user opens the tab, sees the
// banners, articles, his circles and the column community, switches to the hot topics, opens a
// hot post, and asks for the partner application from the personal menu.
#include "SignedInAppRoad.h"
#include "PreparedHome.h"

#include "app/AppDelegate.h"
#include "app/AppScreens.h"
#include "app/Dock.h"
#include "app/DockItem.h"
#include "app/MainViewController.h"
#include "app/SignInScreenFactory.h"
#include "app/TabRootFactory.h"
#include "community/BannerCarouselView.h"
#include "community/PersonalMenuView.h"
#include "community/ZazAzozuvMainViewController.h"
#include "community/details/PostsDetailsViewController.h"
#include "platform/ble/BleBackend.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/NavigationController.h"
#include "support/Finger.h"
#include "support/TestEnvironment.h"
#include "support/Ui.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class CommunityRoadTest : public SignedInAppRoad
{
public:
    void SetUp() override { launchSignedIn(QStringLiteral("13600136000"), QStringLiteral("pass-2468")); }

};

} // namespace

TEST_F(CommunityRoadTest, HomeHotTopicsAPostAndThePartnerApplication)
{
    ZazAzozuvMainViewController* home = openCommunityTab();
    ASSERT_NE(home, nullptr) << "the community home is the tab's root";
    ASSERT_TRUE(waitUntil([&] { return home->banner() && home->banner()->bannerCount() == 3 && !home->isBusy(); }));
    EXPECT_NE(TestUi::findWidget(home, "articleTile_1"), nullptr);
    EXPECT_NE(TestUi::findWidget(home, "addCircleTile"), nullptr) << "a new user has no circles yet";
    EXPECT_NE(TestUi::findWidget(home, "bbsRow_1"), nullptr);
    EXPECT_TRUE(TestUi::alertMessage().isEmpty()) << TestUi::alertMessage().toStdString();

    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(home, "hotTopicsTab")));
    ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(home, "hotTopic_1") != nullptr && !home->isBusy(); }));
    NavigationController* stack = home->navigationController();
    Finger::tapAt(TestUi::findWidget(home, "hotTopic_0"), QPoint(150, 12));
    ASSERT_TRUE(waitUntil([&] { return stack->topViewController() != home; }));
    auto* details = qobject_cast<PostsDetailsViewController*>(stack->topViewController());
    ASSERT_TRUE(details);
    EXPECT_EQ(details->posts()->content(), "早餐吃好，一天不饿");
    stack->popToRootViewController(false);
    TestUi::settle();
    ASSERT_TRUE(waitUntil([&] { return !home->isBusy(); }));

    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(stack, "communityMenuButton")));
    ASSERT_TRUE(waitUntil([&] { return home->menu() && home->menu()->x() == 0; }));
    Finger::tapAt(home->menu(), QPoint(200, 30 + 40 * 3 + 20));
    ASSERT_TRUE(waitUntil([&] { return stack->topViewController() != home; }));
    EXPECT_EQ(stack->topViewController()->objectName(), "HealthExpertAndCircleJoinViewController");
    EXPECT_TRUE(stack->topViewController()->property("circleJoinStatus").toMap().isEmpty())
        << "a new user has applied for nothing yet";
}
