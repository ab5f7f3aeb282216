// The post lists against the dev server program: a signed-in user opens his topics from the
// community's personal menu, sees the post he published, likes it, deletes it after the
// question, and finds his still empty collection.
#include "DevServerProcess.h"
#include "PreparedHome.h"

#include "app/AppDelegate.h"
#include "app/AppScreens.h"
#include "app/Dock.h"
#include "app/DockItem.h"
#include "app/MainViewController.h"
#include "app/SignInScreenFactory.h"
#include "app/TabRootFactory.h"
#include "community/LikeButton.h"
#include "community/PersonalMenuView.h"
#include "community/ZazAzozuvMainViewController.h"
#include "community/posts/MyPublishedTopicsViewController.h"
#include "community/posts/MyTopicsViewController.h"
#include "community/posts/PostsTableViewCell.h"
#include "platform/ble/BleBackend.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Transition.h"
#include "store/SqliteDatabase.h"
#include "support/Finger.h"
#include "support/TestEnvironment.h"
#include "support/Ui.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kPostListCommunityTab = 2;

class PostListRoadTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(serverData.isValid());
        server = std::make_unique<DevServerProcess>(serverData.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        PreparedHome{QStringLiteral("13600136001"), QStringLiteral("pass-2468")}.signInOn(TestEnvironment::homePath());
        AppSettings::set(QStringLiteral("simulated-scale"), QStringLiteral("KM86S"));
        AppSettings::set(QStringLiteral("sim-auto-weigh"), QStringLiteral("-1"));
        ASSERT_TRUE(BleBackend::installFromSettings());
    }

    void TearDown() override
    {
        TestUi::dismissAlerts();
        TestUi::settle();
        SignInScreenFactory::setFactory(nullptr);
        TabRootFactory::reset();
        BleBackend::setFactory(nullptr);
    }

    void launch()
    {
        AppScreens::install();
        ASSERT_TRUE(AppDelegate::sharedAppDelegate()->applicationDidFinishLaunchingWithOptions());
        ASSERT_TRUE(QTest::qWaitFor([] { return MainViewController::shownContainer() != nullptr; }, 10000));
        TestUi::settle();
    }

    // One value of the dev server's file, read while the server runs.
    qint64 scalar(const QString& sql, const QVariantList& arguments = {})
    {
        SqliteDatabase db(QDir(serverData.path()).filePath("devserver.sqlite"));
        if (!db.open())
            return -1;
        SqliteResultSet rows = db.executeQuery(sql, arguments);
        return rows.next() ? rows.longLongForColumnIndex(0) : -1;
    }

    static bool waitUntil(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 10000); }

    QTemporaryDir serverData;
    std::unique_ptr<DevServerProcess> server;
};

PostsTableViewCell* shownRow(QWidget* root, int index)
{
    for (auto* cell : root->findChildren<PostsTableViewCell*>(QStringLiteral("postRow%1").arg(index)))
        if (cell->isVisibleTo(root))
            return cell;
    return nullptr;
}

} // namespace

TEST_F(PostListRoadTest, MyTopicsLikeAndDeleteThenTheEmptyCollection)
{
    const qint64 owner = scalar("SELECT id FROM users WHERE login = ?", {"13600136001"});
    ASSERT_GT(owner, 0);
    {
        SqliteDatabase db(QDir(serverData.path()).filePath("devserver.sqlite"));
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(db.executeUpdate("INSERT INTO community_topics (id, club_id, author_id, author_name, content,"
                                     " like_count, collect_count, review_count, created_at)"
                                     " VALUES (9901, 9101, ?, '小明', '我的第一篇体脂心得', 0, 0, 0, '2026-12-10 09:00:00')",
                                     {owner}));
    }
    launch();
    MainViewController* container = MainViewController::shownContainer();
    TestUi::tap(container->dock()->items().at(kPostListCommunityTab));
    ASSERT_TRUE(waitUntil([&] { return container->currentViewIndex() == kPostListCommunityTab; }));
    auto* home = qobject_cast<ZazAzozuvMainViewController*>(container->tabRoot(kPostListCommunityTab));
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !home->isBusy(); }));
    NavigationController* stack = home->navigationController();

    // The personal menu's "我的话题".
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(stack, "communityMenuButton")));
    ASSERT_TRUE(waitUntil([&] { return home->menu() && home->menu()->x() == 0; }));
    Finger::tapAt(home->menu(), QPoint(200, 30 + 40 * 1 + 20));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<MyTopicsViewController*>(stack->topViewController()) != nullptr; }));
    auto* topics = qobject_cast<MyTopicsViewController*>(stack->topViewController());
    MyPublishedTopicsViewController* published = topics->publishedTopics();
    ASSERT_TRUE(waitUntil([&] { return shownRow(published, 0) != nullptr && !published->list()->isBusy(); }));
    EXPECT_EQ(shownRow(published, 0)->contentLabel()->text(), "我的第一篇体脂心得");
    EXPECT_TRUE(TestUi::alertMessage().isEmpty()) << TestUi::alertMessage().toStdString();

    ASSERT_TRUE(TestUi::tap(shownRow(published, 0)->likeButton()));
    ASSERT_TRUE(waitUntil([&] { return scalar("SELECT like_count FROM community_topics WHERE id = 9901") == 1; }));
    EXPECT_EQ(scalar("SELECT count(*) FROM community_topic_likes WHERE topic_id = 9901 AND user_id = ?", {owner}), 1);
    ASSERT_TRUE(waitUntil([&] { return !shownRow(published, 0)->isRequesting(); }));
    EXPECT_EQ(shownRow(published, 0)->likeButton()->title(), "1");

    ASSERT_TRUE(TestUi::tap(shownRow(published, 0)->deleteButton()));
    ASSERT_TRUE(waitUntil([] { return TestUi::shownAlert() && TestUi::shownAlert()->title() == "是否删除帖子？"; }));
    ASSERT_TRUE(TestUi::answerAlert(1));
    ASSERT_TRUE(waitUntil([&] { return published->list()->count() == 0 && !published->list()->isBusy(); }));
    EXPECT_EQ(scalar("SELECT count(*) FROM community_topics WHERE id = 9901"), 0);
    // The list is empty now, and says so as it does when it opens without a post.
    ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == "您还没有发表过任何话题哦！"; }))
        << TestUi::alertMessage().toStdString();
    ASSERT_TRUE(TestUi::answerAlert(0));
    EXPECT_EQ(stack->topViewController(), topics);

    // Back on the home, "我的收藏": nothing collected yet, and the alert's button leaves.
    stack->popToRootViewController(false);
    TestUi::settle();
    ASSERT_TRUE(waitUntil([&] { return !home->isBusy(); }));
    // With animations on, the bar's items cross-fade after the pop: the tap goes to the home's
    // own button once that is over.
    ASSERT_TRUE(waitUntil([] { return !Transition::isRunning(); }));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(stack, "communityMenuButton")));
    ASSERT_TRUE(waitUntil([&] { return home->menu() && home->menu()->x() == 0; }))
        << "menu at x " << (home->menu() ? home->menu()->x() : -1) << ", home busy " << home->isBusy();
    Finger::tapAt(home->menu(), QPoint(200, 30 + 40 * 2 + 20));
    ASSERT_TRUE(waitUntil([&] { return stack->topViewController()->objectName() == "PostsListViewController"; }));
    ASSERT_TRUE(waitUntil([] { return TestUi::shownAlert() && TestUi::shownAlert()->title() == "温馨提示"; }));
    EXPECT_EQ(TestUi::alertMessage(), "您还没有收藏任何话题哦！");
    ASSERT_TRUE(TestUi::answerAlert(0));
    ASSERT_TRUE(waitUntil([&] { return stack->topViewController() == home; }));
}
