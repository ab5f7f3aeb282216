// A circle a user made, from creation to its members, against the dev server program with two
// accounts taking turns on one phone, each registered in the app: A creates a circle with a
// background and then changes it on the circle's details; B registers, finds it in the week
// ranking, reads its details and joins; A sees B among the members and removes him, then invites
// him again; B agrees from his system messages and shares a weighing into the circle; A finds B's
// topic with its picture in the circle. And a circle that admits by request: B asks to join, A
// refuses from his system messages, B asks again and A agrees. And once A, B's friend, is made a
// circle manager, A's row in B's friend list opens A's circle. And the server's own circle opens
// its members and its settings to a user who joined it, as circles users made do.
#include "CircleRoadSteps.h"
#include "SignedInAppRoad.h"
#include "SqliteFileQuery.h"

#include "app/Dock.h"
#include "app/DockItem.h"
#include "app/MainViewController.h"
#include "chat/MySystemMessagesViewController.h"
#include "chat/SystemMessagesCell.h"
#include "people/FamilyAndFriendInfoViewController.h"
#include "people/MyListTableViewCell.h"
#include "people/MyViewController.h"
#include "community/ZazAzozuvMainViewController.h"
#include "community/admin/CreateMyCircleViewController.h"
#include "community/circles/AddCircleListViewController.h"
#include "community/circles/AddCirclePopularViewCell.h"
#include "community/circles/CircleDetailsViewController.h"
#include "community/circles/CreateMyCircleSettingController.h"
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
#include "store/DBCircle.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImagePickerController.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/OptionBar.h"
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
#include <QProcess>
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

    // Out of the maker's account, and the runner registered in the app.
    void registerTheRunner()
    {
        signOut();
        if (!HasFatalFailure())
            registerInTheApp(kRunnerPhone, kRunnerPassword, QStringLiteral("阿跑"));
    }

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

    static constexpr int kMyTab = 4;

    // The my page's tab, shown.
    static MyViewController* myPage()
    {
        MainViewController* container = MainViewController::shownContainer();
        TestUi::tap(container->dock()->items().at(kMyTab));
        MyViewController* page = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            return (page = qobject_cast<MyViewController*>(container->tabRoot(kMyTab))) && page->isVisible();
        }));
        TestUi::settle();
        return page;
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

    // A control of the community tab's home, once it shows, brought into view and tapped; the page
    // of the given kind it opens.
    template <class Page>
    Page* openFromCommunityTab(const char* name)
    {
        ZazAzozuvMainViewController* hub = community();
        QWidget* control = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (control = TestUi::findWidget(hub, name)) != nullptr; })) << name;
        if (!control)
            return nullptr;
        bringIntoView(hub, control);
        if (!TestUi::tap(control))
            return nullptr;
        Page* page = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (page = qobject_cast<Page*>(topOf(stackOf(kCommunityTab)))); })) << name;
        return page;
    }

    // The user's own circle from the community tab's tiles.
    CreatedCircleHomeViewController* openOwnCircle()
    {
        return openFromCommunityTab<CreatedCircleHomeViewController>("circleTile_0");
    }

    // "我要建圈" on the community tab: the create page.
    CreateMyCircleViewController* openCreatePage()
    {
        return openFromCommunityTab<CreateMyCircleViewController>("createCircleButton");
    }

    // The name and slogan typed, the page scrolled to its button.
    static void nameTheCircle(CreateMyCircleViewController* create)
    {
        CircleRoadSteps::nameTheNewCircle(create, kCircleName, QStringLiteral("晚上八点，操场见"));
    }

    // The circle's details from the week ranking of "添加圈子", as a user finds a circle.
    CreatedCircleDetailsViewController* circleDetailsFromTheRanking(const QString& name)
    {
        auto* adding = openFromCommunityTab<AddCircleListViewController>("addCircleTile");
        if (!adding)
            return nullptr;
        NavigationController* stack = stackOf(kCommunityTab);
        PopularCircleRankingViewController* week = adding->weekChart();
        int row = -1;
        EXPECT_TRUE(waitUntil([&] {
            const QList<Circle>& rows = week->list().rows();
            for (int i = 0; i < rows.size(); ++i)
                if (rows.at(i).clubName() == name)
                    row = i;
            return row >= 0 && !week->isBusy();
        }));
        if (row < 0)
            return nullptr;
        week->tableView()->scrollToRow({0, row}, TableView::ScrollPosition::Middle);
        TestUi::settle();
        auto* cell = qobject_cast<AddCirclePopularViewCell*>(week->tableView()->cellForRow({0, row}));
        EXPECT_NE(cell, nullptr);
        if (!cell || !TestUi::tap(cell->detailsButton()))
            return nullptr;
        CreatedCircleDetailsViewController* details = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (details = qobject_cast<CreatedCircleDetailsViewController*>(topOf(stack))); }));
        TestUi::settle();
        return details;
    }

    // The system tab's message list, its first load in.
    MySystemMessagesViewController* systemMessages()
    {
        MainViewController* container = MainViewController::shownContainer();
        TestUi::tap(container->dock()->items().at(kSystemTab));
        EXPECT_TRUE(waitUntil([&] { return TestUi::findWidget(container, "messageButton") != nullptr; }));
        EXPECT_TRUE(TestUi::tap(TestUi::findWidget(container, "messageButton")));
        MySystemMessagesViewController* messages = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (messages = qobject_cast<MySystemMessagesViewController*>(topOf(stackOf(kSystemTab)))); }));
        EXPECT_TRUE(waitUntil([&] { return messages && !messages->isBusy(); }));
        TestUi::settle();
        return messages;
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
    CreateMyCircleViewController* create = openCreatePage();
    ASSERT_NE(create, nullptr);
    NavigationController* stack = stackOf(kCommunityTab);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(create, "addBackImageButton")));
    choosePicture(create, Qt::blue);
    nameTheCircle(create);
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
    registerTheRunner();
    if (HasFatalFailure())
        return;
    details = circleDetailsFromTheRanking(kCircleName);
    ASSERT_NE(details, nullptr);
    stack = stackOf(kCommunityTab);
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

    // ---- The home and the circle's details count one member now ----
    Finger::tapAt(segments, segments->segmentRect(0).center());
    ASSERT_TRUE(waitUntil([&] {
        CircleHomeHeadCell* shownHead = headOf(home);
        return shownHead && TestUi::text(shownHead->memberCountLabel()) == QStringLiteral("1");
    })) << "the home still counts the removed member";
    ASSERT_TRUE(TestUi::tap(home->navigationItem()->rightBarButtonItem()->customView()));
    CreateMyCircleSettingController* settings = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (settings = qobject_cast<CreateMyCircleSettingController*>(topOf(home->navigationController()))); }));
    ASSERT_TRUE(waitUntil([&] { return !settings->isBusy(); }));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(settings, "circleDetailsRow")));
    CreatedCircleDetailsViewController* makersDetails = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (makersDetails = qobject_cast<CreatedCircleDetailsViewController*>(topOf(home->navigationController())));
    }));
    TestUi::settle();
    EXPECT_TRUE(TestUi::text(TestUi::findWidget(makersDetails, "memberCount")).startsWith(QStringLiteral("成员 1")))
        << TestUi::text(TestUi::findWidget(makersDetails, "memberCount")).toStdString();
    home->navigationController()->popToViewController(home, false);
    TestUi::settle();
    Finger::tapAt(segments, segments->segmentRect(1).center());
    ASSERT_TRUE(waitUntil([&] { return members->isVisible() && !members->isBusy(); }));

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
    MySystemMessagesViewController* messages = systemMessages();
    ASSERT_NE(messages, nullptr);
    NavigationController* systemStack = stackOf(kSystemTab);
    ASSERT_EQ(messages->pendingMessages().size(), 1);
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

TEST_F(UserCircleRoadTest, AnApplicationToACircleByRequestIsRefusedThenAgreedByItsMaker)
{
    // ---- A creates a circle that admits by request ----
    CreateMyCircleViewController* create = openCreatePage();
    ASSERT_NE(create, nullptr);
    NavigationController* stack = stackOf(kCommunityTab);
    // The page settles first: the join modes slide out from under the public row.
    QWidget* applyJoin = TestUi::findWidget(create, "applyJoinButton");
    ASSERT_NE(applyJoin, nullptr);
    ASSERT_TRUE(waitUntil([&] { return TestUi::isTappable(applyJoin); }));
    nameTheCircle(create);
    ASSERT_TRUE(waitUntil([&] { return TestUi::isTappable(applyJoin); }));
    ASSERT_TRUE(TestUi::tap(applyJoin));
    ASSERT_TRUE(TestUi::tap(create->createButton()));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<CreatedCircleHomeViewController*>(topOf(stack)) != nullptr; }))
        << TestUi::alertMessage().toStdString();
    const QString clubId = querySqliteFile(databasePath(), "SELECT club_id FROM admin_circles").value(0).value(0);
    ASSERT_EQ(querySqliteFile(databasePath(), "SELECT purview FROM admin_circles"), (QList<QStringList>{{"2"}}));
    const QByteArray members = ("SELECT COUNT(*) FROM community_club_members WHERE club_id = " + clubId).toUtf8();

    // ---- B registers; he asks to join on the circle's details ----
    registerTheRunner();
    if (HasFatalFailure())
        return;
    const auto askToJoin = [&] {
        CreatedCircleDetailsViewController* details = circleDetailsFromTheRanking(kCircleName);
        ASSERT_NE(details, nullptr);
        ASSERT_EQ(TestUi::text(details->actionButton()), QStringLiteral("申请加入"));
        ASSERT_TRUE(TestUi::tap(details->actionButton()));
        NavigationController* communityStack = stackOf(kCommunityTab);
        ASSERT_TRUE(waitUntil([&] { return topOf(communityStack) != details; })) << TestUi::alertMessage().toStdString();
        TestUi::dismissAlerts();
        // The list row shows the request waiting.
        ASSERT_TRUE(waitUntil([&] {
            for (auto* row : topOf(communityStack)->findChildren<AddCirclePopularViewCell*>())
                if (row->isVisible() && TestUi::text(row->circleNameLabel()).startsWith(kCircleName))
                    return TestUi::text(row->joinButton()) == QStringLiteral("已请求");
            return false;
        }));
        stackOf(kCommunityTab)->popToRootViewController(false);
        TestUi::settle();
    };

    // ---- A finds it in his system messages, with its red point, and answers ----
    const auto answerAs = [&](const char* button) {
        switchAccount(kMakerPhone, kMakerPassword);
        if (HasFatalFailure())
            return;
        MainViewController* container = MainViewController::shownContainer();
        QWidget* tabPoint = TestUi::findWidget(container->dock(), "systemMessage_tabBar");
        ASSERT_TRUE(waitUntil([&] { return tabPoint && tabPoint->isVisible(); })) << "the system tab's red point";
        MySystemMessagesViewController* messages = systemMessages();
        ASSERT_NE(messages, nullptr);
        ASSERT_EQ(messages->pendingMessages().size(), 1);
        auto* application = qobject_cast<SystemMessagesCell*>(TestUi::findWidget(messages, "systemMessageRow0_0"));
        ASSERT_NE(application, nullptr);
        EXPECT_EQ(TestUi::text(application->name()), QStringLiteral("阿跑"));
        EXPECT_TRUE(TestUi::text(TestUi::findWidget(application, "content")).contains(kCircleName));
        EXPECT_TRUE(application->readed()->isVisible()) << "unread";
        EXPECT_EQ(TestUi::text(TestUi::findWidget(messages, "pendingBadge")), "1");
        TestUi::saveScreenshot(messages->window(), QStringLiteral("user_circle_road_application"));
        ASSERT_TRUE(TestUi::tap(application));
        NavigationController* systemStack = stackOf(kSystemTab);
        FamilyAndFriendInfoViewController* page = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (page = qobject_cast<FamilyAndFriendInfoViewController*>(topOf(systemStack))); }));
        TestUi::settle();
        EXPECT_EQ(page->title(), QStringLiteral("验证"));
        // The applicant as he registered in the app: his age and height beside his sex.
        const QStringList registered =
            querySqliteFile(databasePath(), ("SELECT p.birthday, p.height FROM profiles p JOIN users u ON u.id = p.user_id"
                                             " WHERE u.login = '" + kRunnerPhone + "'").toUtf8().constData())
                .value(0);
        ASSERT_EQ(registered.size(), 2);
        const int age = Clock::today().year() - registered.at(0).section(QLatin1Char('-'), 0, 0).toInt();
        EXPECT_EQ(TestUi::text(TestUi::findWidget(page, "ageLabel")), QStringLiteral("%1岁").arg(age));
        EXPECT_EQ(TestUi::text(TestUi::findWidget(page, "heightLabel")),
                  QStringLiteral("%1cm").arg(int(registered.at(1).toDouble())));
        EXPECT_EQ(TestUi::findWidget(page, "withheldLabel"), nullptr);
        TestUi::saveScreenshot(page->window(), QStringLiteral("user_circle_road_application_answer"));
        ASSERT_TRUE(TestUi::tap(TestUi::findWidget(page, button)));
        ASSERT_TRUE(waitUntil([&] { return topOf(systemStack) == messages; })) << TestUi::alertMessage().toStdString();
        TestUi::settle();
        EXPECT_TRUE(messages->pendingMessages().isEmpty());
        systemStack->popToRootViewController(false);
        TestUi::settle();
    };
    // ---- A refuses; B may ask again, and A agrees ----
    const struct {
        const char* button;
        const char* members;
    } rounds[] = {{"refuseButton", "1"}, {"agreeButton", "2"}};
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.button);
        if (&round != rounds) {
            switchAccount(kRunnerPhone, kRunnerPassword);
            ASSERT_FALSE(HasFatalFailure());
        }
        askToJoin();
        ASSERT_FALSE(HasFatalFailure());
        answerAs(round.button);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(querySqliteFile(databasePath(), members.constData()), (QList<QStringList>{{round.members}}));
    }

    // ---- B is a member: his details offer leaving ----
    switchAccount(kRunnerPhone, kRunnerPassword);
    if (HasFatalFailure())
        return;
    CreatedCircleDetailsViewController* details = circleDetailsFromTheRanking(kCircleName);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(TestUi::text(details->actionButton()), QStringLiteral("退出圈子"));
}

TEST_F(UserCircleRoadTest, AManagersRowInHisFriendsListOpensHisCircle)
{
    // ---- B registers and asks A to be his friend from the my page's add panel ----
    registerTheRunner();
    if (HasFatalFailure())
        return;
    MyViewController* page = myPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(page->window(), "addButton")));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(page->addMenu(), "addMenuItem2")));
    ASSERT_TRUE(waitUntil([&] { return page->addPanel() && TestUi::isTappable(page->addTextField()); }));
    TestUi::type(page->addTextField(), kMakerPhone);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(page->addPanel(), "confirmAddButton")));
    ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == QStringLiteral("您的申请已提交，请耐心等待！"); }))
        << TestUi::alertMessage().toStdString();
    TestUi::dismissAlerts();

    // ---- A agrees from his system messages ----
    switchAccount(kMakerPhone, kMakerPassword);
    if (HasFatalFailure())
        return;
    MySystemMessagesViewController* messages = systemMessages();
    ASSERT_NE(messages, nullptr);
    ASSERT_EQ(messages->pendingMessages().size(), 1);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(messages, "systemMessageRow0_0")));
    NavigationController* systemStack = stackOf(kSystemTab);
    FamilyAndFriendInfoViewController* asker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (asker = qobject_cast<FamilyAndFriendInfoViewController*>(topOf(systemStack))); }));
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(asker, "agreeButton")));
    ASSERT_TRUE(waitUntil([&] { return topOf(systemStack) == messages; })) << TestUi::alertMessage().toStdString();
    systemStack->popToRootViewController(false);
    TestUi::settle();

    // ---- The keeper's command makes A a circle manager ----
    QProcess keeper;
    keeper.start(QStringLiteral(QUENVAR_DEVSERVER_PROGRAM),
                 {QStringLiteral("--data"), serverData.path(), QStringLiteral("--make-manager"), kMakerPhone});
    ASSERT_TRUE(keeper.waitForFinished(10000));
    ASSERT_EQ(keeper.exitCode(), 0) << keeper.readAllStandardError().toStdString();
    const QString circleId = querySqliteFile(databasePath(), "SELECT club_id FROM admin_circles").value(0).value(0);
    ASSERT_FALSE(circleId.isEmpty());

    // ---- B opens A from his friend list: A's circle, as for any circle account ----
    switchAccount(kRunnerPhone, kRunnerPassword);
    if (HasFatalFailure())
        return;
    page = myPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(page, "tab1")));
    ASSERT_TRUE(waitUntil([&] { return page->tableView()->numberOfRows(0) == 1; }));
    TestUi::settle();
    auto* row = qobject_cast<MyListTableViewCell*>(page->tableView()->cellForRow({0, 0}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->userNameLabel()->text(), QStringLiteral("小圈主"));
    ASSERT_TRUE(TestUi::tap(row));
    CircleDetailsViewController* circle = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (circle = qobject_cast<CircleDetailsViewController*>(topOf(stackOf(kMyTab)))); }))
        << TestUi::alertMessage().toStdString();
    TestUi::settle();
    EXPECT_EQ(TestUi::alertMessage(), QString());
    EXPECT_EQ(TestUi::text(TestUi::findWidget(circle, "circleName")),
              QStringLiteral("小圈主的圈子(C") + circleId + QStringLiteral(")"));
    EXPECT_EQ(TestUi::findWidget(circle, "exitCircleButton"), nullptr) << "B is not in A's circle";
    TestUi::saveScreenshot(circle->window(), QStringLiteral("user_circle_road_manager_friend"));
}

TEST_F(UserCircleRoadTest, TheServersOwnCircleOpensItsMembersAndSettingsToAMember)
{
    // ---- A joins the server's 晨跑俱乐部 on its details and lands on its home ----
    CreatedCircleDetailsViewController* details = circleDetailsFromTheRanking(QStringLiteral("晨跑俱乐部"));
    ASSERT_NE(details, nullptr);
    ASSERT_EQ(TestUi::text(details->actionButton()), QStringLiteral("加入圈子"));
    ASSERT_TRUE(TestUi::tap(details->actionButton()));
    NavigationController* stack = stackOf(kCommunityTab);
    CreatedCircleHomeViewController* home = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (home = qobject_cast<CreatedCircleHomeViewController*>(topOf(stack))); }))
        << TestUi::alertMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] { return home->navigationItem()->rightBarButtonItem() != nullptr; }));
    TestUi::settle();

    // ---- 成员: he is listed ----
    SegmentedControl* segments = home->segmentControl();
    ASSERT_NE(segments, nullptr);
    Finger::tapAt(segments, segments->segmentRect(1).center());
    auto* members = qobject_cast<CreatedCircleHomeMemberViewController*>(home->member());
    ASSERT_NE(members, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !members->members().isEmpty() && !members->isBusy(); }))
        << TestUi::alertMessage().toStdString();
    TestUi::settle();
    EXPECT_EQ(TestUi::alertMessage(), QString());
    QWidget* firstRow = members->tableView()->cellForRow({0, 0});
    ASSERT_NE(firstRow, nullptr);
    EXPECT_EQ(TestUi::text(TestUi::findWidget(firstRow, "nameLabel")), QStringLiteral("小圈主"));
    TestUi::saveScreenshot(home->window(), QStringLiteral("user_circle_road_seeded_members"));

    // ---- ⚙: what he opened to it, and leaving ----
    ASSERT_TRUE(TestUi::tap(home->navigationItem()->rightBarButtonItem()->customView()));
    CreateMyCircleSettingController* settings = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (settings = qobject_cast<CreateMyCircleSettingController*>(topOf(stack))); }));
    ASSERT_TRUE(waitUntil([&] { return !settings->isBusy() && !settings->purviewSwitches().isEmpty(); }))
        << TestUi::alertMessage().toStdString();
    TestUi::settle();
    EXPECT_EQ(TestUi::alertMessage(), QString());
    ASSERT_NE(settings->actionButton(), nullptr);
    EXPECT_EQ(TestUi::text(settings->actionButton()), QStringLiteral("退出圈子"));
    TestUi::saveScreenshot(settings->window(), QStringLiteral("user_circle_road_seeded_settings"));
}

// A member leaves a circle from its settings and goes back before the server's late answer:
// the leaving still completes on his phone, and the circle goes from the phone's circle table,
// the community home's "我的圈子" and the my page's 圈子 tab.
TEST_F(UserCircleRoadTest, ACircleLeftFromItsSettingsLeavesEveryListWhenThePageWentBeforeTheAnswer)
{
    // ---- A joins the server's 晨跑俱乐部; his community home and my page show it ----
    CreatedCircleDetailsViewController* details = circleDetailsFromTheRanking(QStringLiteral("晨跑俱乐部"));
    ASSERT_NE(details, nullptr);
    const QString clubId = details->circle().clubId();
    ASSERT_TRUE(TestUi::tap(details->actionButton()));
    NavigationController* stack = stackOf(kCommunityTab);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<CreatedCircleHomeViewController*>(topOf(stack)); }))
        << TestUi::alertMessage().toStdString();
    stack->popToRootViewController(false);
    TestUi::settle();
    const auto stored = [&clubId] {
        for (const Circle& kept : DBCircle().getAllCircles())
            if (kept.clubId() == clubId)
                return true;
        return false;
    };
    ZazAzozuvMainViewController* hub = community();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(hub, "circleTile_0") != nullptr && stored(); }));
    MyViewController* page = myPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(page, "tab2")));
    ASSERT_TRUE(waitUntil([&] { return page->tableView()->numberOfRows(0) == 1; }));

    // The leaving's answer comes late from now on. The server restarts for it once the my page's
    // list is in, since a restart cuts what is under way, which the page would rightly report.
    ASSERT_TRUE(waitUntil([&] { return !page->isDownloading(); }));
    server->setReplyDelay(1500, {QStringLiteral("club_join_exit_save")});
    ASSERT_TRUE(server->restart()) << server->log().toStdString();

    // ---- Back on the community tab: the circle's home, its settings, 退出圈子 ----
    CreatedCircleHomeViewController* home = openOwnCircle();
    ASSERT_NE(home, nullptr);
    CreateMyCircleSettingController* settings = CircleRoadSteps::openFromTheHome(home);
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(TestUi::text(settings->actionButton()), QStringLiteral("退出圈子"));
    const qsizetype answered = server->log().count(QStringLiteral("club_join_exit_save"));
    // ---- He goes back at once, before the answer ----
    ASSERT_TRUE(CircleRoadSteps::actAndLeaveBeforeTheAnswer(settings));

    ASSERT_TRUE(waitUntil([&] { return server->log().count(QStringLiteral("club_join_exit_save")) > answered && !stored(); }))
        << "the leaving the server took left the circle on the phone: " << server->log().toStdString();
    EXPECT_TRUE(waitUntil([&] { return TestUi::findWidget(hub, "circleTile_0") == nullptr; }))
        << "\"我的圈子\" still shows the circle he left";
    EXPECT_TRUE(waitUntil([&] { return page->tableView()->numberOfRows(0) == 0; }))
        << "the my page's 圈子 tab still lists the circle he left";
    EXPECT_EQ(TestUi::alertMessage(), QString());
}

TEST_F(UserCircleRoadTest, TheMakersOwnRankingRowOffersNoLeaving)
{
    // ---- A creates a circle: he is its maker and first member ----
    CreateMyCircleViewController* create = openCreatePage();
    ASSERT_NE(create, nullptr);
    NavigationController* stack = stackOf(kCommunityTab);
    nameTheCircle(create);
    ASSERT_TRUE(TestUi::tap(create->createButton()));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<CreatedCircleHomeViewController*>(topOf(stack)) != nullptr; }))
        << TestUi::alertMessage().toStdString();
    stack->popToRootViewController(false);
    TestUi::settle();

    // ---- "+" → 人气总榜: his own row ----
    auto* adding = openFromCommunityTab<AddCircleListViewController>("addCircleTile");
    ASSERT_NE(adding, nullptr);
    OptionBar* options = adding->optionBar();
    PopularCircleRankingViewController* total = adding->totalList();
    ASSERT_NE(total, nullptr);
    // The page at rest, not sliding in: the finger lands on the option it aims at.
    ASSERT_TRUE(waitUntil([&] { return TestUi::isTappable(options) && adding->mapTo(adding->window(), QPoint()).x() == 0; }));
    Finger::tapAt(options, options->optionRect(1).center());
    ASSERT_TRUE(waitUntil([&] { return total->isVisible(); }));
    AddCirclePopularViewCell* row = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (auto* cell : total->findChildren<AddCirclePopularViewCell*>())
            if (cell->isVisible() && TestUi::text(cell->circleNameLabel()).startsWith(kCircleName))
                row = cell;
        return row != nullptr && !total->isBusy();
    }));
    TestUi::settle();
    EXPECT_EQ(TestUi::text(row->joinButton()), QStringLiteral("已加入"));
    TestUi::saveScreenshot(total->window(), QStringLiteral("user_circle_road_makers_row"));
    const QString sentBefore = server->log();
    ASSERT_TRUE(TestUi::tap(row->joinButton()));
    EXPECT_EQ(TestUi::alertMessage(), QStringLiteral("圈主不能退出自己的圈子，可在圈子设置中删除圈子！"));
    TestUi::dismissAlerts();
    TestUi::settle();
    EXPECT_EQ(server->log().count(QStringLiteral("club_join_exit_save")), sentBefore.count(QStringLiteral("club_join_exit_save")));
    const QString clubId = querySqliteFile(databasePath(), "SELECT club_id FROM admin_circles").value(0).value(0);
    EXPECT_EQ(querySqliteFile(databasePath(),
                              ("SELECT COUNT(*) FROM community_club_members WHERE club_id = " + clubId).toUtf8().constData()),
              (QList<QStringList>{{"1"}}));
}
