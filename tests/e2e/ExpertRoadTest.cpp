// The health experts and the partner application against the dev server program: a signed-in
// user opens "我要加盟" from the community's personal menu, applies as a health expert and sees
// the progress; then he browses the expert rankings, follows an expert and opens his profile.
#include "SignedInAppRoad.h"
#include "PreparedHome.h"

#include "app/AppDelegate.h"
#include "app/AppScreens.h"
#include "app/Dock.h"
#include "app/DockItem.h"
#include "app/MainViewController.h"
#include "app/SignInScreenFactory.h"
#include "app/TabRootFactory.h"
#include "community/PersonalMenuView.h"
#include "community/ZazAzozuvMainViewController.h"
#include "community/experts/AddHealthExpertsListViewController.h"
#include "community/experts/AddHealthExpertsViewCell.h"
#include "community/experts/ApplicationStepBand.h"
#include "community/experts/ApplyForJoinTheHealthExpertsProcessViewController.h"
#include "community/experts/ApplyForJoinTheHealthExpertsViewController.h"
#include "community/experts/ExpertListViewController.h"
#include "community/experts/HealthExpertAndCircleJoinViewController.h"
#include "community/experts/HealthExpertsDetailsViewController.h"
#include "community/experts/HealthExpertsTopicViewController.h"
#include "community/experts/TopicEssenceAndServeViewController.h"
#include "platform/ble/BleBackend.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/TextField.h"
#include "support/Finger.h"
#include "support/TestEnvironment.h"
#include "support/Ui.h"
#include "store/DBUser.h"
#include "ui/Destinations.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ExpertRoadTest : public SignedInAppRoad
{
public:
    void SetUp() override { launchSignedIn(QStringLiteral("13600136052"), QStringLiteral("pass-2468")); }

};

} // namespace

TEST_F(ExpertRoadTest, ApplyAsAHealthExpertThenFollowOneFromTheRankings)
{
    ZazAzozuvMainViewController* home = openCommunityTab();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !home->allValues().isEmpty() && !home->isBusy(); }));
    NavigationController* stack = home->navigationController();

    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(stack, "communityMenuButton")));
    ASSERT_TRUE(waitUntil([&] { return home->menu() && home->menu()->x() == 0; }));
    Finger::tapAt(home->menu(), QPoint(200, 30 + 40 * 3 + 20));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<HealthExpertAndCircleJoinViewController*>(stack->topViewController()); }));
    auto* join = qobject_cast<HealthExpertAndCircleJoinViewController*>(stack->topViewController());
    ASSERT_TRUE(TestUi::tap(join->optionItems().at(1)));
    auto* form = qobject_cast<ApplyForJoinTheHealthExpertsViewController*>(join->currentChild());
    ASSERT_TRUE(form) << "a new user applies with the form";
    form->categoryTextField()->setFocus();
    TestUi::type(form->categoryTextField(), QStringLiteral("高级公共营养师"));
    form->accountTextField()->setFocus();
    TestUi::type(form->accountTextField(), QStringLiteral("李"));
    form->phoneTextField()->setFocus();
    TestUi::type(form->phoneTextField(), QStringLiteral("13812345678"));
    ASSERT_TRUE(TestUi::tap(form->applyButton()));
    ASSERT_TRUE(waitUntil([&] {
        return qobject_cast<ApplyForJoinTheHealthExpertsProcessViewController*>(join->currentChild()) != nullptr;
    })) << TestUi::alertMessage().toStdString();
    auto* progress = qobject_cast<ApplyForJoinTheHealthExpertsProcessViewController*>(join->currentChild());
    EXPECT_EQ(progress->processBackView()->lightNames(), (QStringList{"green", "grey", "grey", "grey"}));
    EXPECT_EQ(TestUi::text(progress->categoryTextField()), "高级公共营养师");

    // Opened again, the page shows the stored application's progress.
    stack->popToRootViewController(false);
    TestUi::settle();
    ASSERT_TRUE(waitUntil([&] { return !home->isBusy(); }));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(stack, "communityMenuButton")));
    ASSERT_TRUE(waitUntil([&] { return home->menu() && home->menu()->x() == 0; }));
    Finger::tapAt(home->menu(), QPoint(200, 30 + 40 * 3 + 20));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<HealthExpertAndCircleJoinViewController*>(stack->topViewController()); }));
    join = qobject_cast<HealthExpertAndCircleJoinViewController*>(stack->topViewController());
    EXPECT_TRUE(qobject_cast<ApplyForJoinTheHealthExpertsProcessViewController*>(join->child(1)));
    EXPECT_EQ(join->healthExpertJoinStatus().value("check_status").toInt(), 1);
    EXPECT_TRUE(join->circleJoinStatus().isEmpty());
    stack->popToRootViewController(false);
    TestUi::settle();

    // Nobody in the app opens the expert list: it is pushed as its entry makes it.
    stack->pushViewController(Destinations::healthExpertList.make(), false);
    TestUi::settle();
    auto* list = qobject_cast<AddHealthExpertsListViewController*>(stack->topViewController());
    ASSERT_TRUE(list);
    auto* ranking = qobject_cast<ExpertListViewController*>(list->currentList());
    ASSERT_TRUE(waitUntil([&] { return ranking->rows().size() == 6 && !ranking->isBusy(); }));
    auto rowCell = [&](int index) {
        return qobject_cast<AddHealthExpertsViewCell*>(ranking->tableView()->cellForRow(IndexPath{0, index}));
    };
    EXPECT_EQ(TestUi::text(rowCell(0)->circleNameLabel()), "李教练");
    ASSERT_TRUE(TestUi::tap(rowCell(0)->addButton()));
    ASSERT_TRUE(waitUntil([&] { return TestUi::alertMessage() == "您已添加关注！"; }));
    EXPECT_EQ(TestUi::text(rowCell(0)->addButton()), "取消关注");
    TestUi::dismissAlerts();

    ASSERT_TRUE(TestUi::tap(rowCell(0)->detailsButton()));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<HealthExpertsDetailsViewController*>(stack->topViewController()); }));
    auto* profile = qobject_cast<HealthExpertsDetailsViewController*>(stack->topViewController());
    ASSERT_TRUE(waitUntil([&] { return !profile->isBusy(); }));
    EXPECT_EQ(TestUi::text(TestUi::findWidget(profile, "nameLabel")), "李教练");
    EXPECT_EQ(TestUi::text(profile->joinButton()), "取消关注") << "the follow the server confirmed";
    EXPECT_EQ(TestUi::text(TestUi::findWidget(profile, "fansLabel")), "粉丝: 1");

    // The followed expert's home, from the page of whom the user follows: his card and posts.
    stack->popToRootViewController(false);
    TestUi::settle();
    stack->pushViewController(Destinations::followedCirclesAndExperts.make(DBUser().getUserServerID()), false);
    TestUi::settle();
    ViewController* followed = stack->topViewController();
    QWidget* expertButton = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (expertButton = TestUi::findWidget(followed, "expertButton_0")) != nullptr; }));
    ASSERT_TRUE(TestUi::tap(expertButton));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<TopicEssenceAndServeViewController*>(stack->topViewController()); }));
    auto* expertHome = qobject_cast<TopicEssenceAndServeViewController*>(stack->topViewController());
    EXPECT_EQ(expertHome->expertID(), "9502");
    auto* topics = qobject_cast<HealthExpertsTopicViewController*>(expertHome->currentChild());
    ASSERT_TRUE(topics);
    ASSERT_TRUE(waitUntil([&] { return !topics->isBusy() && topics->headerData().filled; }));
    EXPECT_EQ(topics->headerData().accountName, "李教练");
    ASSERT_EQ(topics->rows().size(), 1);
    EXPECT_EQ(topics->rows().first()->posts()->content(), "跑前热身十分钟");
    EXPECT_TRUE(TestUi::alertMessage().isEmpty()) << TestUi::alertMessage().toStdString();

    // His essence: the server takes the expert named as view_id; he has no essence yet.
    SegmentedControl* segments = expertHome->segmentControl();
    Finger::tapAt(segments, segments->segmentRect(1).center());
    ASSERT_TRUE(waitUntil([] { return !TestUi::alertMessage().isEmpty(); }));
    EXPECT_EQ(TestUi::alertMessage(), "该机构还没有加精的话题！");
}
