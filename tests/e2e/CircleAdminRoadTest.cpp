// Circles against the dev server program: a signed-in user creates a circle with a head image and
// a background picture from the community tab; once the keeper's command makes him a circle
// manager, he signs out and in again, lands at once (his scale still bound) on the manager's home with his circle's latest topic, opens
// his circle's details (no leaving his own circle), the member groups, adds a group, and signs out from the side menu.
#include "SignedInAppRoad.h"
#include "PreparedHome.h"
#include "SqliteFileQuery.h"

#include "app/AppDelegate.h"
#include "app/AppScreens.h"
#include "app/Dock.h"
#include "app/DockItem.h"
#include "app/MainViewController.h"
#include "app/SignInScreenFactory.h"
#include "app/TabRootFactory.h"
#include "community/ZazAzozuvMainViewController.h"
#include "community/admin/CircleManagerSideMenu.h"
#include "community/admin/CircleTheMainViewController.h"
#include "community/admin/CreateMyCircleViewController.h"
#include "community/admin/ManagerCategoryPersonViewController.h"
#include "community/admin/ManagerCategoryViewController.h"
#include "community/admin/ManagerGategoryAddGroupViewController.h"
#include "platform/ble/BleBackend.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImagePickerController.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TextView.h"
#include "platform/kit/Window.h"
#include "store/SqliteDatabase.h"
#include "ui/HeadImageCropper.h"
#include "support/TestEnvironment.h"
#include "support/Ui.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kCircleMakerPhone = QStringLiteral("13600136051");
const QString kCircleMakerPassword = QStringLiteral("pass-5151");

class CircleAdminRoadTest : public SignedInAppRoad
{
public:
    void SetUp() override
    {
        startServer();
        if (HasFatalFailure())
            return;
        AppSettings::set(QStringLiteral("cloud-upload"), server->uploadUrl());
        launchSignedIn(kCircleMakerPhone, kCircleMakerPassword);
    }

    QString databasePath() const { return serverData.path() + QStringLiteral("/devserver.sqlite"); }
};

} // namespace

TEST_F(CircleAdminRoadTest, ACircleIsCreatedThenManagedByItsMaker)
{
    // ---- The community tab's "我要建圈" ----
    MainViewController* container = MainViewController::shownContainer();
    TestUi::tap(container->dock()->items().at(kCommunityTab));
    ASSERT_TRUE(waitUntil([&] { return container->currentViewIndex() == kCommunityTab; }));
    auto* hub = qobject_cast<ZazAzozuvMainViewController*>(container->tabRoot(kCommunityTab));
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(hub, "createCircleButton") && !hub->isBusy(); }));
    QWidget* createButton = TestUi::findWidget(hub, "createCircleButton");
    hub->backScrollView()->setContentOffset(QPointF(0, createButton->mapTo(hub->backScrollView()->contentView(), QPoint()).y() - 100));
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(createButton));
    NavigationController* stack = hub->navigationController();
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<CreateMyCircleViewController*>(stack->topViewController()); }));
    auto* page = qobject_cast<CreateMyCircleViewController*>(stack->topViewController());

    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(page, "headImageButton")));
    choosePicture(page, Qt::red);
    ASSERT_TRUE(page->hasChooseHeadImage());
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(page, "addBackImageButton")));
    choosePicture(page, Qt::blue);
    ASSERT_TRUE(page->hasChooseBackImage());
    TestUi::type(page->nameField(), QStringLiteral("晨练团"));
    ASSERT_TRUE(TestUi::tap(page->explainTextView()));
    TestUi::type(page->explainTextView(), QStringLiteral("早起锻炼"));
    page->backScrollView()->setContentOffset(QPointF(0, page->backScrollView()->maximumContentOffset().y()));
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(page->createButton()));
    ASSERT_TRUE(waitUntil([&] { return stack->topViewController() != page; })) << TestUi::alertMessage().toStdString();
    EXPECT_EQ(stack->topViewController()->objectName(), "CreatedCircleHomeViewController");
    EXPECT_EQ(stack->topViewController()->property("circle").toMap().value("club_name").toString(), "晨练团");

    const QList<QStringList> circles = querySqliteFile(
        databasePath(), "SELECT c.id, c.name, c.avatar, a.purview, a.back_images, a.with_head_image FROM community_clubs c"
                        " JOIN admin_circles a ON a.club_id = c.id");
    ASSERT_EQ(circles.size(), 1);
    const QStringList circle = circles.first();
    EXPECT_EQ(circle.at(1), "晨练团");
    // Kept as the stored file's key: the address is the answering server's, whatever its port.
    EXPECT_TRUE(circle.at(2).startsWith("circles/")) << "the head image went with the request: " << circle.at(2).toStdString();
    EXPECT_EQ(circle.at(3), "1");
    EXPECT_FALSE(circle.at(4).isEmpty()) << "the background picture's key";
    EXPECT_EQ(circle.at(5), "1");

    // ---- The keeper's command makes him the circle's manager account (his scale stays bound) ----
    {
        QProcess keeper;
        keeper.start(QStringLiteral(QUENVAR_DEVSERVER_PROGRAM),
                     {QStringLiteral("--data"), serverData.path(), QStringLiteral("--make-manager"), kCircleMakerPhone});
        ASSERT_TRUE(keeper.waitForFinished(10000));
        ASSERT_EQ(keeper.exitCode(), 0) << keeper.readAllStandardError().toStdString();
        EXPECT_TRUE(keeper.readAllStandardOutput().contains("manages circle " + circle.at(0).toUtf8()))
            << "his own circle, not a new one";
    }
    // ---- With a topic in the circle ----
    {
        SqliteDatabase db(databasePath());
        ASSERT_TRUE(db.open());
        // The circle home just opened may still have the server writing: wait for its lock.
        db.executeQuery(QStringLiteral("PRAGMA busy_timeout = 10000")).next();
        ASSERT_TRUE(db.executeUpdate(
            QStringLiteral("INSERT INTO community_topics (club_id, author_id, author_name, content, like_count,"
                           " collect_count, review_count, created_at) SELECT ?, id, '小红', '周末一起爬山', 0, 0, 0,"
                           " '2026-12-13 09:00:00' FROM users WHERE login = ?"),
            {circle.at(0), kCircleMakerPhone}));
    }

    // ---- Out through the system tab, and in again on the sign-in screen ----
    signOutAndSignInAs(kCircleMakerPhone, kCircleMakerPassword);
    if (HasFatalFailure())
        return;

    // ---- The manager's home ----
    CircleTheMainViewController* home = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (home = TestUi::find<CircleTheMainViewController>(nullptr, "CircleTheMainViewController"));
    })) << [] {
        std::string names;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                for (QObject* o : w->findChildren<ViewController*>())
                    names += o->objectName().toStdString() + " ";
        return names;
    }()
        << TestUi::alertMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] { return home->circle().has_value() && !home->isBusy(); }));
    NavigationController* managerStack = home->navigationController();
    const auto topOfManagerStack = [managerStack] { return managerStack->topViewController(); };
    EXPECT_EQ(home->circle()->clubName(), "晨练团");
    ASSERT_EQ(home->topics().size(), 1);
    EXPECT_EQ(home->topics().first().content(), "周末一起爬山");
    EXPECT_TRUE(TestUi::alertMessage().isEmpty()) << TestUi::alertMessage().toStdString();

    // ---- His circle's picture opens its details, where he is not offered leaving it ----
    ASSERT_TRUE(waitUntil([&] { return TestUi::isTappable(TestUi::findWidget(nullptr, "circleHeadButton")); }));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(nullptr, "circleHeadButton")));
    ASSERT_TRUE(waitUntil([&] { return topOfManagerStack()->objectName() == "CircleDetailsViewController"; }))
        << TestUi::alertMessage().toStdString();
    TestUi::settle();
    EXPECT_EQ(TestUi::findWidget(topOfManagerStack(), "exitCircleButton"), nullptr);
    EXPECT_TRUE(TestUi::text(TestUi::findWidget(topOfManagerStack(), "circleName")).startsWith("晨练团"));
    managerStack->popToRootViewController(false);
    TestUi::settle();

    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(home, "membersButton")));
    ManagerCategoryViewController* members = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (members = qobject_cast<ManagerCategoryViewController*>(topOfManagerStack())); }));
    auto* person = qobject_cast<ManagerCategoryPersonViewController*>(members->childAt(0));
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->groups().titleDataArray(), (QStringList{"全部会员", "增加分组"}));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(person, "groupToggle_1")));
    ManagerGategoryAddGroupViewController* add = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (add = qobject_cast<ManagerGategoryAddGroupViewController*>(topOfManagerStack())); }));
    TestUi::type(add->nameField(), QStringLiteral("爬山组"));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(nullptr, "rightBarButton")));
    ASSERT_TRUE(waitUntil([&] { return topOfManagerStack() == members; })) << TestUi::alertMessage().toStdString();
    EXPECT_EQ(querySqliteFile(databasePath(), "SELECT name FROM admin_member_groups"), (QList<QStringList>{{"爬山组"}}));

    // ---- 注销 from the side menu ----
    members->navigationController()->popToRootViewController(false);
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(nullptr, "managerMenuButton")));
    ASSERT_TRUE(waitUntil([&] { return home->sideMenu() != nullptr; }));
    ASSERT_TRUE(TestUi::tap(home->sideMenu()->signOutButton()));
    ASSERT_TRUE(TestUi::answerAlert(1));
    ViewController* signIn = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        signIn = TestUi::find<ViewController>(nullptr, "ChoiceViewController");
        return signIn && signIn->isVisible();
    }));
    ASSERT_NE(signIn->navigationController(), managerStack);
    EXPECT_EQ(signIn->navigationController()->count(), 1) << "nothing of the manager's home lies under the sign-in screen";
}
