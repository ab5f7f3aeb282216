// A circle a user made, from creation to its members, against the dev server program with two
// accounts taking turns on one phone, each registered in the app: A creates a circle with a
// background and then changes it on the circle's details; B registers, finds it in the week
// ranking, reads its details and joins; A sees B among the members and removes him, then invites
// him again; B agrees from his system messages and shares a weighing into the circle; A finds B's
// topic with its picture in the circle.
#include "SignedInAppRoad.h"
#include "SqliteFileQuery.h"

#include "app/Dock.h"
#include "app/DockItem.h"
#include "app/MainViewController.h"
#include "chat/MySystemMessagesViewController.h"
#include "chat/SystemMessagesCell.h"
#include "community/ZazAzozuvMainViewController.h"
#include "community/admin/CreateMyCircleViewController.h"
#include "community/circles/AddCircleListViewController.h"
#include "community/circles/AddCirclePopularViewCell.h"
#include "community/circles/CircleHomeHeadCell.h"
#include "community/circles/CreatedCircleDetailsViewController.h"
#include "community/circles/CreatedCircleHomeMemberViewController.h"
#include "community/circles/CreatedCircleHomeMember_InvisterViewController.h"
#include "community/circles/CreatedCircleHomePostsListViewController.h"
#include "community/circles/CreatedCircleHomeViewController.h"
#include "community/circles/PopularCircleRankingViewController.h"
#include "community/details/ReleaseTopicViewController.h"
#include "community/posts/PostsTableViewCell.h"
#include "measure/DetectionViewController.h"
#include "platform/ble/BleCharacteristic.h"
#include "scale/rules/BLEAPI.h"
#include "scale/rules/QuenvarPeripheral.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImagePickerController.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/SegmentedControl.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TextView.h"
#include "ui/HeadImageCropper.h"
#include "ui/ImageLibrary.h"
#include "ui/ShareView.h"

#include "support/Finger.h"
#include "support/TestEnvironment.h"
#include "support/Ui.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

const QString kMakerPhone = QStringLiteral("13600136071");
const QString kMakerPassword = QStringLiteral("pass-7171");
const QString kRunnerPhone = QStringLiteral("13600136072");
const QString kRunnerPassword = QStringLiteral("pass-7272");
const QString kCircleName = QStringLiteral("夜跑小分队");

class UserCircleRoadTest : public SignedInAppRoad
{
public:
    void SetUp() override
    {
        startServer();
        if (HasFatalFailure())
            return;
        AppSettings::set(QStringLiteral("cloud-upload"), server->uploadUrl());
        useSteppedOnSimulatedScale();
        if (HasFatalFailure())
            return;
        launchAsNewUser();
        if (HasFatalFailure())
            return;
        registerInTheApp(kMakerPhone, kMakerPassword, QStringLiteral("小圈主"));
    }

    QString databasePath() const { return serverData.path() + QStringLiteral("/devserver.sqlite"); }

    static NavigationController* stackOf(int tab)
    {
        MainViewController* container = MainViewController::shownContainer();
        ViewController* root = container ? container->tabRoot(tab) : nullptr;
        return root ? root->navigationController() : nullptr;
    }

    static ViewController* topOf(NavigationController* stack) { return stack ? stack->topViewController() : nullptr; }

    // Another account on this phone: signed out and in again, back in the tab container.
    void switchAccount(const QString& phone, const QString& password)
    {
        QPointer<MainViewController> container = MainViewController::shownContainer();
        signOutAndSignInAs(phone, password);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(waitUntil([&] {
            MainViewController* shown = MainViewController::shownContainer();
            // The signed-out container is gone (a new one may take its address).
            return shown && container.isNull() && shown->isVisible();
        })) << TestUi::alertMessage().toStdString();
        TestUi::settle();
    }

    // The community tab, its home data in.
    ZazAzozuvMainViewController* community()
    {
        ZazAzozuvMainViewController* hub = openCommunityTab();
        EXPECT_NE(hub, nullptr);
        EXPECT_TRUE(waitUntil([&] { return hub && !hub->isBusy() && hub->banner() != nullptr; }));
        TestUi::settle();
        return hub;
    }

    static void bringIntoView(ZazAzozuvMainViewController* hub, QWidget* widget)
    {
        hub->backScrollView()->setContentOffset(
            QPointF(0, qMax(0, widget->mapTo(hub->backScrollView()->contentView(), QPoint()).y() - 100)));
        TestUi::settle();
    }

    // The user's own circle from the community tab's tiles.
    CreatedCircleHomeViewController* openOwnCircle()
    {
        ZazAzozuvMainViewController* hub = community();
        QWidget* tile = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (tile = TestUi::findWidget(hub, "circleTile_0")) != nullptr; }));
        if (!tile)
            return nullptr;
        bringIntoView(hub, tile);
        EXPECT_TRUE(TestUi::tap(tile));
        CreatedCircleHomeViewController* home = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (home = qobject_cast<CreatedCircleHomeViewController*>(topOf(stackOf(kCommunityTab)))); }));
        return home;
    }

    static CircleHomeHeadCell* headOf(CreatedCircleHomeViewController* home)
    {
        auto* feed = qobject_cast<CreatedCircleHomePostsListViewController*>(home->childAt(0));
        if (!feed || !waitUntil([&] { return feed->headCircle().has_value() && feed->findChild<CircleHomeHeadCell*>(); }))
            return nullptr;
        TestUi::settle();
        return feed->findChild<CircleHomeHeadCell*>();
    }

    // The picture's middle is of the given pure colour (red, green or blue), give or take what
    // the picture's compression changed.
    static bool isMostly(const QImage& picture, const QColor& colour)
    {
        if (picture.isNull())
            return false;
        const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        const auto near = [](int shown, int wanted) { return wanted > 128 ? shown > 200 : shown < 60; };
        return near(middle.red(), colour.red()) && near(middle.green(), colour.green()) && near(middle.blue(), colour.blue());
    }
};

} // namespace

TEST_F(UserCircleRoadTest, ACircleFromCreationToItsMembersTopics)
{
    // ---- A creates the circle with a blue background ----
    ZazAzozuvMainViewController* hub = community();
    QWidget* createButton = TestUi::findWidget(hub, "createCircleButton");
    ASSERT_NE(createButton, nullptr);
    bringIntoView(hub, createButton);
    ASSERT_TRUE(TestUi::tap(createButton));
    NavigationController* stack = hub->navigationController();
    CreateMyCircleViewController* create = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (create = qobject_cast<CreateMyCircleViewController*>(topOf(stack))); }));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(create, "addBackImageButton")));
    choosePicture(create, Qt::blue);
    TestUi::type(create->nameField(), kCircleName);
    ASSERT_TRUE(TestUi::tap(create->explainTextView()));
    TestUi::type(create->explainTextView(), QStringLiteral("晚上八点，操场见"));
    create->backScrollView()->setContentOffset(QPointF(0, create->backScrollView()->maximumContentOffset().y()));
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(create->createButton()));
    CreatedCircleHomeViewController* home = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (home = qobject_cast<CreatedCircleHomeViewController*>(topOf(stack))); }))
        << TestUi::alertMessage().toStdString();
    const QString clubId = querySqliteFile(databasePath(), "SELECT club_id FROM admin_circles").value(0).value(0);
    ASSERT_FALSE(clubId.isEmpty());
    const QString titled = kCircleName + QStringLiteral("(C") + clubId + QStringLiteral(")");
    CircleHomeHeadCell* head = headOf(home);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(TestUi::text(head->nameLabel()), titled);
    ASSERT_TRUE(waitUntil([&] { return isMostly(head->backImageView()->image(), Qt::blue); }))
        << "the chosen background, not the default hills";
    TestUi::saveScreenshot(TestUi::findWidget(nullptr, "CreatedCircleHomeViewController")->window(), "user_circle_road_home");

    // ---- A changes the background on the circle's details ----
    Finger::tapAt(head, QPoint(60, 40));
    CreatedCircleDetailsViewController* details = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (details = qobject_cast<CreatedCircleDetailsViewController*>(topOf(stack))); }));
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(details, "changeBackImageButton")));
    choosePicture(details, Qt::green);
    ASSERT_EQ(details->actionButton()->objectName(), "saveButton");
    ASSERT_TRUE(TestUi::tap(details->actionButton()));
    ASSERT_TRUE(waitUntil([&] { return TestUi::alertMessage() == QStringLiteral("圈子资料已保存！"); }))
        << TestUi::alertMessage().toStdString();
    TestUi::dismissAlerts();
    EXPECT_TRUE(server->log().contains(QStringLiteral("user_club_edit.json -> 20000"))) << server->log().toStdString();
    ASSERT_TRUE(TestUi::tap(details->navigationItem()->leftBarButtonItem()->customView()));
    ASSERT_TRUE(waitUntil([&] { return topOf(stack) == home; }));
    ASSERT_TRUE(waitUntil([&] {
        CircleHomeHeadCell* shownHead = headOf(home);
        return shownHead && isMostly(shownHead->backImageView()->image(), Qt::green);
    })) << "the home shows the new background";

    // ---- B registers, finds the circle in the week ranking, reads its details and joins ----
    signOut();
    if (HasFatalFailure())
        return;
    registerInTheApp(kRunnerPhone, kRunnerPassword, QStringLiteral("阿跑"));
    if (HasFatalFailure())
        return;
    hub = community();
    QWidget* addTile = TestUi::findWidget(hub, "addCircleTile");
    ASSERT_NE(addTile, nullptr);
    bringIntoView(hub, addTile);
    ASSERT_TRUE(TestUi::tap(addTile));
    stack = hub->navigationController();
    AddCircleListViewController* adding = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (adding = qobject_cast<AddCircleListViewController*>(topOf(stack))); }));
    PopularCircleRankingViewController* week = adding->weekChart();
    int row = -1;
    ASSERT_TRUE(waitUntil([&] {
        const QList<Circle>& rows = week->list().rows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).clubName() == kCircleName)
                row = i;
        return row >= 0 && !week->isBusy();
    }));
    week->tableView()->scrollToRow({0, row}, TableView::ScrollPosition::Middle);
    TestUi::settle();
    auto* cell = qobject_cast<AddCirclePopularViewCell*>(week->tableView()->cellForRow({0, row}));
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(TestUi::tap(cell->detailsButton()));
    ASSERT_TRUE(waitUntil([&] { return (details = qobject_cast<CreatedCircleDetailsViewController*>(topOf(stack))); }));
    EXPECT_EQ(TestUi::text(details->nameLabel()), titled);
    ASSERT_TRUE(waitUntil([&] { return isMostly(details->backImageView()->image(), Qt::green); }))
        << "the background the maker changed to, from the server";
    ASSERT_EQ(details->actionButton()->objectName(), "joinCircleButton");
    ASSERT_TRUE(TestUi::tap(details->actionButton()));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<CreatedCircleHomeViewController*>(topOf(stack)) != nullptr; }));

    // ---- A sees B among the members, removes him, and invites him again ----
    switchAccount(kMakerPhone, kMakerPassword);
    if (HasFatalFailure())
        return;
    home = openOwnCircle();
    ASSERT_NE(home, nullptr);
    SegmentedControl* segments = home->segmentControl();
    ASSERT_NE(segments, nullptr);
    Finger::tapAt(segments, segments->segmentRect(1).center());
    auto* members = qobject_cast<CreatedCircleHomeMemberViewController*>(home->member());
    ASSERT_NE(members, nullptr);
    ASSERT_TRUE(waitUntil([&] { return members->members().size() == 2 && !members->isBusy(); }));
    TestUi::settle();
    QWidget* runnerRow = members->tableView()->cellForRow({0, 1});
    ASSERT_NE(runnerRow, nullptr);
    EXPECT_EQ(TestUi::text(TestUi::findWidget(runnerRow, "nameLabel")), "阿跑");
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(runnerRow, "removeMemberButton")));
    EXPECT_EQ(TestUi::alertMessage(), "确定将阿跑移出圈子吗？");
    ASSERT_TRUE(TestUi::answerAlert(1));
    ASSERT_TRUE(waitUntil([&] { return members->members().size() == 1 && !members->isBusy(); }));

    ASSERT_TRUE(TestUi::tap(members->inviteButton()));
    stack = home->navigationController();
    CreatedCircleHomeMember_InvisterViewController* invite = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (invite = qobject_cast<CreatedCircleHomeMember_InvisterViewController*>(topOf(stack))); }));
    TestUi::settle();
    ASSERT_EQ(invite->tableView()->numberOfSections(), 1);
    ASSERT_TRUE(TestUi::tap(invite->tableView()->cellForRow({0, 0})));
    ASSERT_TRUE(TestUi::tap(invite->navigationItem()->rightBarButtonItem()->customView()));
    ASSERT_TRUE(waitUntil([&] { return topOf(stack) == home; }));
    EXPECT_EQ(TestUi::alertMessage(), "邀请已发送！");
    TestUi::dismissAlerts();

    // ---- B agrees from his system messages ----
    switchAccount(kRunnerPhone, kRunnerPassword);
    if (HasFatalFailure())
        return;
    MainViewController* container = MainViewController::shownContainer();
    TestUi::tap(container->dock()->items().at(kSystemTab));
    ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(container, "messageButton") != nullptr; }));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(container, "messageButton")));
    NavigationController* systemStack = stackOf(kSystemTab);
    MySystemMessagesViewController* messages = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (messages = qobject_cast<MySystemMessagesViewController*>(topOf(systemStack))); }));
    ASSERT_TRUE(waitUntil([&] { return messages->pendingMessages().size() == 1 && !messages->isBusy(); }));
    TestUi::settle();
    auto* invitation = qobject_cast<SystemMessagesCell*>(TestUi::findWidget(messages, "systemMessageRow0_0"));
    ASSERT_NE(invitation, nullptr);
    EXPECT_EQ(TestUi::text(invitation->name()), kCircleName);
    ASSERT_TRUE(TestUi::tap(invitation));
    ASSERT_TRUE(waitUntil([&] { return (details = qobject_cast<CreatedCircleDetailsViewController*>(topOf(systemStack))); }));
    EXPECT_EQ(details->createdCircleDetailsFrom(), 2);
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(details, "agreeButton")));
    ASSERT_TRUE(waitUntil([&] { return topOf(systemStack) == messages; }));
    TestUi::settle();
    EXPECT_TRUE(messages->pendingMessages().isEmpty());
    EXPECT_EQ(querySqliteFile(databasePath(), ("SELECT COUNT(*) FROM community_club_members WHERE club_id = " + clubId).toUtf8().constData()),
              (QList<QStringList>{{"2"}}));

    // ---- B shares his weighing into the circle ----
    systemStack->popToRootViewController(false);
    TestUi::settle();
    community();  // the circle he is in now joins the phone's circle list
    DetectionViewController* measuring = openMeasuringTab();
    ASSERT_NE(measuring, nullptr);
    stepOnTheScale(QStringLiteral("63.4"), QStringLiteral("455"), QStringLiteral("step-1"));
    auto* weightLabel = TestUi::find<QLabel>(measuring, QStringLiteral("weightDataLabel"));
    ASSERT_NE(weightLabel, nullptr);
    ASSERT_TRUE(waitUntil([&] { return TestUi::text(weightLabel).contains(QStringLiteral("63.4")); }))
        << TestUi::text(weightLabel).toStdString() << TestUi::alertMessage().toStdString();
    TestUi::dismissAlerts();
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(measuring->shortCutLogoButton()));
    ASSERT_TRUE(waitUntil([&] { return measuring->shortcutButtons().size() == 4; }));
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(measuring->shortcutButtons().at(0)));
    QWidget* toCircle = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (toCircle = TestUi::findWidget(nullptr, "shareButton30")) && toCircle->isVisible(); }));
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(toCircle));
    NavigationController* measuringStack = measuring->navigationController();
    ReleaseTopicViewController* publish = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (publish = qobject_cast<ReleaseTopicViewController*>(topOf(measuringStack))); }))
        << TestUi::alertMessage().toStdString();
    EXPECT_EQ(publish->circle().clubName(), kCircleName);
    ASSERT_EQ(publish->selectedPhotos().size(), 1);
    TestUi::tap(publish->contentTextView());
    TestUi::type(publish->contentTextView(), QStringLiteral("今天的体重"));
    ASSERT_TRUE(TestUi::tap(publish->navigationItem()->rightBarButtonItem()->customView()));
    ASSERT_TRUE(waitUntil([&] { return topOf(measuringStack) != publish; })) << TestUi::alertMessage().toStdString();

    // ---- A finds B's topic with its picture ----
    switchAccount(kMakerPhone, kMakerPassword);
    if (HasFatalFailure())
        return;
    home = openOwnCircle();
    ASSERT_NE(home, nullptr);
    auto* feed = qobject_cast<CreatedCircleHomePostsListViewController*>(home->childAt(0));
    ASSERT_NE(feed, nullptr);
    PostsTableViewCell* topic = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (PostsTableViewCell* cell : feed->findChildren<PostsTableViewCell*>())
            if (cell->isVisible() && cell->contentLabel()->text() == QStringLiteral("今天的体重"))
                topic = cell;
        return topic != nullptr;
    }));
    const QList<QStringList> pictures = querySqliteFile(
        databasePath(), ("SELECT COUNT(*) FROM community_topic_pictures p JOIN community_topics t ON t.id = p.topic_id"
                         " WHERE t.club_id = " + clubId).toUtf8().constData());
    EXPECT_EQ(pictures, (QList<QStringList>{{"1"}}));
    QWidget* shown = topic->findChild<QWidget*>(QStringLiteral("postsImageListView"));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible()) << "the shared picture shows";
    auto* thumbnail = shown->findChild<ImageView*>(QStringLiteral("thumbnail0"));
    ASSERT_NE(thumbnail, nullptr);
    const QImage placeholder = ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_image_default.png"));
    ASSERT_TRUE(waitUntil([&] { return !thumbnail->image().isNull() && thumbnail->image() != placeholder; }))
        << "the picture came from the server";
    CircleHomeHeadCell* shownHead = headOf(home);
    ASSERT_NE(shownHead, nullptr);
    ASSERT_TRUE(waitUntil([&] { return isMostly(shownHead->backImageView()->image(), Qt::green); }));
    TestUi::settle();
    TestUi::saveScreenshot(feed->window(), "user_circle_road_topic");
}
