// Circles against the dev server program: a signed-in user without circles opens the add-circle
// page from the community home, joins a free circle from the week's ranking and lands on its
// home and its feed, asks to join an institution through its joining page, and finds the joined
// circle on the community home afterwards.
#include "SignedInAppRoad.h"
#include "PreparedHome.h"

#include "app/AppDelegate.h"
#include "app/AppScreens.h"
#include "app/Dock.h"
#include "app/DockItem.h"
#include "app/MainViewController.h"
#include "app/SignInScreenFactory.h"
#include "app/TabRootFactory.h"
#include "community/ZazAzozuvMainViewController.h"
#include "community/circles/AddCircleListViewController.h"
#include "community/circles/AddCirclePopularViewCell.h"
#include "community/circles/CreatedCircleHomePostsListViewController.h"
#include "community/circles/CreatedCircleHomeViewController.h"
#include "community/circles/JoinTheCircleViewController.h"
#include "community/circles/PopularCircleRankingViewController.h"
#include "platform/ble/BleBackend.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/Button.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "support/TestEnvironment.h"
#include "support/Ui.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class CircleRoadTest : public SignedInAppRoad
{
public:
    void SetUp() override { launchSignedIn(QStringLiteral("13600136050"), QStringLiteral("pass-2468")); }

    // The row of the named circle among the rows in view.
    static AddCirclePopularViewCell* rowNamed(PopularCircleRankingViewController* ranking, const QString& name)
    {
        for (TableViewCell* cell : ranking->tableView()->visibleCells())
            if (auto* row = qobject_cast<AddCirclePopularViewCell*>(cell); row && row->circle().clubName() == name)
                return row;
        return nullptr;
    }

};

} // namespace

TEST_F(CircleRoadTest, JoinFromTheWeeksRankingThenFindTheCircleOnTheHome)
{
    MainViewController* container = MainViewController::shownContainer();
    TestUi::tap(container->dock()->items().at(kCommunityTab));
    ASSERT_TRUE(waitUntil([&] { return container->currentViewIndex() == kCommunityTab; }));
    auto* home = qobject_cast<ZazAzozuvMainViewController*>(container->tabRoot(kCommunityTab));
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(home, "addCircleTile") && !home->isBusy(); }));
    NavigationController* stack = home->navigationController();
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(home, "addCircleTile")));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<AddCircleListViewController*>(stack->topViewController()); }));
    auto* page = qobject_cast<AddCircleListViewController*>(stack->topViewController());
    PopularCircleRankingViewController* week = page->weekChart();
    ASSERT_TRUE(waitUntil([&] { return rowNamed(week, "晨跑俱乐部") && !week->isBusy(); }));
    EXPECT_TRUE(TestUi::alertMessage().isEmpty()) << TestUi::alertMessage().toStdString();

    // An institution that admits by request: its premise, the joining page, then a pending row.
    AddCirclePopularViewCell* institution = rowNamed(week, "健康管理中心");
    ASSERT_NE(institution, nullptr);
    ASSERT_TRUE(TestUi::tap(institution->joinButton()));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<JoinTheCircleViewController*>(stack->topViewController()); }));
    QWidget* joining = stack->topViewController();
    EXPECT_EQ(TestUi::text(TestUi::findWidget(joining, "premiseContent")), "加入前请确认愿意向中心开放你的测量数据。");
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(joining, "applyJoinButton")));
    ASSERT_TRUE(waitUntil([&] { return stack->topViewController() == page; }));
    ASSERT_TRUE(waitUntil([&] { return rowNamed(week, "健康管理中心")->joinButton()->title() == "已请求"; }));

    // A free circle made by a user: joined at once, its home opens.
    AddCirclePopularViewCell* free = rowNamed(week, "晨跑俱乐部");
    const int membersBefore = free->circle().memberCount();
    ASSERT_TRUE(TestUi::tap(free->joinButton()));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<CreatedCircleHomeViewController*>(stack->topViewController()); }));
    auto* circleHome = qobject_cast<CreatedCircleHomeViewController*>(stack->topViewController());
    EXPECT_EQ(circleHome->circle().clubName(), "晨跑俱乐部");
    EXPECT_EQ(circleHome->circle().memberCount(), membersBefore + 1);
    // Its feed: the circle at the top, then its topics, newest first.
    auto* feed = qobject_cast<CreatedCircleHomePostsListViewController*>(circleHome->currentSelectedController());
    ASSERT_NE(feed, nullptr);
    ASSERT_TRUE(waitUntil([&] { return feed->tableView()->numberOfRows(0) == 3 && !feed->isBusy(); }));
    EXPECT_EQ(feed->headCircle()->clubName(), "晨跑俱乐部");
    EXPECT_EQ(feed->headCircle()->circleStatus(), 4);
    EXPECT_EQ(feed->list()->rowAt(0)->posts()->content(), "跑前热身十分钟");
    EXPECT_NE(circleHome->navigationItem()->rightBarButtonItem(), nullptr);

    // Back leaves the whole stack: the community home now lists the circle.
    ASSERT_TRUE(TestUi::tap(circleHome->navigationItem()->leftBarButtonItem()->customView()));
    ASSERT_TRUE(waitUntil([&] { return stack->topViewController() == home; }));
    // Shown again, the home asks for its data anew.
    ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(home, "circleTile_0") != nullptr && !home->isBusy(); }));
    EXPECT_EQ(TestUi::findWidget(home, "circleTile_1"), nullptr) << "the request to the institution is still pending";
}
