// A post's details against the dev server program: a signed-in user opens the community tab,
// switches to the hot topics, opens a hot post, comments on it through the comment bar and
// answers his own comment; the server keeps both in one thread.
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
#include "community/details/CommentBar.h"
#include "community/details/PostsDetailsViewController.h"
#include "community/rules/TopicReview.h"
#include "platform/ble/BleBackend.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/TextView.h"
#include "support/Finger.h"
#include "support/TestEnvironment.h"
#include "support/Ui.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PostDetailsRoadTest : public SignedInAppRoad
{
public:
    void SetUp() override { launchSignedIn(QStringLiteral("13600136011"), QStringLiteral("pass-1357")); }

    static QStringList shownReviews(PostsDetailsViewController* details)
    {
        QStringList shown;
        for (const auto& frame : details->reviewRowFrames())
            shown << frame->oneReview().value(QStringLiteral("content")).toString();
        return shown;
    }

    static void send(PostsDetailsViewController* details, const QString& text)
    {
        ASSERT_TRUE(waitUntil([&] { return details->commentBar()->isOpen(); }));
        TestUi::type(details->commentBar()->textView(), text);
        TestUi::tap(TestUi::findWidget(details->commentBar()->barView(), "commentSendButton"));
        ASSERT_TRUE(waitUntil([&] { return !details->commentBar()->isOpen(); })) << TestUi::alertMessage().toStdString();
    }

};

} // namespace

TEST_F(PostDetailsRoadTest, CommentOnAHotPostAndAnswerIt)
{
    ZazAzozuvMainViewController* home = openCommunityTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(waitUntil([&] { return !home->isBusy(); }));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(home, "hotTopicsTab")));
    ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(home, "hotTopic_0") != nullptr && !home->isBusy(); }));
    NavigationController* stack = home->navigationController();
    Finger::tapAt(TestUi::findWidget(home, "hotTopic_0"), QPoint(150, 12));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<PostsDetailsViewController*>(stack->topViewController()); }));
    auto* details = qobject_cast<PostsDetailsViewController*>(stack->topViewController());
    ASSERT_TRUE(waitUntil([&] { return details->posts()->content() == "早餐吃好，一天不饿"; }));

    QWidget* postRow = details->tableView()->cellForRow(IndexPath{0, 0});
    ASSERT_TRUE(postRow);
    Finger::tapAt(TestUi::findWidget(postRow, "postCommentButton"), QPoint(5, 7));
    send(details, QStringLiteral("早餐吃了燕麦"));
    EXPECT_EQ(shownReviews(details), QStringList({"早餐吃了燕麦"}));

    Finger::tapAt(details->tableView()->cellForRow(IndexPath{0, 2}), QPoint(280, 6));
    send(details, QStringLiteral("还有鸡蛋"));
    EXPECT_EQ(shownReviews(details), QStringList({"早餐吃了燕麦", "还有鸡蛋"}));

    // What the server keeps: one thread, the comment and its reply.
    details->getData();
    ASSERT_TRUE(waitUntil([&] { return details->reviewThreads().threadCount() == 1
                                       && details->reviewThreads().threads().first().toList().size() == 2; }));
    const QVariantMap reply = details->reviewThreads().threads().first().toList().at(1).toMap();
    EXPECT_FALSE(TopicReview::isComment(reply));
    EXPECT_EQ(reply.value(QStringLiteral("content")).toString(), "还有鸡蛋");
    EXPECT_TRUE(TestUi::alertMessage().isEmpty()) << TestUi::alertMessage().toStdString();
}
