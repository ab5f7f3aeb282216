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
#include "api/ReplyEnvelope.h"
#include "app/AppDelegate.h"
#include "chat/ChatToolBar.h"
#include "chat/ChatViewController.h"
#include "chat/MyPersonalMessagesViewController.h"
#include "chat/SystemMessagesCell.h"
#include "community/ZazAzozuvMainViewController.h"
#include "community/admin/CircleTheMainViewController.h"
#include "community/posts/PostsTableViewCell.h"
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
#include "store/DBCircle.h"
#include "store/DBFriend.h"
#include "store/DBUser.h"
#include "store/RelationRemarks.h"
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

// The chat client of another phone of the same machine.
class AnotherPhonesChat : public ChatClient
{
};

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

    // "xiaomei" registers on phone B and "guanli" on phone A; the keeper makes A the manager of a
    // circle B is a member of (not his friend), and A signs out and in again: the sign-in lands on
    // the manager's home, which signs him in to chat.
    void aManagerTheKeeperMadeAndHisMember(QString& chatA, QString& chatB, CircleTheMainViewController*& home)
    {
        ChatClient* chat = ChatClient::sharedClient();
        chatB = newUserOn(phoneB, kPhoneB, "xiaomei");
        ASSERT_FALSE(HasFatalFailure());
        const QString serverIdB = DBUser().findWithUid("1").value("serverID").toString();
        chatA = newUserOn(phoneA, kPhoneA, "guanli");
        ASSERT_FALSE(HasFatalFailure());
        const QString circle = ChatRoadSteps::makeManager(data.path(), kPhoneA);
        ASSERT_FALSE(circle.isEmpty());
        serverExecutes(QStringLiteral("INSERT INTO community_club_members (club_id, user_id) VALUES (?, ?)"),
                       {circle.toLongLong(), serverIdB.toLongLong()});
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(ChatRoadSteps::signOutAndInAgain(window.get(), kPhoneA, QStringLiteral("pass-5678")));
        ASSERT_TRUE(waitUntil([&] { return (home = TestUi::find<CircleTheMainViewController>(nullptr, "CircleTheMainViewController")); }))
            << TestUi::alertMessage().toStdString() << server->log().toStdString();
        ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn() && chat->loginUsername() == chatA; }))
            << "the manager's home signs him in to chat";
    }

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
    QString chatA;
    QString chatB;
    CircleTheMainViewController* home = nullptr;
    ASSERT_NO_FATAL_FAILURE(aManagerTheKeeperMadeAndHisMember(chatA, chatB, home));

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

// A message that showed in the open conversation was read: the phone keeps it read at once, so
// however the app ends, its next start shows no badge for it.
TEST_F(ChatBetweenTwoPeopleRoadTest, MessagesThatArriveInTheOpenChatStayReadWhateverEndsTheApp)
{
    ChatClient* chat = ChatClient::sharedClient();
    const QString chatB = newUserOn(phoneB, kPhoneB, "xiaobei");
    ASSERT_FALSE(HasFatalFailure());
    const QString chatA = newUserOn(phoneA, kPhoneA, "xiaoan");
    ASSERT_FALSE(HasFatalFailure());
    showMyPage();
    ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn() && chat->loginUsername() == chatA; }));
    ASSERT_NO_FATAL_FAILURE(ChatRoadSteps::askForAFriend(myPage, kPhoneB));
    startOn(phoneB);
    ASSERT_NO_FATAL_FAILURE(ChatRoadSteps::agreeToTheFirstRequest(window.get()));

    // ---- B opens A's conversation from his friend's row; two messages arrive there ----
    startOn(phoneB);
    showMyPage();
    ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn() && chat->loginUsername() == chatB; }));
    TestUi::tap(TestUi::find(myPage, "tab1"));
    ASSERT_TRUE(waitUntil([&] { return friendRow("xiaoan") != nullptr; })) << server->log().toStdString();
    myNavigation->pushViewController(Destinations::chat.make(chatA, "xiaoan", "0"), false);
    auto* bChat = qobject_cast<ChatViewController*>(myNavigation->topViewController());
    ASSERT_NE(bChat, nullptr);
    settleRows(bChat);
    for (const char* text : {"到楼下了", "带伞"}) {
        ChatMessage message;
        message.from = chatA;
        message.to = chatB;
        message.messageBodies = {ChatMessageBody::textBody(QString::fromUtf8(text))};
        chat->receiveMessage(message);
    }
    ASSERT_TRUE(ChatRoadSteps::waitForLines(bChat, {"< 到楼下了", "< 带伞"}));
    EXPECT_TRUE(waitUntil([&] { return unreadFrom(chatA) == 0; }))
        << "read as they show, not only once the screen is left: " << unreadFrom(chatA);

    // ---- The app ends with the conversation open; the next start shows no badge ----
    startOn(phoneB);
    ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn() && chat->loginUsername() == chatB; }));
    EXPECT_EQ(unreadFrom(chatA), 0);
    showMyPage();
    TestUi::tap(TestUi::find(myPage, "tab1"));
    ASSERT_TRUE(waitUntil([&] { return friendRow("xiaoan") != nullptr; }));
    EXPECT_EQ(ChatRoadSteps::badgeOf(myPage, "xiaoan"), 0);
}

// A circle's manager writes to a member who is not his friend: the member's circle row carries
// the badge, as the circle is written to at its maker's chat account.
TEST_F(ChatBetweenTwoPeopleRoadTest, AManagersMessageBadgesTheCircleOfAMemberWhoIsNotHisFriend)
{
    ChatClient* chat = ChatClient::sharedClient();
    QString chatA;
    QString chatB;
    CircleTheMainViewController* home = nullptr;
    ASSERT_NO_FATAL_FAILURE(aManagerTheKeeperMadeAndHisMember(chatA, chatB, home));

    // ---- The manager writes from his member list ----
    ChatViewController* aChat = openMemberChat(home);
    ASSERT_NE(aChat, nullptr);
    settleRows(aChat);
    typeAndSend(aChat, "周六早上七点集合");
    ASSERT_TRUE(waitUntil([&] { return chat->messageStore()->messagesBeingDelivered().isEmpty(); }));

    // ---- The member's my page: 圈子 shows the badge on the manager's circle ----
    startOn(phoneB);
    showMyPage();
    ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn() && chat->loginUsername() == chatB; }));
    ASSERT_TRUE(waitUntil([&] { return unreadFrom(chatA) == 1; }));
    TestUi::tap(TestUi::find(myPage, "tab2"));
    const QString circleName = QStringLiteral("guanli的圈子");
    ASSERT_TRUE(waitUntil([&] { return friendRow(circleName) != nullptr; })) << server->log().toStdString();
    EXPECT_TRUE(waitUntil([&] { return ChatRoadSteps::badgeOf(myPage, circleName) == 1; }))
        << "badge " << ChatRoadSteps::badgeOf(myPage, circleName);
    EXPECT_EQ(DBCircle().getAllCircles().value(0).usernameIm(), chatA) << "the circle is written to at its maker's";
    savePicture("chat_member_circle_badge_568");
}

// A remark the user gives a friend names the friend in the community too, also after the
// community home took the relation list again.
TEST_F(ChatBetweenTwoPeopleRoadTest, ARemarkGivenAFriendNamesHimOnHisPostsInTheCommunity)
{
    newUserOn(phoneB, kPhoneB, "xiaobei");
    ASSERT_FALSE(HasFatalFailure());
    const QString serverIdB = DBUser().findWithUid("1").value("serverID").toString();
    newUserOn(phoneA, kPhoneA, "xiaoan");
    ASSERT_FALSE(HasFatalFailure());
    const QString serverIdA = DBUser().findWithUid("1").value("serverID").toString();
    showMyPage();
    ASSERT_NO_FATAL_FAILURE(ChatRoadSteps::askForAFriend(myPage, kPhoneB));
    startOn(phoneB);
    ASSERT_NO_FATAL_FAILURE(ChatRoadSteps::agreeToTheFirstRequest(window.get()));

    // ---- B posts on a column board from his phone ----
    QVariantMap topic{{"user_id", serverIdB}, {"club_id", "9101"}, {"content", "今天称了一下，掉了两斤"}};
    bool answered = false;
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_topic_save(
        topic, [&](const QVariant&, const std::optional<ClientError>& error) {
            EXPECT_FALSE(error) << (error ? error->domain().toStdString() : std::string());
            answered = true;
        });
    ASSERT_TRUE(waitUntil([&] { return answered; }));

    // ---- A calls B "老同学" on B's page ----
    startOn(phoneA);
    showMyPage();
    TestUi::tap(TestUi::find(myPage, "tab1"));
    ASSERT_TRUE(waitUntil([&] { return friendRow("xiaobei") != nullptr; })) << server->log().toStdString();
    ASSERT_TRUE(TestUi::tap(friendRow("xiaobei")));
    FamilyAndFriendInfoViewController* page = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (page = qobject_cast<FamilyAndFriendInfoViewController*>(myNavigation->topViewController())); }))
        << TestUi::alertMessage().toStdString();
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(page->nickNameTextField()));
    QTest::keyClick(page->nickNameTextField(), Qt::Key_A, Qt::ControlModifier);
    TestUi::type(page->nickNameTextField(), QStringLiteral("老同学"));
    QTest::keyClick(page->nickNameTextField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return DBFriend().getAllFriends().value(0).remark() == QStringLiteral("老同学"); }))
        << server->log().toStdString();
    myNavigation->popToRootViewController(false);
    TestUi::settle();

    // ---- The community home takes the relation list again; B's posts show the remark ----
    NavigationController* community = showRoot(new ZazAzozuvMainViewController);
    ASSERT_TRUE(waitUntil([&] { return RelationRemarks::getRemarkWithUserId(serverIdA, QString()) == "xiaoan"; }))
        << "the relation list was written to the remarks";
    community->pushViewController(Destinations::postsList.make(QStringLiteral("user_topic"), serverIdB), false);
    PostsTableViewCell* row = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        const auto rows = community->topViewController()->findChildren<PostsTableViewCell*>(QStringLiteral("postRow0"));
        row = rows.isEmpty() ? nullptr : rows.first();
        return row && row->isVisible();
    })) << server->log().toStdString();
    EXPECT_EQ(TestUi::text(TestUi::find(row, "accountName")), QStringLiteral("老同学"));
    savePicture("remark_on_friends_posts_568");
}

// The account signs in on another phone: the chat service ends this phone's session and this
// phone learns it at once, signing out as after a session the server took over, before anything
// more goes out as the account.
TEST_F(ChatBetweenTwoPeopleRoadTest, ASignInOnAnotherPhoneSignsThisOneOutBeforeItWritesAgain)
{
    ChatClient* chat = ChatClient::sharedClient();
    const QString chatB = newUserOn(phoneB, kPhoneB, "xiaobei");
    ASSERT_FALSE(HasFatalFailure());
    const QString chatA = newUserOn(phoneA, kPhoneA, "xiaoan");
    ASSERT_FALSE(HasFatalFailure());
    // A phone A signed in on, as every later launch is.
    ASSERT_NO_FATAL_FAILURE(ChatRoadSteps::signOutAndInAgain(window.get(), kPhoneA, QStringLiteral("pass-5678")));
    ASSERT_TRUE(waitUntil([] { return TestUi::findWidget(nullptr, "loginBtn") == nullptr; })) << TestUi::alertMessage().toStdString();
    TestUi::dismissAlerts();
    const QString chatPasswordA = ChatAccountCredentials::password();
    showMyPage();
    ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn() && chat->loginUsername() == chatA; }));
    myNavigation->pushViewController(Destinations::chat.make(chatB, "xiaobei", "0"), false);
    auto* aChat = qobject_cast<ChatViewController*>(myNavigation->topViewController());
    ASSERT_NE(aChat, nullptr);
    typeAndSend(aChat, "我先走了");
    ASSERT_TRUE(waitUntil([&] { return chat->messageStore()->messagesBeingDelivered().isEmpty(); }));

    // ---- The other phone signs A's chat account in ----
    AnotherPhonesChat otherPhone;
    bool signedIn = false;
    otherPhone.asyncLoginWithUsername(chatA, chatPasswordA,
                                      [&](const QVariantMap&, const std::optional<ChatError>& error) { signedIn = !error; });
    ASSERT_TRUE(waitUntil([&] { return signedIn; }));

    // ---- This phone: signed out at once, the sign-in screen and the take-over's words ----
    ASSERT_TRUE(waitUntil([] { return TestUi::findWidget(nullptr, "loginBtn") != nullptr; }))
        << "signed out without waiting for a request";
    EXPECT_FALSE(chat->isLoggedIn());
    EXPECT_TRUE(waitUntil([] { return TestUi::alertMessage() == SessionKickedMessage; })) << TestUi::alertMessage().toStdString();
    EXPECT_TRUE(DBUser().getUserSession().isEmpty());
    savePicture("chat_taken_over_568");

    // ---- B hears only what A wrote before ----
    TestUi::dismissAlerts();
    startOn(phoneB);
    showMyPage();
    ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn() && chat->loginUsername() == chatB; }));
    ASSERT_TRUE(waitUntil([&] { return unreadFrom(chatA) == 1; }));
    TestUi::settle();
    EXPECT_EQ(unreadFrom(chatA), 1);
}
