// Chat between two people from their sign-up, against the dev server program and one chat-service
// folder: two phones (two homes, used in turn in this process) register in the app, become
// friends, and write to each other; one of them is then a circle's manager who writes to a member
// from the member list, and reads the answer at his next start. A manager the keeper's command
// made, signed in afresh, writes from his home's member list before any other screen signed him
// in to chat.
#include "ChatRoadSteps.h"
#include "DevServerProcess.h"

#include "DevServerDatabase.h"

#include "account/rules/ChatAccountCredentials.h"
#include "api/QuenvarClientForZazAzozuv.h"
#include "app/AppDelegate.h"
#include "chat/ChatToolBar.h"
#include "chat/ChatViewController.h"
#include "chat/MyPersonalMessagesViewController.h"
#include "chat/SystemMessagesCell.h"
#include "community/admin/CircleTheMainViewController.h"
#include "people/FamilyAndFriendInfoViewController.h"
#include "people/MyListTableViewCell.h"
#include "people/MyViewController.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/BadgeView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImagePickerController.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TextField.h"
#include "platform/kit/Window.h"
#include "platform/sdk/ChatClient.h"
#include "store/DBFriend.h"
#include "store/DBUser.h"
#include "ui/Destinations.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kPhoneA = QStringLiteral("13900139011");
const QString kPhoneB = QStringLiteral("13900139012");

using ChatRoadSteps::messageLines;
using ChatRoadSteps::openMemberChat;
using ChatRoadSteps::settleRows;
using ChatRoadSteps::typeAndSend;
using ChatRoadSteps::unreadFrom;
using ChatRoadSteps::waitUntil;

class ChatBetweenTwoPeopleRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid() && phoneA.isValid() && phoneB.isValid() && chatService.isValid());
        server = std::make_unique<DevServerProcess>(data.path());
        server->setOptions({QStringLiteral("--chat-service"), chatService.path()});
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        // Both phones meet in one chat service, as two app windows given one --chat-service.
        AppSettings::set(QStringLiteral("chat-service"), chatService.path());
        ChatRoadSteps::prepareTheApp();
    }
    void TearDown() override
    {
        TestUi::dismissAlerts();
        window.reset();
        TestUi::settle();
        ScreenProfile::setHeight(568);
        AppSettings::set(QStringLiteral("chat-service"), QString());
        ChatRoadSteps::undoTheAppPreparation();
    }

    void startOn(const QTemporaryDir& phone) { ChatRoadSteps::startThePhone(window, phone.path()); }

    NavigationController* showRoot(ViewController* root) { return ChatRoadSteps::showRoot(window.get(), root); }

    void registerInTheApp(const QString& phone, const QString& name)
    {
        ASSERT_TRUE(ChatRoadSteps::registerInTheApp(window.get(), phone, QStringLiteral("pass-5678"), name))
            << server->log().toStdString();
    }

    // A new user on this phone registers in the app; his chat account.
    QString newUserOn(const QTemporaryDir& phone, const QString& number, const QString& name)
    {
        startOn(phone);
        registerInTheApp(number, name);
        return chatAccountOfOwner();
    }

    MyViewController* showMyPage()
    {
        myPage = new MyViewController;
        myNavigation = showRoot(myPage);
        return myPage;
    }

    MyListTableViewCell* friendRow(const QString& accountName) { return ChatRoadSteps::rowNamed(myPage, accountName); }

    void savePicture(const QString& name) { TestUi::saveScreenshot(window.get(), name); }

    // The member starts the app on his phone (his chat account signed in again by his my page)
    // and opens his conversation with the manager.
    ChatViewController* memberOpensTheChat(const QTemporaryDir& phone, const QString& member, const QString& manager)
    {
        startOn(phone);
        showMyPage();
        ChatClient* chat = ChatClient::sharedClient();
        EXPECT_TRUE(waitUntil([&] { return chat->isLoggedIn() && chat->loginUsername() == member; }));
        myNavigation->pushViewController(Destinations::chat.make(manager, "guanli", "0"), false);
        return qobject_cast<ChatViewController*>(myNavigation->topViewController());
    }

    // One change to the server's data, as its keeper makes it while the server runs.
    void serverExecutes(const QString& sql, const QVariantList& values)
    {
        DevServerDatabase database(data.path());
        QString error;
        ASSERT_TRUE(database.open(&error)) << error.toStdString();
        database.rows(QStringLiteral("PRAGMA busy_timeout = 10000"));
        ASSERT_TRUE(database.execute(sql, values));
    }

    QString chatAccountOfOwner() const { return ChatAccountCredentials::username(); }

    QTemporaryDir data;
    QTemporaryDir phoneA;
    QTemporaryDir phoneB;
    QTemporaryDir chatService;
    std::unique_ptr<DevServerProcess> server;
    std::unique_ptr<Window> window;
    QPointer<MyViewController> myPage;
    QPointer<NavigationController> myNavigation;
};

} // namespace

TEST_F(ChatBetweenTwoPeopleRoadTest, TwoNewUsersBecomeFriendsAndWriteToEachOtherFromTheirSignUp)
{
    ChatClient* chat = ChatClient::sharedClient();

    // ---- Both register in the app; the my page takes each onto the chat service ----
    const QString chatB = newUserOn(phoneB, kPhoneB, "xiaobei");
    ASSERT_FALSE(HasFatalFailure());
    const QString serverIdB = DBUser().findWithUid("1").value("serverID").toString();
    ASSERT_FALSE(chatB.isEmpty()) << "the registration keeps the account's chat account";
    showMyPage();
    ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn(); })) << "the my page signs in";
    EXPECT_EQ(chat->loginUsername(), chatB);

    const QString chatA = newUserOn(phoneA, kPhoneA, "xiaoan");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(chatA.isEmpty());
    EXPECT_NE(chatA, chatB);

    // ---- A asks for B from the my page's add panel ----
    showMyPage();
    ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn() && chat->loginUsername() == chatA; }));
    ASSERT_NO_FATAL_FAILURE(ChatRoadSteps::askForAFriend(myPage, kPhoneB));

    // ---- B agrees from the system messages, on A's page that shows what A opened to him ----
    startOn(phoneB);
    ASSERT_NO_FATAL_FAILURE(ChatRoadSteps::agreeToTheFirstRequest(window.get(), [](FamilyAndFriendInfoViewController* asker) {
        const QString age = TestUi::text(TestUi::find(asker, "ageLabel"));
        const QString height = TestUi::text(TestUi::find(asker, "heightLabel"));
        EXPECT_NE(age, "0岁");
        EXPECT_NE(height, "0cm");
        EXPECT_TRUE(age.isEmpty() || age.endsWith("岁")) << age.toStdString();
    }));

    // ---- The server makes A the manager of a circle B belongs to ----
    startOn(phoneA);
    const QString serverIdA = DBUser().findWithUid("1").value("serverID").toString();
    QVariantMap circle{{"user_id", serverIdA}, {"club_name", "晨跑团"}, {"description", "一起跑"}, {"club_purview", "1"},
                       {"back_images", ""}};
    QVariant made;
    bool answered = false;
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_user_club_create(
        circle, [&](const QVariant& reply, const std::optional<ClientError>& error) {
            EXPECT_FALSE(error) << (error ? error->domain().toStdString() : std::string());
            made = reply;
            answered = true;
        });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    serverExecutes(QStringLiteral("UPDATE users SET role_type = 2 WHERE login = ?"), {kPhoneA});
    serverExecutes(QStringLiteral("INSERT INTO community_club_members (club_id, user_id) VALUES (?, ?)"),
                   {made.toMap().value("club_id").toLongLong(), serverIdB.toLongLong()});
    ASSERT_FALSE(HasFatalFailure());

    // ---- A, now on the manager's home, writes to B from the member list's "会话" ----
    auto* home = new CircleTheMainViewController;
    NavigationController* aStack = showRoot(home);
    ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn() && chat->loginUsername() == chatA; }))
        << "the app's start signs the chat account in again";
    ASSERT_TRUE(waitUntil([&] { return home->circle().has_value() && !home->isBusy(); })) << server->log().toStdString();
    ChatViewController* aChat = openMemberChat(home);
    ASSERT_NE(aChat, nullptr);
    EXPECT_EQ(aChat->chatter(), chatB) << "the member is reached at his chat account";
    EXPECT_EQ(aChat->title(), "xiaobei");
    settleRows(aChat);
    typeAndSend(aChat, "你好，明早六点跑步");
    TestUi::tap(aChat->chatToolBar()->pictureButton());
    ASSERT_TRUE(TestUi::answerAlert(1));  // 从相册中选取
    ImagePickerController* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = qobject_cast<ImagePickerController*>(aChat->presentedViewController())); }));
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(QColor(30, 120, 200));
    picker->pick(photo);
    settleRows(aChat);
    ASSERT_TRUE(waitUntil([&] {
        const std::shared_ptr<ChatMessageStore> store = chat->messageStore();
        return store && store->messagesBeingDelivered().isEmpty() && store->messageCount(chatB, false) == 2;
    }));
    EXPECT_EQ(messageLines(aChat), (QStringList{"> 你好，明早六点跑步", "> [图片]"}));
    savePicture("chat_road_sender_568");

    // ---- B's my page shows 2 on A's row; opening the conversation shows both and clears it ----
    startOn(phoneB);
    ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn() && chat->loginUsername() == chatB; }));
    showMyPage();
    TestUi::tap(TestUi::find(myPage, "tab1"));
    ASSERT_TRUE(waitUntil([&] { return friendRow("xiaoan") != nullptr; })) << server->log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return friendRow("xiaoan")->messageView()->isVisible(); }));
    EXPECT_EQ(friendRow("xiaoan")->messageLabel()->text(), "2");
    EXPECT_EQ(DBFriend().getAllFriends().value(0).usernameIm(), chatA);
    savePicture("chat_road_my_page_badge_568");

    // A's row opens his page (a manager's: his circle's details), which opens the conversation.
    ASSERT_TRUE(TestUi::tap(friendRow("xiaoan")));
    ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(myNavigation->topViewController(), "contactButton"); }))
        << TestUi::alertMessage().toStdString();
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(myNavigation->topViewController(), "contactButton")));
    ChatViewController* bChat = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (bChat = qobject_cast<ChatViewController*>(myNavigation->topViewController())); }));
    settleRows(bChat);
    ASSERT_TRUE(waitUntil([&] { settleRows(bChat); return messageLines(bChat).size() == 2; }));
    EXPECT_EQ(messageLines(bChat), (QStringList{"< 你好，明早六点跑步", "< [图片]"}));
    typeAndSend(bChat, "收到，六点见");
    ASSERT_TRUE(waitUntil([&] { return chat->messageStore()->messagesBeingDelivered().isEmpty(); }));
    EXPECT_EQ(messageLines(bChat).last(), "> 收到，六点见");
    savePicture("chat_road_receiver_568");
    myNavigation->popToRootViewController(false);
    TestUi::settle();
    ASSERT_TRUE(waitUntil([&] { return friendRow("xiaoan") && !friendRow("xiaoan")->messageView()->isVisible(); }))
        << "read once the conversation was open";
    EXPECT_EQ(unreadFrom(chatA), 0);

    // ---- A was closed meanwhile: at his next start the answer is there, unread ----
    startOn(phoneA);
    ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn() && chat->loginUsername() == chatA; }));
    ASSERT_TRUE(waitUntil([&] { return unreadFrom(chatB) == 1; })) << "taken from the mailbox at the start";
    home = new CircleTheMainViewController;
    aStack = showRoot(home);
    ASSERT_TRUE(waitUntil([&] { return home->circle().has_value() && !home->isBusy(); }));
    aChat = openMemberChat(home);
    ASSERT_NE(aChat, nullptr);
    ASSERT_TRUE(waitUntil([&] { settleRows(aChat); return messageLines(aChat).size() == 3; }));
    EXPECT_EQ(messageLines(aChat), (QStringList{"> 你好，明早六点跑步", "> [图片]", "< 收到，六点见"}));
    savePicture("chat_road_sender_reply_568");
    aStack->popViewController(false);
    TestUi::settle();
    EXPECT_EQ(unreadFrom(chatB), 0);

    // ---- The same screens on the small phone ----
    ScreenProfile::setHeight(480);
    startOn(phoneA);
    aStack = showRoot(new QuenvarBaseViewController);
    aStack->pushViewController(Destinations::chat.make(chatB, "xiaobei", "0"), false);
    aChat = qobject_cast<ChatViewController*>(aStack->topViewController());
    ASSERT_TRUE(waitUntil([&] { settleRows(aChat); return messageLines(aChat).size() == 3; }));
    savePicture("chat_road_sender_480");
    startOn(phoneB);
    ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn(); }));
    showMyPage();
    TestUi::tap(TestUi::find(myPage, "tab1"));
    ASSERT_TRUE(waitUntil([&] { return friendRow("xiaoan") != nullptr; }));
    EXPECT_FALSE(friendRow("xiaoan")->messageView()->isVisible());
    // A new message from A arrives while the page shows.
    ChatMessage again;
    again.from = chatA;
    again.to = chatB;
    again.messageBodies = {ChatMessageBody::textBody("别迟到")};
    chat->receiveMessage(again);
    ASSERT_TRUE(waitUntil([&] { return friendRow("xiaoan") && friendRow("xiaoan")->messageView()->isVisible(); }));
    EXPECT_EQ(friendRow("xiaoan")->messageLabel()->text(), "1") << "arriving while the page shows";
    savePicture("chat_road_my_page_badge_480");
    myNavigation->pushViewController(Destinations::chat.make(chatA, "xiaoan", "0"), false);
    bChat = qobject_cast<ChatViewController*>(myNavigation->topViewController());
    ASSERT_TRUE(waitUntil([&] { settleRows(bChat); return messageLines(bChat).size() == 4; }));
    savePicture("chat_road_receiver_480");
}

TEST_F(ChatBetweenTwoPeopleRoadTest, AManagerTheKeeperMadeAndAMemberWriteToEachOtherAcrossRestarts)
{
    ChatClient* chat = ChatClient::sharedClient();
    const QString chatB = newUserOn(phoneB, kPhoneB, "xiaomei");
    ASSERT_FALSE(HasFatalFailure());
    const QString serverIdB = DBUser().findWithUid("1").value("serverID").toString();
    const QString chatA = newUserOn(phoneA, kPhoneA, "guanli");
    ASSERT_FALSE(HasFatalFailure());

    // ---- The keeper makes A a manager; B is a member of his circle ----
    const QString circle = ChatRoadSteps::makeManager(data.path(), kPhoneA);
    ASSERT_FALSE(circle.isEmpty());
    serverExecutes(QStringLiteral("INSERT INTO community_club_members (club_id, user_id) VALUES (?, ?)"),
                   {circle.toLongLong(), serverIdB.toLongLong()});
    ASSERT_FALSE(HasFatalFailure());

    // ---- A signs out and in again: the sign-in lands on the manager's home ----
    ASSERT_NO_FATAL_FAILURE(ChatRoadSteps::signOutAndInAgain(window.get(), kPhoneA, QStringLiteral("pass-5678")));
    CircleTheMainViewController* home = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (home = TestUi::find<CircleTheMainViewController>(nullptr, "CircleTheMainViewController")); }))
        << TestUi::alertMessage().toStdString() << server->log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn() && chat->loginUsername() == chatA; }))
        << "the manager's home signs him in to chat";

    // ---- 会员 → 全部会员 → B → 会话 ----
    ChatViewController* aChat = openMemberChat(home);
    ASSERT_NE(aChat, nullptr);
    EXPECT_EQ(aChat->chatter(), chatB);
    settleRows(aChat);
    typeAndSend(aChat, "周六早上七点集合");
    ASSERT_TRUE(waitUntil([&] { return chat->messageStore()->messagesBeingDelivered().isEmpty(); }));
    const std::optional<ChatMessage> sent = chat->latestMessage(chatB, false);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->deliveryState, ChatMessage::DeliveryState::Delivered) << "no red mark";
    ASSERT_TRUE(waitUntil([&] { settleRows(aChat); return messageLines(aChat) == QStringList{"> 周六早上七点集合"}; }));
    savePicture("chat_manager_sent_568");

    // ---- B, at his next start, reads it and answers ----
    ChatViewController* bChat = memberOpensTheChat(phoneB, chatB, chatA);
    ASSERT_NE(bChat, nullptr);
    ASSERT_TRUE(waitUntil([&] { settleRows(bChat); return messageLines(bChat) == QStringList{"< 周六早上七点集合"}; }));
    typeAndSend(bChat, "好的，准时到");
    ASSERT_TRUE(waitUntil([&] { return chat->messageStore()->messagesBeingDelivered().isEmpty(); }));
    EXPECT_EQ(chat->latestMessage(chatA, false)->deliveryState, ChatMessage::DeliveryState::Delivered);
    savePicture("chat_member_answer_568");

    // B's conversation is still there after a restart.
    bChat = memberOpensTheChat(phoneB, chatB, chatA);
    ASSERT_NE(bChat, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        settleRows(bChat);
        return messageLines(bChat) == QStringList({"< 周六早上七点集合", "> 好的，准时到"});
    }));

    // ---- A's next start: his message stayed, the answer arrived ----
    startOn(phoneA);
    home = new CircleTheMainViewController;
    showRoot(home);
    ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn() && chat->loginUsername() == chatA; }));
    aChat = openMemberChat(home);
    ASSERT_NE(aChat, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        settleRows(aChat);
        return messageLines(aChat) == QStringList({"> 周六早上七点集合", "< 好的，准时到"});
    }));
    savePicture("chat_manager_answer_568");

    // ---- 会员私信 names B with his last message; A answers from there ----
    NavigationController* aStack = home->navigationController();
    MyPersonalMessagesViewController* personal = ChatRoadSteps::openPersonalMessages(home);
    ASSERT_NE(personal, nullptr) << server->log().toStdString();
    ASSERT_EQ(personal->dataArray().size(), 1);
    const QVariantMap heard = personal->dataArray().first().toMap();
    EXPECT_EQ(heard.value("message_user_name").toString(), chatB);
    EXPECT_EQ(heard.value("private_last").toString(), "好的，准时到");
    savePicture("chat_manager_personal_messages_568");
    ASSERT_TRUE(TestUi::tap(personal->tableView()->cellForRow({0, 0})));
    ASSERT_TRUE(waitUntil([&] { return (aChat = qobject_cast<ChatViewController*>(aStack->topViewController())); }));
    EXPECT_EQ(aChat->chatter(), chatB);
    ASSERT_TRUE(waitUntil([&] { settleRows(aChat); return messageLines(aChat).size() == 2; }));
    typeAndSend(aChat, "明天见");
    ASSERT_TRUE(waitUntil([&] { return chat->messageStore()->messagesBeingDelivered().isEmpty(); }));
    EXPECT_EQ(chat->latestMessage(chatB, false)->deliveryState, ChatMessage::DeliveryState::Delivered);

    // ---- B's next start: the answer from the private messages is there ----
    bChat = memberOpensTheChat(phoneB, chatB, chatA);
    ASSERT_NE(bChat, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        settleRows(bChat);
        return messageLines(bChat) == QStringList({"< 周六早上七点集合", "> 好的，准时到", "< 明天见"});
    }));
}
