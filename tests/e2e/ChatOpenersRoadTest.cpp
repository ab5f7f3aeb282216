// Two people chat from their sign-up, each on a phone of his own, against the dev server program
// and one chat-service folder: this test's process is A's phone, and every start of B's phone is
// a process of its own (this program again, taking one step of B's: the peer at the end of this
// file). As friends they write to each other from each other's pages; once the keeper made A a
// manager and B joined his circle, A writes from his member list and his private messages, B
// from the circle's details that his row for A now opens. Each message is read where its badge
// shows, and reading clears the badge, across the restarts of both phones. A sign-in as A on B's
// phone signs A's phone out at once, both chats live and neither on a chat page.
#include "ChatRoadSteps.h"
#include "DevServerProcess.h"

#include "SignInFormFilling.h"

#include "account/CodeRowDriver.h"

#include "account/ChoiceViewController.h"
#include "account/ForgetPasswordViewController.h"
#include "account/rules/ChatAccountCredentials.h"
#include "api/ReplyEnvelope.h"
#include "api/QuenvarClientForZazAzozuv.h"
#include "chat/ChatToolBar.h"
#include "chat/ChatViewController.h"
#include "chat/MyPersonalMessagesViewController.h"
#include "community/admin/CircleTheMainViewController.h"
#include "community/circles/CircleDetailsViewController.h"
#include "people/MyViewController.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Json.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/SoftKeyboard.h"
#include "platform/kit/TextField.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TableView.h"
#include "platform/kit/Transition.h"
#include "platform/kit/Window.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/ChatClientService.h"
#include "store/DBUser.h"
#include "system/SystemViewController.h"
#include "ui/Destinations.h"
#include "store/QuenvarDB.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"
#include "support/Ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using ChatRoadSteps::badgeOf;
using ChatRoadSteps::messageLines;
using ChatRoadSteps::prepareTheApp;
using ChatRoadSteps::registerInTheApp;
using ChatRoadSteps::showRoot;
using ChatRoadSteps::settleRows;
using ChatRoadSteps::typeAndSend;
using ChatRoadSteps::waitForLines;
using ChatRoadSteps::waitUntil;

namespace {

const QString kPhoneOfA = QStringLiteral("13900139021");
const QString kPhoneOfB = QStringLiteral("13900139022");
const QString kPasswordOfBoth = QStringLiteral("pass-5678");

// The my page, signed in to chat, on its friends' list.
MyViewController* showFriends(Window* window)
{
    auto* page = new MyViewController;
    showRoot(window, page);
    EXPECT_TRUE(waitUntil([] { return ChatClient::sharedClient()->isLoggedIn(); })) << "the my page signs in to chat";
    // The relation list it asks for on showing: its rows are the server's once it is in.
    EXPECT_TRUE(waitUntil([&] { return !page->isDownloading(); }));
    TestUi::tap(TestUi::find(page, "tab1"));
    return page;
}

// The friend row named `name` opens his page (a manager's: his circle's details), whose chat
// button opens the conversation; null when a step failed.
ChatViewController* openChatFromTheRow(MyViewController* page, const QString& name, const char* chatButton)
{
    NavigationController* stack = page->navigationController();
    EXPECT_TRUE(waitUntil([&] { return !page->isDownloading(); }));
    EXPECT_TRUE(TestUi::tap(ChatRoadSteps::rowNamed(page, name)));
    QWidget* button = nullptr;
    EXPECT_TRUE(waitUntil([&] {
        return stack->topViewController() != page
               && (button = TestUi::findWidget(page->window(), QString::fromLatin1(chatButton))) && button->isVisible();
    })) << "on top: " << stack->topViewController()->metaObject()->className() << " " << TestUi::alertMessage().toStdString();
    if (!button || !TestUi::tap(button))
        return nullptr;
    ChatViewController* chat = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (chat = qobject_cast<ChatViewController*>(stack->topViewController())); }));
    return chat;
}

bool allDelivered()
{
    const std::shared_ptr<ChatMessageStore> store = ChatClient::sharedClient()->messageStore();
    return store && store->messagesBeingDelivered().isEmpty();
}

// ---- B's phone: one start of the app in a process of its own -------------------------------

// One start of B's phone, taking one step; `arguments` go to the step.
class PeerPhone
{
public:
    PeerPhone(const QString& home, const QString& talk, const DevServerProcess& server, const QString& chatService)
        : m_home(home), m_talk(talk), m_api(server.apiBase()), m_upload(server.uploadUrl()), m_chatService(chatService)
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~PeerPhone() { m_process.kill(); m_process.waitForFinished(10000); }

    void start(const QString& step, const QVariantMap& arguments)
    {
        QFile::remove(readyPath(m_talk));
        QFile::remove(resultPath(m_talk));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUENVAR_PEER_HOME"), m_home);
        environment.insert(QStringLiteral("QUENVAR_PEER_TALK"), m_talk);
        environment.insert(QStringLiteral("QUENVAR_PEER_API"), m_api);
        environment.insert(QStringLiteral("QUENVAR_PEER_UPLOAD"), m_upload);
        environment.insert(QStringLiteral("QUENVAR_PEER_CHAT_SERVICE"), m_chatService);
        environment.insert(QStringLiteral("QUENVAR_PEER_STEP"), step);
        environment.insert(QStringLiteral("QUENVAR_PEER_ARGUMENTS"), QString::fromUtf8(Json::serialize(arguments)));
        m_process.setProcessEnvironment(environment);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_also_run_disabled_tests"),
                         QStringLiteral("--gtest_filter=ChatPeerPhone.DISABLED_TakesOneStep")});
        m_output.clear();
    }
    bool isReady() { return QFile::exists(readyPath(m_talk)); }
    // Waits for the step's end (A's phone runs on meanwhile); false with its output added to the
    // failure when it failed.
    bool finish()
    {
        const bool ended = waitUntil([&] { return m_process.state() == QProcess::NotRunning; }, 120000);
        m_output += m_process.readAll();
        const bool passed = ended && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
        EXPECT_TRUE(passed) << "B's phone: " << m_output.toStdString();
        return passed;
    }
    bool take(const QString& step, const QVariantMap& arguments = {})
    {
        start(step, arguments);
        return finish();
    }
    QVariantMap result() const
    {
        QFile file(resultPath(m_talk));
        return file.open(QIODevice::ReadOnly) ? Json::parse(file.readAll()).toMap() : QVariantMap();
    }

    static QString readyPath(const QString& talk) { return QDir(talk).filePath(QStringLiteral("ready")); }
    static QString resultPath(const QString& talk) { return QDir(talk).filePath(QStringLiteral("result.json")); }

private:
    QString m_home;
    QString m_talk;
    QString m_api;
    QString m_upload;
    QString m_chatService;
    QProcess m_process;
    QByteArray m_output;
};

class ChatOpenersRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid() && phoneA.isValid() && phoneB.isValid() && talk.isValid() && chatService.isValid());
        server = std::make_unique<DevServerProcess>(data.path());
        server->setOptions({QStringLiteral("--chat-service"), chatService.path()});
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        AppSettings::set(QStringLiteral("chat-service"), chatService.path());
        prepareTheApp();
        peer = std::make_unique<PeerPhone>(phoneB.path(), talk.path(), *server, chatService.path());
    }
    void TearDown() override
    {
        peer.reset();
        TestUi::dismissAlerts();
        window.reset();
        TestUi::settle();
        AppSettings::set(QStringLiteral("chat-service"), QString());
        ChatRoadSteps::undoTheAppPreparation();
    }

    void startPhoneA() { ChatRoadSteps::startThePhone(window, phoneA.path()); }

    // B's phone takes the step to the end.
    void onPhoneB(const QString& step, const QVariantMap& arguments = {}) { ASSERT_TRUE(peer->take(step, arguments)); }

    void savePicture(const QString& name) { TestUi::saveScreenshot(window.get(), name); }

    QTemporaryDir data;
    QTemporaryDir phoneA;
    QTemporaryDir phoneB;
    QTemporaryDir talk;
    QTemporaryDir chatService;
    std::unique_ptr<DevServerProcess> server;
    std::unique_ptr<PeerPhone> peer;
    std::unique_ptr<Window> window;
};

} // namespace

TEST_F(ChatOpenersRoadTest, FriendsAndThenAManagerAndHisMemberReadAndAnswerWhereTheBadgesShow)
{
    ChatClient* chat = ChatClient::sharedClient();

    // ---- Both register in their apps; A asks for B, who agrees from his system messages ----
    onPhoneB("register", {{"phone", kPhoneOfB}, {"name", "xiaobei"}});
    const QString chatB = peer->result().value("chat").toString();
    ASSERT_FALSE(chatB.isEmpty());
    startPhoneA();
    ASSERT_TRUE(registerInTheApp(window.get(), kPhoneOfA, kPasswordOfBoth, "xiaoan"));
    MyViewController* myPage = showFriends(window.get());
    const QString chatA = ChatAccountCredentials::username();
    ASSERT_EQ(chat->loginUsername(), chatA);
    ASSERT_NO_FATAL_FAILURE(ChatRoadSteps::askForAFriend(myPage, kPhoneOfB));
    onPhoneB("agree");

    // ---- Friends: A writes from B's page, which his friend row opens ----
    myPage = showFriends(window.get());
    ASSERT_TRUE(waitUntil([&] { return badgeOf(myPage, "xiaobei") == 0; })) << server->log().toStdString();
    ChatViewController* aChat = openChatFromTheRow(myPage, "xiaobei", "chatButton");
    ASSERT_NE(aChat, nullptr);
    EXPECT_EQ(aChat->chatter(), chatB);
    EXPECT_EQ(aChat->title(), "xiaobei");
    typeAndSend(aChat, "周末一起跑步吗");
    ASSERT_TRUE(waitUntil(allDelivered));
    ASSERT_TRUE(ChatRoadSteps::waitForTheNewestInSight(aChat));
    savePicture("chat_openers_friend_writes_568");

    // B's phone starts with A's row at 1; it grows to 2 as A writes again while B looks. B opens
    // A's page from the row, reads both and answers.
    peer->start("readAndAnswer", {{"partner", "xiaoan"},
                                  {"page", "profile"},
                                  {"badge", 1},
                                  {"grownBadge", 2},
                                  {"lines", QStringList{"< 周末一起跑步吗", "< 早上七点"}},
                                  {"answer", "好啊，七点见"},
                                  {"pictures", "chat_openers_friend"}});
    ASSERT_TRUE(waitUntil([&] { return peer->isReady(); }, 60000)) << "B's phone shows its badge";
    typeAndSend(aChat, "早上七点");
    ASSERT_TRUE(waitUntil(allDelivered));
    myPage->navigationController()->popToRootViewController(false);
    TestUi::settle();
    ASSERT_TRUE(peer->finish());
    // A's page, on show, takes the answer in.
    ASSERT_TRUE(waitUntil([&] { return badgeOf(myPage, "xiaobei") == 1; }));
    savePicture("chat_openers_friend_answered_568");

    // ---- A's next start: the badge is still there; his page's chat reads it and clears it ----
    startPhoneA();
    myPage = showFriends(window.get());
    ASSERT_TRUE(waitUntil([&] { return badgeOf(myPage, "xiaobei") == 1; }));
    aChat = openChatFromTheRow(myPage, "xiaobei", "chatButton");
    ASSERT_NE(aChat, nullptr);
    ASSERT_TRUE(waitForLines(aChat, {"> 周末一起跑步吗", "> 早上七点", "< 好啊，七点见"}));
    myPage->navigationController()->popToRootViewController(false);
    TestUi::settle();
    EXPECT_TRUE(waitUntil([&] { return badgeOf(myPage, "xiaobei") == 0; })) << "read once the conversation was open";

    // ---- The keeper makes A a manager; B joins his circle from his phone ----
    const QString circle = ChatRoadSteps::makeManager(data.path(), kPhoneOfA);
    ASSERT_FALSE(circle.isEmpty());
    onPhoneB("join", {{"club", circle}});

    // ---- A signs in again, onto the manager's home, and writes from his member list ----
    ASSERT_NO_FATAL_FAILURE(ChatRoadSteps::signOutAndInAgain(window.get(), kPhoneOfA, kPasswordOfBoth));
    CircleTheMainViewController* home = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (home = TestUi::find<CircleTheMainViewController>(nullptr, "CircleTheMainViewController")); }))
        << TestUi::alertMessage().toStdString() << server->log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn() && chat->loginUsername() == chatA; }));
    aChat = ChatRoadSteps::openMemberChat(home);
    ASSERT_NE(aChat, nullptr);
    EXPECT_EQ(aChat->chatter(), chatB);
    ASSERT_TRUE(waitForLines(aChat, {"> 周末一起跑步吗", "> 早上七点", "< 好啊，七点见"}));
    typeAndSend(aChat, "周六早上七点集合");
    ASSERT_TRUE(waitUntil(allDelivered));
    EXPECT_EQ(chat->latestMessage(chatB, false)->deliveryState, ChatMessage::DeliveryState::Delivered);
    ASSERT_TRUE(ChatRoadSteps::waitForTheNewestInSight(aChat));
    savePicture("chat_openers_manager_writes_568");

    // ---- B's row for A now opens the circle's details, whose chat reads and answers ----
    const QStringList heardByB{"< 周末一起跑步吗", "< 早上七点", "> 好啊，七点见", "< 周六早上七点集合"};
    onPhoneB("readAndAnswer", {{"partner", "xiaoan"},
                               {"page", "circle"},
                               {"badge", 1},
                               {"lines", heardByB},
                               {"answer", "好的，准时到"},
                               {"pictures", "chat_openers_member"}});

    // ---- A's next start: 会员私信 names B with his answer; A reads it there and answers ----
    startPhoneA();
    home = new CircleTheMainViewController;
    NavigationController* aStack = showRoot(window.get(), home);
    ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn() && chat->loginUsername() == chatA; }));
    ASSERT_TRUE(waitUntil([&] { return home->circle().has_value() && !home->isBusy(); }));
    MyPersonalMessagesViewController* personal = ChatRoadSteps::openPersonalMessages(home);
    ASSERT_NE(personal, nullptr) << server->log().toStdString();
    ASSERT_EQ(personal->dataArray().size(), 1);
    EXPECT_EQ(personal->dataArray().first().toMap().value("private_last").toString(), "好的，准时到");
    savePicture("chat_openers_manager_personal_messages_568");
    ASSERT_TRUE(TestUi::tap(personal->tableView()->cellForRow({0, 0})));
    ASSERT_TRUE(waitUntil([&] { return (aChat = qobject_cast<ChatViewController*>(aStack->topViewController())); }));
    EXPECT_EQ(aChat->chatter(), chatB);
    ASSERT_TRUE(waitForLines(aChat, {"> 周末一起跑步吗", "> 早上七点", "< 好啊，七点见", "> 周六早上七点集合", "< 好的，准时到"}));
    EXPECT_TRUE(waitUntil([&] { return ChatRoadSteps::unreadFrom(chatB) == 0; })) << "read once the open conversation shows it";
    typeAndSend(aChat, "明天见");
    ASSERT_TRUE(waitUntil(allDelivered));
    ASSERT_TRUE(ChatRoadSteps::waitForTheNewestInSight(aChat));
    savePicture("chat_openers_manager_answers_568");
    aStack->popViewController(false);
    TestUi::settle();
    EXPECT_EQ(ChatRoadSteps::unreadFrom(chatB), 0);

    // ---- B's next start: the badge on A's row, read from the circle's details, then gone ----
    onPhoneB("readAndAnswer", {{"partner", "xiaoan"},
                               {"page", "circle"},
                               {"badge", 1},
                               {"lines", heardByB + QStringList{"> 好的，准时到", "< 明天见"}},
                               {"pictures", "chat_openers_member_again"}});
}

// A signed in on his phone, his chat live, on a page that asks nothing of the server; the same
// account signs in on B's phone and lands on a page that asks nothing of the chat. A's phone is signed out with the
// take-over's words before it sends anything more, and B's chat is the account's.
TEST_F(ChatOpenersRoadTest, ASignInElsewhereSignsThisPhoneOutAtOnceWhateverPageIsOpen)
{
    ChatClient* chat = ChatClient::sharedClient();
    startPhoneA();
    ASSERT_TRUE(registerInTheApp(window.get(), kPhoneOfA, kPasswordOfBoth, "xiaoan"));
    showFriends(window.get());
    const QString chatA = ChatAccountCredentials::username();
    ASSERT_TRUE(chat->isLoggedIn());
    ASSERT_EQ(chat->loginUsername(), chatA);
    // A page that asks the server and the chat nothing while it shows.
    showRoot(window.get(), new QuenvarBaseViewController);
    TestUi::dismissAlerts();

    onPhoneB("signIn", {{"phone", kPhoneOfA}});
    EXPECT_EQ(peer->result().value("chat").toString(), chatA) << "B's chat is the account's at its sign-in";

    EXPECT_TRUE(waitUntil([] { return TestUi::findWidget(nullptr, "loginBtn") != nullptr; }))
        << "A's phone is still signed in";
    EXPECT_TRUE(waitUntil([] { return TestUi::alertMessage() == SessionKickedMessage; })) << TestUi::alertMessage().toStdString();
    EXPECT_FALSE(chat->isLoggedIn());
    EXPECT_TRUE(DBUser().getUserSession().isEmpty());
    savePicture("signed_in_elsewhere_568");
}

// A's account, registered in the app, is on A's phone with its chat live; on B's phone somebody
// resets its password with the texted code, three times, each time with A's phone somewhere else:
// the 注销 question open on the system page, idle on the my page, typing in a chat with B. Each
// time A's phone learns it at once, not at its next request: it ends on the sign-in screen with
// nothing of the account left over it, says that the password was reset, and its chat no longer
// delivers anything as the account. The new password signs A in again.
TEST_F(ChatOpenersRoadTest, APasswordResetOnAnotherPhoneSignsThisOneOutWhereverItIsAndEndsItsChat)
{
    const QString resetWords = QStringLiteral("您的账号密码已被重置，请重新登录！");
    ChatClient* chat = ChatClient::sharedClient();
    onPhoneB("register", {{"phone", kPhoneOfB}, {"name", "xiaobei"}});
    const QString chatB = peer->result().value("chat").toString();
    ASSERT_FALSE(chatB.isEmpty());
    startPhoneA();
    ASSERT_TRUE(registerInTheApp(window.get(), kPhoneOfA, kPasswordOfBoth, "xiaoan"));
    showFriends(window.get());
    const QString chatA = ChatAccountCredentials::username();
    ChatClientService service = ChatClientService::inFolder(chatService.path());
    // What B's mailbox holds of A, taken as B's phone would take it.
    QStringList bHeard;
    const auto takeBsMailbox = [&] {
        for (const ChatMessage& message : service.takeWaitingMessages(chatB))
            if (message.from == chatA)
                bHeard << message.messageBodies.value(0).text;
    };

    QPointer<ChatViewController> chatScreen;
    const struct {
        const char* name;
        std::function<void()> goThere;
    } places[] = {
        {"logout_question",
         [&] {
             auto* system = new SystemViewController;
             showRoot(window.get(), system);
             auto* table = TestUi::find<TableView>(system, "tableView");
             ASSERT_NE(table, nullptr);
             table->setContentOffset(QPointF(0, table->contentSize().height() - table->height()));
             ASSERT_TRUE(waitUntil([&] { return TestUi::isTappable(system->logoutButton()); }));
             ASSERT_TRUE(TestUi::tap(system->logoutButton()));
             ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == QStringLiteral("您确定要注销吗?"); }));
         }},
        {"idle_my_page", [&] { showFriends(window.get()); }},
        {"typing_in_a_chat",
         [&] {
             MyViewController* page = showFriends(window.get());
             page->navigationController()->pushViewController(Destinations::chat.make(chatB, "xiaobei", "0"), false);
             chatScreen = qobject_cast<ChatViewController*>(page->navigationController()->topViewController());
             ASSERT_TRUE(chatScreen);
             typeAndSend(chatScreen, QStringLiteral("在吗"));
             ASSERT_TRUE(waitUntil(allDelivered));
             TextField* input = chatScreen->chatToolBar()->inputField();
             TestUi::tap(input);
             TestUi::type(input, QStringLiteral("还没写完"));
             ASSERT_TRUE(waitUntil([] { return SoftKeyboard::shared()->isShown(); }));
         }},
    };
    int round = 0;
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        ++round;
        ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn() && chat->loginUsername() == chatA; }));
        TestUi::dismissAlerts();
        ASSERT_NO_FATAL_FAILURE(place.goThere());
        savePicture(QStringLiteral("password_reset_before_%1_568").arg(QLatin1String(place.name)));

        // ---- B's phone resets the password with the code texted to A's number ----
        const QString newPassword = QStringLiteral("reset-%1").arg(round);
        peer->start("resetPassword", {{"phone", kPhoneOfA}, {"password", newPassword}, {"round", round}});
        ASSERT_TRUE(waitUntil([&] { return peer->isReady(); }, 60000)) << "B's phone asked for no code";
        const QRegularExpression texted(QStringLiteral("SMS to %1: verification code ([0-9]{4})").arg(kPhoneOfA));
        QString code;
        for (QRegularExpressionMatchIterator it = texted.globalMatch(server->log()); it.hasNext();)
            code = it.next().captured(1);
        ASSERT_FALSE(code.isEmpty()) << server->log().toStdString();
        QFile codeFile(QDir(talk.path()).filePath(QStringLiteral("code")));
        ASSERT_TRUE(codeFile.open(QIODevice::WriteOnly));
        codeFile.write(code.toLatin1());
        codeFile.close();
        ASSERT_TRUE(peer->finish());
        ASSERT_TRUE(server->log().contains(QStringLiteral("reset_password.json -> 20000")));

        // ---- A's phone: signed out at once, nothing over the sign-in screen but the reason ----
        EXPECT_TRUE(waitUntil([] {
            QWidget* signIn = TestUi::findWidget(nullptr, "loginBtn");
            return signIn && signIn->isVisible();
        })) << "A's phone is still signed in";
        EXPECT_TRUE(waitUntil([&] { return TestUi::alertMessage() == resetWords; })) << TestUi::alertMessage().toStdString();
        EXPECT_EQ(AlertView::shownAlerts().size(), 1) << "no dialog of the account is left";
        EXPECT_EQ(window->topViewController(), window->rootViewController()) << "nothing presented over the sign-in screen";
        EXPECT_FALSE(chatScreen) << "the chat screen went with the account";
        EXPECT_TRUE(waitUntil([] { return !SoftKeyboard::shared()->isShown(); }));
        EXPECT_FALSE(chat->isLoggedIn());
        EXPECT_TRUE(DBUser().getUserSession().isEmpty());
        TestUi::settle();
        savePicture(QStringLiteral("password_reset_after_%1_568").arg(QLatin1String(place.name)));

        // Nothing more goes out as A from this phone's chat.
        const ChatMessage late = chat->sendMessage(chatB, false, ChatMessageBody::textBody(QStringLiteral("重置之后")));
        chat->waitForDeliveries();
        TestUi::settle();
        EXPECT_EQ(late.deliveryState, ChatMessage::DeliveryState::Failed);
        takeBsMailbox();
        EXPECT_FALSE(bHeard.contains(QStringLiteral("重置之后"))) << bHeard.join(" | ").toStdString();

        // ---- The new password signs A in again, and the chat is his again ----
        TestUi::tap(AlertView::topAlert()->buttonAt(0));
        ASSERT_NO_FATAL_FAILURE(signInOnTheScreen(kPhoneOfA, newPassword));
        ASSERT_TRUE(waitUntil([] {
            QWidget* signIn = TestUi::findWidget(nullptr, "loginBtn");
            return !signIn || !signIn->isVisible();
        })) << TestUi::alertMessage().toStdString();
        showFriends(window.get());
    }
    takeBsMailbox();
    EXPECT_EQ(bHeard, QStringList({"在吗"})) << "B heard what A wrote while signed in, and nothing after";
}

// ---- The peer ----------------------------------------------------------------------------------

namespace {

// B's phone, a 3.5-inch one, beside A's window on the X server.
class PeerStart
{
public:
    PeerStart()
    {
        AppHome::setPath(qEnvironmentVariable("QUENVAR_PEER_HOME"));
        AppSettings::set(QStringLiteral("api"), qEnvironmentVariable("QUENVAR_PEER_API"));
        AppSettings::set(QStringLiteral("cloud-upload"), qEnvironmentVariable("QUENVAR_PEER_UPLOAD"));
        AppSettings::set(QStringLiteral("chat-service"), qEnvironmentVariable("QUENVAR_PEER_CHAT_SERVICE"));
        prepareTheApp();
        ScreenProfile::setHeight(480);
        QuenvarDB().createDataBase();
        window = std::make_unique<Window>();
        window->move(320, 0);
        ChatClient::sharedClient()->applicationDidFinishLaunchingWithOptions({});
        TestUi::settle();
    }
    ~PeerStart()
    {
        // A phone put away while a screen still slides in would leave its slide behind.
        EXPECT_TRUE(waitUntil([] { return !Transition::isRunning(); }));
        TestUi::dismissAlerts();
        window.reset();
        TestUi::settle();
        ScreenProfile::setHeight(568);
    }

    std::unique_ptr<Window> window;
};

void tellTheTest(const QString& path, const QVariantMap& result)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Json::serialize(result));
}

void registerOnThePeer(PeerStart& phone, const QVariantMap& arguments, const QString& talk)
{
    ASSERT_TRUE(registerInTheApp(phone.window.get(), arguments.value("phone").toString(), kPasswordOfBoth,
                                 arguments.value("name").toString()));
    showFriends(phone.window.get());
    tellTheTest(PeerPhone::resultPath(talk), {{"chat", ChatAccountCredentials::username()}});
}

// The sign-in screen of a phone that holds nothing of the account; the sign-in lands wherever the
// account's routing leads, and B tells which chat account is signed in once it is.
void signInOnThePeer(PeerStart& phone, const QVariantMap& arguments, const QString& talk)
{
    showRoot(phone.window.get(), new ChoiceViewController);
    ASSERT_NO_FATAL_FAILURE(signInOnTheScreen(arguments.value("phone").toString(), kPasswordOfBoth));
    ASSERT_TRUE(waitUntil([] {
        QWidget* signIn = TestUi::findWidget(nullptr, "loginBtn");
        return !signIn || !signIn->isVisible();
    })) << TestUi::alertMessage().toStdString();
    ChatClient* chat = ChatClient::sharedClient();
    waitUntil([&] { return chat->isLoggedIn(); });
    TestUi::saveScreenshot(phone.window.get(), "signed_in_elsewhere_other_phone_480");
    tellTheTest(PeerPhone::resultPath(talk), {{"chat", chat->loginUsername()}});
}

void joinOnThePeer(const QVariantMap& arguments)
{
    QVariantMap join{{"user_id", DBUser().findWithUid("1").value("serverID").toString()},
                     {"club_id", arguments.value("club").toString()},
                     {"role_type", "0"},
                     {"request_flag", "1"}};
    bool answered = false;
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_club_join_exit_save(
        join, [&](const QVariant&, const std::optional<ClientError>& error) {
            EXPECT_FALSE(error) << (error ? error->domain().toStdString() : std::string());
            answered = true;
        });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
}

// The my page shows the partner's row with its badge; the row's page opens the conversation,
// which lists what was written; the answer goes out; back on the my page the badge is gone.
void readAndAnswerOnThePeer(PeerStart& phone, const QVariantMap& arguments, const QString& talk)
{
    const QString partner = arguments.value("partner").toString();
    const QString pictures = arguments.value("pictures").toString();
    MyViewController* page = showFriends(phone.window.get());
    const int badge = arguments.value("badge").toInt();
    ASSERT_TRUE(waitUntil([&] { return badgeOf(page, partner) == badge; }, 20000)) << badgeOf(page, partner);
    if (arguments.contains("grownBadge")) {
        QFile ready(PeerPhone::readyPath(talk));
        ASSERT_TRUE(ready.open(QIODevice::WriteOnly));
        ready.close();
        const int grown = arguments.value("grownBadge").toInt();
        ASSERT_TRUE(waitUntil([&] { return badgeOf(page, partner) == grown; }, 30000)) << badgeOf(page, partner);
    }
    TestUi::saveScreenshot(phone.window.get(), pictures + "_badge_480");

    const bool circle = arguments.value("page").toString() == "circle";
    ChatViewController* chat = openChatFromTheRow(page, partner, circle ? "contactButton" : "chatButton");
    ASSERT_NE(chat, nullptr);
    if (circle) {
        auto* details = qobject_cast<CircleDetailsViewController*>(page->navigationController()->viewControllers().value(1));
        ASSERT_TRUE(details) << "a manager's row opens his circle's details";
        EXPECT_EQ(chat->title(), details->circle().clubName());
    } else {
        EXPECT_EQ(chat->title(), partner);
    }
    const QStringList lines = arguments.value("lines").toStringList();
    ASSERT_TRUE(waitForLines(chat, lines)) << messageLines(chat).join(" | ").toStdString();
    const QString answer = arguments.value("answer").toString();
    if (!answer.isEmpty()) {
        typeAndSend(chat, answer);
        ASSERT_TRUE(waitUntil(allDelivered));
        EXPECT_EQ(messageLines(chat).last(), "> " + answer);
    }
    ASSERT_TRUE(ChatRoadSteps::waitForTheNewestInSight(chat));
    TestUi::saveScreenshot(phone.window.get(), pictures + "_chat_480");
    page->navigationController()->popToRootViewController(false);
    TestUi::settle();
    ASSERT_TRUE(waitUntil([&] { return badgeOf(page, partner) == 0; })) << "read once the conversation was open";
    TestUi::saveScreenshot(phone.window.get(), pictures + "_read_480");
}

// The sign-in screen's 忘记密码 on B's phone: the code texted to the account's number (the test
// reads it from the server's log once B asked for it) and the new password reset it.
void resetOnThePeer(PeerStart& phone, const QVariantMap& arguments, const QString& talk)
{
    showRoot(phone.window.get(), new ChoiceViewController);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(nullptr, "forgetBtn")));
    QPointer<ForgetPasswordViewController> page;
    ASSERT_TRUE(waitUntil([&] {
        page = TestUi::find<ForgetPasswordViewController>(nullptr, QStringLiteral("ForgetPasswordViewController"));
        return page && page->isVisible();
    }));
    CodeRowDriver row(page->codeFlow(), TestUi::find<QLineEdit>(page, QStringLiteral("accountTextField")),
                      TestUi::find<QLineEdit>(page, QStringLiteral("verificationTextField")),
                      TestUi::find<Button>(page, QStringLiteral("getVerificationCode")));
    row.askForCode(arguments.value("phone").toString());
    QFile ready(PeerPhone::readyPath(talk));
    ASSERT_TRUE(ready.open(QIODevice::WriteOnly));
    ready.close();
    const QString codePath = QDir(talk).filePath(QStringLiteral("code"));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(codePath).size() == 4; }, 60000)) << "the test gave no code";
    QFile codeFile(codePath);
    ASSERT_TRUE(codeFile.open(QIODevice::ReadOnly));
    row.typeCode(QString::fromLatin1(codeFile.readAll()));
    codeFile.close();
    QFile::remove(codePath);
    TestUi::type(TestUi::find<QLineEdit>(page, QStringLiteral("passwordTextField")), arguments.value("password").toString());
    ASSERT_TRUE(TestUi::tap(TestUi::find<Button>(page, QStringLiteral("conformButton"))));
    ASSERT_TRUE(waitUntil([&] { return !page || !page->isVisible(); })) << TestUi::alertMessage().toStdString();
    if (arguments.value("round").toInt() == 1)
        TestUi::saveScreenshot(phone.window.get(), "password_reset_other_phone_480");
}

} // namespace

// Only as B's phone, started by the test above: one step, on its home, server and chat folder.
TEST(ChatPeerPhone, DISABLED_TakesOneStep)
{
    const QString step = qEnvironmentVariable("QUENVAR_PEER_STEP");
    if (step.isEmpty())
        GTEST_SKIP() << "started by the test that walks two phones";
    const QString talk = qEnvironmentVariable("QUENVAR_PEER_TALK");
    const QVariantMap arguments = Json::parse(qEnvironmentVariable("QUENVAR_PEER_ARGUMENTS").toUtf8()).toMap();
    PeerStart phone;
    if (step == "register")
        registerOnThePeer(phone, arguments, talk);
    else if (step == "agree")
        ChatRoadSteps::agreeToTheFirstRequest(phone.window.get());
    else if (step == "join")
        joinOnThePeer(arguments);
    else if (step == "signIn")
        signInOnThePeer(phone, arguments, talk);
    else if (step == "resetPassword")
        resetOnThePeer(phone, arguments, talk);
    else if (step == "readAndAnswer")
        readAndAnswerOnThePeer(phone, arguments, talk);
    else
        FAIL() << "no step " << step.toStdString();
}
