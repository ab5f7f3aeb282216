#include "system/IndividuationViewController.h"
#include "system/QQHealthEntry.h"
#include "system/SystemListTableViewCell.h"
#include "ui/Destinations.h"
#include "system/SystemViewController.h"

#include "account/ChoiceViewController.h"
#include "account/rules/ChatAccountCredentials.h"
#include "app/AppDelegate.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/FittingLabel.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Switch.h"
#include "platform/kit/ViewAnimation.h"
#include "platform/kit/Window.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/LocalNotificationCenter.h"
#include "platform/sdk/PushClient.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/DownloadTestHelpers.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

using DownloadTestHelpers::waitUntil;

class SystemTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuenvarDB().createDataBase();
        AppDelegate::sharedAppDelegate()->setNavigationTheme();
    }
    void TearDown() override
    {
        Reachability::shared()->setForced(std::nullopt);
        Destinations::chat.install(nullptr);
        ScreenProfile::setHeight(568);
    }

    void open()
    {
        system = new SystemViewController;
        stack = new QuenvarBaseUINavigationController(system);
        window.setRootViewController(stack);
        window.show();
        TestUi::settle();
    }
    SystemListTableViewCell* cell(int section, int row)
    {
        system->tableView()->scrollToRow({section, row}, TableView::ScrollPosition::Middle);
        TestUi::settle();
        return qobject_cast<SystemListTableViewCell*>(system->tableView()->cellForRow({section, row}));
    }
    void tapRow(int section, int row)
    {
        TestUi::tap(cell(section, row));
        TestUi::settle();
    }
    ViewController* top() const { return stack->topViewController(); }
    void tapLogout()
    {
        TableView* table = system->tableView();
        table->setContentOffset(QPointF(0, table->contentSize().height() - table->height()));
        TestUi::settle();
        TestUi::tap(system->logoutButton());
        TestUi::settle();
    }
    void signInChat(const QString& name)
    {
        ChatClient* chat = ChatClient::sharedClient();
        ASSERT_FALSE(chat->service().registerAccount(name, "pw"));
        bool done = false;
        chat->asyncLoginWithUsername(name, "pw", [&](const QVariantMap&, const std::optional<ChatError>&) { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }
    void adminSends(int count)
    {
        for (int i = 0; i < count; ++i) {
            ChatMessage m;
            m.from = "admin";
            m.to = ChatClient::sharedClient()->loginUsername();
            m.conversationChatter = "admin";
            m.messageBodies.append(ChatMessageBody::textBody("您好"));
            ChatClient::sharedClient()->receiveMessage(m);
        }
        TestUi::settle();
    }

    Window window;
    QPointer<SystemViewController> system;
    QPointer<QuenvarBaseUINavigationController> stack;
};

TEST_F(SystemTabTest, TheMenuListsTwelveRowsInFiveSections)
{
    open();
    const QList<QStringList> titles = {
        {"主题色", "测量声音", "HealthKit 设置", "同步至QQ健康"},
        {"反馈", "我的设备"},
        {"Telvi助手", "关于"},
        {"称重提醒", "设备密码"},
        {"APP启动首页", "接收推送消息"},
    };
    ASSERT_EQ(system->tableView()->numberOfSections(), 5);
    for (int section = 0; section < titles.size(); ++section) {
        ASSERT_EQ(system->tableView()->numberOfRows(section), titles.at(section).size());
        for (int row = 0; row < titles.at(section).size(); ++row) {
            SystemListTableViewCell* c = cell(section, row);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(TestUi::text(c->titleLabel()), titles.at(section).at(row));
            const bool pushRow = section == 4 && row == 1;
            EXPECT_EQ(c->reveivePushSwitch()->isVisible(), pushRow) << titles.at(section).at(row).toStdString();
            EXPECT_EQ(c->arrow()->isVisible(), !pushRow);
        }
    }
    EXPECT_EQ(system->title(), "系统");
    system->tableView()->scrollToRow({0, 0}, TableView::ScrollPosition::Top);
    TestUi::saveScreenshot(&window, "system_tab_568");
}

TEST_F(SystemTabTest, OnTheSmallScreenTheTableIsShorter)
{
    ScreenProfile::setHeight(480);
    window.resize(320, 480);
    open();
    EXPECT_EQ(window.height(), 480);
    EXPECT_EQ(system->tableView()->geometry(), QRect(0, 0, 320, 386)) << "from the page's top to the same bottom";
    TestUi::saveScreenshot(&window, "system_tab_480");
}

TEST_F(SystemTabTest, EachRowOpensItsScreen)
{
    struct Case {
        int section;
        int row;
        const char* screen;
    };
    const Case cases[] = {
        {0, 0, "individuationViewController"}, {0, 1, "voiceViewController"},
        {0, 2, "healthKitExplainViewController"}, {1, 1, "MyDeviceViewController"},
        {2, 0, "guideViewController"},         {2, 1, "aboutViewController"},
        {3, 0, "remindViewController"},        {3, 1, "LockViewController"},
        {4, 0, "setAppStartViewController"},
    };
    open();
    for (const Case& c : cases) {
        tapRow(c.section, c.row);
        ViewController* screen = top();
        ASSERT_NE(screen, system.data()) << c.screen;
        EXPECT_TRUE(screen->objectName() == c.screen || screen->metaObject()->className() == QString(c.screen))
            << c.screen << " got " << screen->objectName().toStdString();
        stack->popViewController(false);
        TestUi::settle();
    }
    Reachability::shared()->setForced(true);
    tapRow(1, 0);
    EXPECT_EQ(top()->objectName(), "feedBackViewController");
}

TEST_F(SystemTabTest, EveryTapOpensAFreshScreen)
{
    open();
    tapRow(0, 0);
    QPointer<ViewController> first = top();
    ASSERT_TRUE(qobject_cast<IndividuationViewController*>(first));
    stack->popViewController(false);
    TestUi::settle();
    EXPECT_FALSE(first) << "a popped screen goes";
    tapRow(0, 0);
    EXPECT_TRUE(qobject_cast<IndividuationViewController*>(top()));

    stack->popViewController(false);
    TestUi::settle();
    const int depth = stack->viewControllers().size();
    tapRow(4, 1);
    EXPECT_EQ(stack->viewControllers().size(), depth) << "the push row opens nothing";
}

TEST_F(SystemTabTest, TheFeedbackRowNeedsTheNetworkAndOpensTheChatWhenSignedIn)
{
    QString chatter, chatTitle, isAdmin;
    Destinations::chat.install([&](const QString& c, const QString& t, const QString& a) {
        chatter = c;
        chatTitle = t;
        isAdmin = a;
        return new ViewController;
    });
    open();

    // Offline: the alert, nothing pushed, also when the chat is signed in.
    signInChat("im_alice");
    Reachability::shared()->setForced(false);
    tapRow(1, 0);
    ASSERT_NE(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(TestUi::shownAlert()->message(), "网络君，快回家吃饭啦！\n打开网络才能反馈哦！");
    TestUi::answerAlert(0);
    EXPECT_EQ(top(), system.data());

    Reachability::shared()->setForced(true);
    tapRow(1, 0);
    EXPECT_EQ(chatter, "admin");
    EXPECT_EQ(chatTitle, "Telvoria");
    EXPECT_EQ(isAdmin, "1");
}

TEST_F(SystemTabTest, NotSignedInTheFeedbackPageOpensAndTheStoredChatAccountSignsIn)
{
    ChatClient* chat = ChatClient::sharedClient();
    ASSERT_FALSE(chat->service().registerAccount("im_bob", "secret"));
    open();
    tapRow(1, 0);
    EXPECT_EQ(top()->objectName(), "feedBackViewController") << "no stored account: the page opens all the same";
    TestUi::answerAlert(0);  // the page's greeting
    TestUi::settle();
    EXPECT_FALSE(chat->isLoggedIn());

    stack->popViewController(false);
    TestUi::settle();
    ChatAccountCredentials::save("im_bob", "secret");
    tapRow(1, 0);
    EXPECT_EQ(top()->objectName(), "feedBackViewController") << "the page does not wait for the sign-in";
    EXPECT_TRUE(waitUntil([&] { return chat->isLoggedIn(); }));
    EXPECT_EQ(chat->loginUsername(), "im_bob");
}

TEST_F(SystemTabTest, ThePushSwitchStoresAndSetsTheAlias)
{
    QuenvarUserDefault::SaveCurrentUserInfo(QVariantMap{{"serverID", "8801"}, {"usertype", "0"}});
    open();
    Switch* pushSwitch = cell(4, 1)->reveivePushSwitch();
    EXPECT_FALSE(pushSwitch->isOn()) << "unset reads as off";

    TestUi::tap(pushSwitch);
    TestUi::settle();
    EXPECT_TRUE(UserDefaults::standard().boolForKey("DoReceivePush"));
    EXPECT_EQ(PushClient::alias(), "8801");
    EXPECT_EQ(PushClient::registeredTypes(), 7);

    TestUi::tap(pushSwitch);
    TestUi::settle();
    EXPECT_FALSE(UserDefaults::standard().boolForKey("DoReceivePush"));
    EXPECT_TRUE(PushClient::alias().isNull()) << "off sends no alias at all";

    // Tapping the row's text changes nothing.
    const int requests = PushClient::aliasRequests();
    TestUi::tap(cell(4, 1)->titleLabel());
    TestUi::settle();
    EXPECT_EQ(PushClient::aliasRequests(), requests);
    EXPECT_FALSE(UserDefaults::standard().boolForKey("DoReceivePush"));

    // A reloaded table shows the stored state.
    UserDefaults::standard().setBool(true, "DoReceivePush");
    system->tableView()->reloadData();
    TestUi::settle();
    EXPECT_TRUE(cell(4, 1)->reveivePushSwitch()->isOn());
}

TEST_F(SystemTabTest, SigningOutWipesAndMakesANewSignInScreenTheRoot)
{
    UserDefaults::standard().setObject("firstRemindIsOn", "x");
    UserDefaults::standard().setObject("violet.png", "globalThemeColor");
    LocalNotification reminder;
    reminder.alertBody = "该称重了";
    LocalNotificationCenter::scheduleLocalNotification(reminder);
    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"serverID", "8801"}});
    open();

    tapLogout();
    ASSERT_NE(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(TestUi::shownAlert()->message(), "您确定要注销吗?");
    EXPECT_EQ(TestUi::shownAlert()->buttonTitles(), (QStringList{"取消", "确定"}));
    TestUi::answerAlert(0);
    TestUi::settle();
    EXPECT_EQ(LocalNotificationCenter::scheduledLocalNotifications().size(), 1) << "cancel touches nothing";
    EXPECT_EQ(PushClient::aliasRequests(), 0);
    EXPECT_EQ(window.rootViewController(), stack.data());

    tapLogout();
    TestUi::answerAlert(1);
    TestUi::settle();
    EXPECT_TRUE(LocalNotificationCenter::scheduledLocalNotifications().isEmpty());
    EXPECT_FALSE(PushClient::alias().isNull());
    EXPECT_TRUE(PushClient::alias().isEmpty()) << "the sign-out sends the empty alias";
    EXPECT_FALSE(UserDefaults::standard().contains("firstRemindIsOn"));
    EXPECT_EQ(UserDefaults::standard().stringForKey("globalThemeColor"), "violet.png") << "the theme is kept";
    EXPECT_TRUE(QuenvarUserDefault::GetCurrentUser().isEmpty());
    EXPECT_FALSE(stack) << "the tab's stack went with the old root";
    auto* root = qobject_cast<NavigationController*>(window.rootViewController());
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(qobject_cast<ChoiceViewController*>(root->topViewController()));
}

TEST_F(SystemTabTest, TheFeedbackBadgeCountsTheFirstAdminConversation)
{
    signInChat("im_alice");
    open();
    QWidget* badge = system->feedbackBadge();
    ASSERT_NE(badge, nullptr) << "made when the feedback row is drawn";
    EXPECT_FALSE(badge->isVisible()) << "no unread message: hidden";

    adminSends(1);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(system->feedbackBadgeLabel()->text(), "1");
    EXPECT_EQ(ViewAnimation::alpha(badge), 1.0);

    adminSends(99);
    EXPECT_EQ(system->feedbackBadgeLabel()->text(), "100");
    EXPECT_EQ(badge->size(), QSize(20, 20)) << "squeezed into the circle";
    EXPECT_LE(QFontMetricsF(system->feedbackBadgeLabel()->displayedFont()).horizontalAdvance("100"), 20.0);
    EXPECT_EQ(system->unreadMessageCountByConversation(), 100);
    TestUi::saveScreenshot(&window, "system_tab_badges_568");
}

TEST_F(SystemTabTest, TheFeedbackBadgeStaysWithItsRowWhenCellsAreReused)
{
    signInChat("im_alice");
    adminSends(3);
    window.resize(320, 480);
    ScreenProfile::setHeight(480);
    open();
    QWidget* badge = system->feedbackBadge();
    ASSERT_NE(badge, nullptr);
    // Scroll the feedback row away and back: the badge follows the row, not the cell.
    system->tableView()->scrollToRow({4, 1}, TableView::ScrollPosition::Bottom);
    TestUi::settle();
    for (TableViewCell* visible : system->tableView()->visibleCells())
        EXPECT_FALSE(badge->isVisible() && badge->parentWidget() == visible->contentView()
                     && system->tableView()->indexPathForCell(visible) != SystemViewController::feedbackRow());
    system->tableView()->scrollToRow({0, 0}, TableView::ScrollPosition::Top);
    TestUi::settle();
    SystemListTableViewCell* feedback = cell(1, 0);
    EXPECT_EQ(badge->parentWidget(), feedback->contentView());
    EXPECT_TRUE(badge->isVisible());
}

TEST_F(SystemTabTest, TheMessageButtonShowsPendingRequestsOrADot)
{
    open();
    struct Case {
        QVariantMap counts;
        bool shown;
        QString text;
        QRect frame;
    };
    const Case cases[] = {
        {{{"data_num_undo", "2"}, {"data_num_notice", "3"}}, true, "2", QRect(30, 8, 12, 12)},
        {{{"data_num_undo", "0"}, {"data_num_notice", "3"}}, true, "", QRect(29, 12, 8, 8)},
        {{{"data_num_undo", 0}, {"data_num_notice", 0}}, false, "", QRect()},
        {{}, false, "", QRect()},
        {{{"data_num_undo", 14}}, true, "14", QRect(30, 8, 12, 12)},
    };
    for (const Case& c : cases) {
        system->showRedPointWithSystemList(c.counts);
        QWidget* badge = system->messageBadge();
        EXPECT_EQ(badge->isVisibleTo(system->messageButton()), c.shown);
        EXPECT_EQ(system->messageBadgeLabel()->text(), c.text);
        if (c.shown)
            EXPECT_EQ(badge->geometry(), c.frame);
    }
    system->showRedPointWithSystemList({{"data_num_notice", 1}});
    TestUi::tap(system->messageButton());
    TestUi::settle();
    EXPECT_EQ(top()->title(), "系统消息");
}

// The container's first poll answers before the user ever opened the tab.
TEST_F(SystemTabTest, CountsThatArriveBeforeTheTabIsOpenedShowOnceItIs)
{
    system = new SystemViewController;
    system->showRedPointWithSystemList({{"data_num_undo", "3"}});
    EXPECT_EQ(system->messageBadgeLabel(), nullptr);
    stack = new QuenvarBaseUINavigationController(system);
    window.setRootViewController(stack);
    window.show();
    TestUi::settle();
    ASSERT_NE(system->messageBadgeLabel(), nullptr);
    EXPECT_TRUE(system->messageBadge()->isVisibleTo(system->messageButton()));
    EXPECT_EQ(system->messageBadgeLabel()->text(), "3");
}

} // namespace
