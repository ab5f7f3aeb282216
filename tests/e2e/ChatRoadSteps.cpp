#include "ChatRoadSteps.h"
#include "RegistrationFormFilling.h"
#include "SignInFormFilling.h"

#include "account/RegisterViewController.h"
#include "account/VerificationCodeFlow.h"
#include "app/AppScreens.h"
#include "chat/ChatToolBar.h"
#include "chat/ChatViewController.h"
#include "chat/MyPersonalMessagesViewController.h"
#include "community/admin/CircleManagerSideMenu.h"
#include "chat/MySystemMessagesViewController.h"
#include "community/admin/CircleTheMainViewController.h"
#include "community/admin/ManagerCategoryPersonViewController.h"
#include "community/admin/ManagerCategoryViewController.h"
#include "community/rules/GonePosts.h"
#include "people/FamilyAndFriendInfoViewController.h"
#include "people/MyListTableViewCell.h"
#include "people/MyViewController.h"
#include "platform/foundation/AppHome.h"
#include "platform/kit/BackdropView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TextField.h"
#include "platform/kit/Window.h"
#include "platform/sdk/ChatClient.h"
#include "store/QuenvarDB.h"
#include "system/SystemViewController.h"
#include "ui/Destinations.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/SignInScreenRoute.h"

#include "support/Finger.h"
#include "support/TestEnvironment.h"
#include "support/Ui.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace ChatRoadSteps {

bool waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    return QTest::qWaitFor(condition, milliseconds);
}

void prepareTheApp()
{
    AppScreens::install();
    VerificationCodeFlow::setTimings({0, 3600 * 1000, 15000});
    Destinations::bindDevicePage.install([](int) {
        auto* bind = new QuenvarBaseViewController;
        bind->setObjectName(QStringLiteral("BindDeviceViewController"));
        return bind;
    });
}

void undoTheAppPreparation()
{
    VerificationCodeFlow::setTimings({});
    AppScreens::install();
    // The phones' homes go with the test's fixture, before the test's own home: what the app
    // still owes the phone it ran last is written there first.
    TestEnvironment::returnToTheTestsHome();
}

void startThePhone(std::unique_ptr<Window>& window, const QString& home)
{
    TestUi::dismissAlerts();
    window.reset();
    TestUi::settle();
    AppHome::setPath(home);
    QuenvarDB().createDataBase();
    // Posts another phone's app heard are gone are none of this one's business.
    delete GonePosts::installed();
    GonePosts::install(new GonePosts(QCoreApplication::instance()));
    window = std::make_unique<Window>();
    ChatClient::sharedClient()->applicationDidFinishLaunchingWithOptions({});
    TestUi::settle();
}

NavigationController* showRoot(Window* window, ViewController* root)
{
    auto* navigation = new QuenvarBaseUINavigationController(root);
    window->setRootViewController(navigation);
    window->show();
    TestUi::settle();
    return navigation;
}

bool registerInTheApp(Window* window, const QString& phone, const QString& password, const QString& name)
{
    auto* page = new RegisterViewController;
    NavigationController* navigation = showRoot(window, new QuenvarBaseViewController);
    navigation->pushViewController(page, false);
    TestUi::settle();
    fillAndConfirmRegistration(page, phone, password, name);
    if (::testing::Test::HasFatalFailure())
        return false;
    const bool registered =
        waitUntil([&] { return navigation->topViewController()->objectName() == "BindDeviceViewController"; });
    EXPECT_TRUE(registered) << TestUi::alertMessage().toStdString();
    return registered;
}

void askForAFriend(MyViewController* page, const QString& phone)
{
    TestUi::tap(TestUi::find(page->window(), "addButton"));
    TestUi::tap(TestUi::find(page->addMenu(), "addMenuItem2"));
    TestUi::settle();
    ASSERT_NE(page->addPanel(), nullptr);
    QTest::qWait(BackdropView::liftDuration + 50);
    TestUi::type(page->addTextField(), phone);
    TestUi::tap(TestUi::find(page->addPanel(), "confirmAddButton"));
    ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == "您的申请已提交，请耐心等待！"; }))
        << TestUi::alertMessage().toStdString();
    TestUi::dismissAlerts();
}

void agreeToTheFirstRequest(Window* window, const std::function<void(FamilyAndFriendInfoViewController*)>& onTheSendersPage)
{
    NavigationController* stack = showRoot(window, new SystemViewController);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(window, "messageButton")));
    MySystemMessagesViewController* messages = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (messages = qobject_cast<MySystemMessagesViewController*>(stack->topViewController())); }));
    ASSERT_TRUE(waitUntil([&] { return messages->pendingMessages().size() == 1 && !messages->isBusy(); }));
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(messages, "systemMessageRow0_0")));
    FamilyAndFriendInfoViewController* sender = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sender = qobject_cast<FamilyAndFriendInfoViewController*>(stack->topViewController())); }))
        << TestUi::alertMessage().toStdString();
    TestUi::settle();
    if (onTheSendersPage)
        onTheSendersPage(sender);
    ASSERT_TRUE(TestUi::tap(TestUi::find(sender, "agreeButton")));
    ASSERT_TRUE(waitUntil([&] { return stack->topViewController() == messages; })) << TestUi::alertMessage().toStdString();
}

void signOutAndInAgain(Window* window, const QString& phone, const QString& password)
{
    auto* shown = new QuenvarBaseViewController;
    showRoot(window, shown);
    SignInScreenRoute::signOutByUser(shown);
    ASSERT_TRUE(waitUntil([] { return TestUi::findWidget(nullptr, "loginBtn") != nullptr; }));
    TestUi::settle();
    ASSERT_TRUE(waitUntil([] { return !ChatClient::sharedClient()->isLoggedIn(); })) << "the chat account signs out too";
    signInOnTheScreen(phone, password);
}

QString makeManager(const QString& dataFolder, const QString& phone)
{
    QProcess keeper;
    keeper.start(QStringLiteral(QUENVAR_DEVSERVER_PROGRAM),
                 {QStringLiteral("--data"), dataFolder, QStringLiteral("--make-manager"), phone});
    EXPECT_TRUE(keeper.waitForFinished(10000));
    EXPECT_EQ(keeper.exitCode(), 0) << keeper.readAllStandardError().toStdString();
    const QRegularExpressionMatch made =
        QRegularExpression(QStringLiteral("manages circle (\\d+)")).match(QString::fromUtf8(keeper.readAllStandardOutput()));
    EXPECT_TRUE(made.hasMatch());
    return made.captured(1);
}

QStringList messageLines(ChatViewController* chat)
{
    QStringList lines;
    for (const ChatRow& row : chat->dataSource()) {
        if (row.isTime)
            continue;
        const QString content = row.kind() == ChatMessageBody::Kind::Image ? QStringLiteral("[图片]") : row.textContent();
        lines << (row.isSender ? QStringLiteral("> ") : QStringLiteral("< ")) + content;
    }
    return lines;
}

void settleRows(ChatViewController* chat)
{
    for (int i = 0; i < 3 && chat; ++i) {
        chat->waitForRowWork();
        TestUi::settle();
    }
}

void typeAndSend(ChatViewController* chat, const QString& text)
{
    TextField* input = chat->chatToolBar()->inputField();
    TestUi::tap(input);
    TestUi::type(input, text);
    QTest::keyClick(input, Qt::Key_Return);
    settleRows(chat);
}

bool waitForLines(ChatViewController* chat, const QStringList& lines)
{
    return waitUntil([&] {
        settleRows(chat);
        return messageLines(chat) == lines;
    });
}

bool waitForTheNewestInSight(ChatViewController* chat)
{
    TableView* table = chat->tableView();
    return waitUntil([&] {
        settleRows(chat);
        const int end = std::max(0, table->contentSize().height() - table->height());
        return qAbs(table->contentOffset().y() - end) < 1;
    });
}

int unreadFrom(const QString& chatAccount)
{
    for (const ChatConversation& conversation : ChatClient::sharedClient()->conversations())
        if (conversation.chatter == chatAccount && !conversation.isGroup)
            return conversation.unreadMessagesCount;
    return 0;
}

MyListTableViewCell* rowNamed(MyViewController* page, const QString& name)
{
    TableView* table = page->tableView();
    for (int row = 0; row < table->numberOfRows(0); ++row) {
        auto* cell = qobject_cast<MyListTableViewCell*>(table->cellForRow({0, row}));
        if (cell && cell->userNameLabel()->text() == name)
            return cell;
    }
    return nullptr;
}

int badgeOf(MyViewController* page, const QString& name)
{
    MyListTableViewCell* row = rowNamed(page, name);
    if (!row)
        return -1;
    return row->messageView()->isVisible() ? row->messageLabel()->text().toInt() : 0;
}

ManagerCategoryPersonViewController* openAllMembers(CircleTheMainViewController* home)
{
    NavigationController* stack = home->navigationController();
    EXPECT_TRUE(waitUntil([&] { return home->circle().has_value() && !home->isBusy(); }));
    EXPECT_TRUE(TestUi::tap(TestUi::findWidget(home, "membersButton")));
    ManagerCategoryViewController* members = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (members = qobject_cast<ManagerCategoryViewController*>(stack->topViewController())); }));
    if (!members)
        return nullptr;
    auto* person = qobject_cast<ManagerCategoryPersonViewController*>(members->childAt(0));
    EXPECT_TRUE(waitUntil([&] { return person && TestUi::findWidget(person, "groupToggle_0") != nullptr; }));
    EXPECT_TRUE(TestUi::tap(TestUi::findWidget(person, "groupToggle_0")));  // 全部会员
    EXPECT_TRUE(waitUntil([&] { return TestUi::findWidget(person, "member_0_0") != nullptr; }));
    return person;
}

ChatViewController* openMemberChat(CircleTheMainViewController* home)
{
    ManagerCategoryPersonViewController* person = openAllMembers(home);
    if (!person)
        return nullptr;
    EXPECT_TRUE(TestUi::tap(TestUi::find(TestUi::findWidget(person, "member_0_0"), "talkButton")));
    NavigationController* stack = home->navigationController();
    ChatViewController* opened = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (opened = qobject_cast<ChatViewController*>(stack->topViewController())); }));
    return opened;
}

MyPersonalMessagesViewController* openPersonalMessages(CircleTheMainViewController* home)
{
    NavigationController* stack = home->navigationController();
    stack->popToRootViewController(false);
    TestUi::settle();
    EXPECT_TRUE(TestUi::tap(TestUi::findWidget(nullptr, "managerMenuButton")));
    EXPECT_TRUE(waitUntil([&] { return home->sideMenu() && home->sideMenu()->table()->x() == 120; }));
    Finger::tapAt(home, QPoint(200, 70));
    MyPersonalMessagesViewController* personal = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (personal = qobject_cast<MyPersonalMessagesViewController*>(stack->topViewController())); }));
    if (!personal)
        return nullptr;
    EXPECT_TRUE(waitUntil([&] { return !personal->dataArray().isEmpty() && !personal->isRequesting(); }))
        << TestUi::alertMessage().toStdString();
    TestUi::settle();
    return personal;
}

} // namespace ChatRoadSteps
