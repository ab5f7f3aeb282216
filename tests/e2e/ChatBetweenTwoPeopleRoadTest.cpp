// Chat between two people from their sign-up, against the dev server program and one chat-service
// folder: two phones (two homes, used in turn in this process) register in the app, become
// friends, and write to each other; one of them is then a circle's manager who writes to a member
// from the member list, and reads the answer at his next start. A manager the keeper's command
// made, signed in afresh, writes from his home's member list before any other screen signed him
// in to chat. A session taken over right after a registration signs the phone out with its
// words, and a circle its maker deleted offers its member nothing on the page his phone kept,
// shows the server's words on every tab of its home, and leaves his lists and the ranking. A post
// that leaves a circle leaves the topic count on the circle's head, on its author's phone and on
// its reader's.
#include "ChatRoadSteps.h"
#include "CircleOfTwo.h"
#include "CircleRoadSteps.h"
#include "DevServerProcess.h"

#include "DevServerDatabase.h"

#include "account/rules/ChatAccountCredentials.h"
#include "api/QuenvarClient.h"
#include "api/QuenvarClientForZazAzozuv.h"
#include "api/ReplyEnvelope.h"
#include "app/AppDelegate.h"
#include "chat/ChatToolBar.h"
#include "chat/ChatViewController.h"
#include "chat/KtChatViewBaseCell.h"
#include "chat/MyPersonalMessagesViewController.h"
#include "chat/SystemMessagesCell.h"
#include "community/ZazAzozuvMainViewController.h"
#include "community/admin/CircleTheMainViewController.h"
#include "community/admin/CreateMyCircleViewController.h"
#include "community/admin/CreatedCircleHomeEntertainmentViewController.h"
#include "community/admin/ManagerCategoryPersonViewController.h"
#include "community/admin/ManagerCategoryViewController.h"
#include "community/admin/ManagerGategoryAddGroupViewController.h"
#include "community/circles/AddCircleListViewController.h"
#include "community/circles/AddCirclePopularViewCell.h"
#include "community/circles/CircleHomeContainer.h"
#include "community/circles/CircleHomeHeadCell.h"
#include "community/circles/CircleTopicFeed.h"
#include "community/circles/CreateMyCircleSettingController.h"
#include "community/circles/CreatedCircleHomeMemberViewController.h"
#include "community/circles/CreatedCircleHomeMember_InvisterViewController.h"
#include "community/circles/CreatedCircleHomePostsListViewController.h"
#include "community/circles/CreatedCircleHomeViewController.h"
#include "community/circles/PopularCircleRankingViewController.h"
#include "community/details/PostsDetailsViewController.h"
#include "community/posts/MyPublishedTopicsViewController.h"
#include "community/posts/MyTopicsViewController.h"
#include "community/posts/PostListScreen.h"
#include "community/posts/PostsTableViewCell.h"
#include "community/posts/ServerPostListSource.h"
#include "platform/kit/ImageView.h"
#include "ui/GenderHead.h"
#include "ui/ImageLibrary.h"
#include "system/SystemViewController.h"
#include "chat/MySystemMessagesViewController.h"
#include "community/ShowRemindUserButton.h"
#include "community/details/ShowRemindUsersCell.h"
#include "community/details/RemindUserSeeCell.h"
#include "community/details/RemindPeopleSeeViewController.h"
#include "platform/foundation/Json.h"
#include "platform/kit/TextView.h"
#include "platform/kit/SegmentedControl.h"
#include "community/details/ReleaseTopicViewController.h"
#include "people/FamilyAndFriendInfoViewController.h"
#include "people/MyListTableViewCell.h"
#include "people/MyViewController.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/BadgeView.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImagePickerController.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PopupMenu.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/SoftKeyboard.h"
#include "platform/kit/Switch.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TextField.h"
#include "platform/kit/Transition.h"
#include "platform/kit/Window.h"
#include "platform/sdk/ChatClient.h"
#include "store/DBCircle.h"
#include "store/DBFriend.h"
#include "store/DBUser.h"
#include "store/RelationRemarks.h"
#include "ui/Destinations.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestFailView.h"

#include "support/ClientCompletionRecorder.h"
#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const QString kPhoneA = QStringLiteral("13900139011");
const QString kPhoneB = QStringLiteral("13900139012");

using ChatRoadSteps::messageLines;
using ChatRoadSteps::openAllMembers;
using ChatRoadSteps::openMemberChat;
using ChatRoadSteps::settleRows;
using ChatRoadSteps::typeAndSend;
using ChatRoadSteps::unreadFrom;
using ChatRoadSteps::waitUntil;

// The chat client of another phone of the same machine.
class AnotherPhonesChat : public ChatClient
{
};

// The row of a post in a list on screen, or -1.
int rowOf(PostListScreen* screen, const QString& topicId)
{
    const QList<PostList::Row>& rows = screen->list()->rows();
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i)->posts()->topicId() == topicId)
            return i;
    return -1;
}

// The user behind a chat account of the dev server.
qint64 serverIdOfChatAccount(const QString& chatAccount)
{
    return chatAccount.mid(QStringLiteral("quenvar").size()).toLongLong();
}

// The heads the received rows of a chat show, top to bottom.
QStringList receivedHeads(ChatViewController* chat)
{
    QList<KtChatViewBaseCell*> rows;
    for (KtChatViewBaseCell* row : chat->tableView()->findChildren<KtChatViewBaseCell*>())
        if (row->isVisible() && !row->messageModel().isSender)
            rows << row;
    std::sort(rows.begin(), rows.end(), [chat](KtChatViewBaseCell* a, KtChatViewBaseCell* b) {
        return a->mapTo(chat, QPoint()).y() < b->mapTo(chat, QPoint()).y();
    });
    QStringList heads;
    for (KtChatViewBaseCell* row : rows)
        heads << row->shownHeadImageName();
    return heads;
}

class ChatBetweenTwoPeopleRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid() && phoneA.isValid() && phoneB.isValid() && chatService.isValid());
        server = std::make_unique<DevServerProcess>(data.path());
        server->setOptions({QStringLiteral("--chat-service"), chatService.path()});
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        circles = std::make_unique<CircleOfTwo>(*server, data.path());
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
    void serverExecutes(const QString& sql, const QVariantList& values) { ASSERT_TRUE(circles->serverExecutes(sql, values)); }

    QString chatAccountOfOwner() const { return ChatAccountCredentials::username(); }

    // What another phone signed in as this user sends, beside the app: the server's reply.
    QVariantMap anotherPhoneSends(const QString& userId, const QString& session, const QString& path, const QUrlQuery& form)
    {
        return circles->sends({userId, session}, path, form);
    }

    // "quanzhu" registers on phone A and "xiaobei" on phone B: the maker and the member of the
    // circles a case makes, phone B's app shown last.
    void aMakerAndAMember()
    {
        newUserOn(phoneA, kPhoneA, "quanzhu");
        ASSERT_FALSE(HasFatalFailure());
        circles->maker = CircleOfTwo::signedIn();
        newUserOn(phoneB, kPhoneB, "xiaobei");
        ASSERT_FALSE(HasFatalFailure());
        circles->member = CircleOfTwo::signedIn();
    }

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
    std::unique_ptr<CircleOfTwo> circles;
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
    // B's answer shows B's head, as the member list does: he has no picture, so his gender's.
    DevServerDatabase database(data.path());
    ASSERT_TRUE(database.openToRead(nullptr));
    const QString genderHeadB = GenderHead::imageName(
        database.row(QStringLiteral("SELECT gender FROM profiles WHERE user_id = ?"), {serverIdOfChatAccount(chatB)})
            .value("gender")
            .toInt());
    EXPECT_EQ(receivedHeads(aChat), QStringList{genderHeadB}) << "not the app's picture";
    savePicture("chat_manager_answer_568");

    // ---- 会员私信 names B with his last message; A answers from there ----
    NavigationController* aStack = home->navigationController();
    MyPersonalMessagesViewController* personal = ChatRoadSteps::openPersonalMessages(home);
    ASSERT_NE(personal, nullptr) << server->log().toStdString();
    ASSERT_EQ(personal->dataArray().size(), 1);
    const QVariantMap heard = personal->dataArray().first().toMap();
    EXPECT_EQ(heard.value("message_user_name").toString(), chatB);
    EXPECT_EQ(heard.value("private_last").toString(), "好的，准时到");
    // The writer by his name, as the member list names him, not by his chat account.
    TestUi::settle();
    QWidget* heardRow = personal->tableView()->cellForRow({0, 0});
    ASSERT_NE(heardRow, nullptr);
    EXPECT_EQ(TestUi::text(TestUi::findWidget(heardRow, "name")), QStringLiteral("xiaomei"));
    savePicture("chat_manager_personal_messages_568");
    ASSERT_TRUE(TestUi::tap(heardRow));
    ASSERT_TRUE(waitUntil([&] { return (aChat = qobject_cast<ChatViewController*>(aStack->topViewController())); }));
    EXPECT_EQ(aChat->chatter(), chatB);
    EXPECT_EQ(aChat->title(), QStringLiteral("xiaomei"));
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
// the badge, as the circle is written to at its maker's chat account; the circle's details open
// that conversation, and once it is read the badge is gone, also at the next start.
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

    // ---- The row opens the circle; its details' "发消息" opens the conversation the badge counts ----
    ASSERT_TRUE(TestUi::tap(friendRow(circleName)));
    CircleHomeContainer* circleHome = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (circleHome = qobject_cast<CircleHomeContainer*>(myNavigation->topViewController())); }));
    auto* feed = qobject_cast<CircleTopicFeed*>(circleHome->childAt(0));
    ASSERT_NE(feed, nullptr);
    ASSERT_TRUE(waitUntil([&] { return feed->headCircle().has_value() && !feed->isBusy(); })) << server->log().toStdString();
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(feed->tableView()->cellForRow({0, 0})));
    QWidget* contact = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (contact = TestUi::findWidget(myNavigation->topViewController(), "contactButton")) && contact->isVisible();
    })) << TestUi::alertMessage().toStdString();
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(contact));
    ChatViewController* bChat = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (bChat = qobject_cast<ChatViewController*>(myNavigation->topViewController())); }));
    ASSERT_TRUE(ChatRoadSteps::waitForLines(bChat, {"< 周六早上七点集合"}));
    myNavigation->popToRootViewController(false);
    TestUi::settle();
    TestUi::tap(TestUi::find(myPage, "tab2"));
    EXPECT_TRUE(waitUntil([&] { return ChatRoadSteps::badgeOf(myPage, circleName) == 0; }))
        << "read, the badge goes: " << ChatRoadSteps::badgeOf(myPage, circleName);

    // ---- And stays gone at the next start ----
    startOn(phoneB);
    showMyPage();
    ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn() && chat->loginUsername() == chatB; }));
    TestUi::tap(TestUi::find(myPage, "tab2"));
    ASSERT_TRUE(waitUntil([&] { return friendRow(circleName) != nullptr; }));
    TestUi::settle();
    EXPECT_EQ(ChatRoadSteps::badgeOf(myPage, circleName), 0);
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

// The remark a user gives a friend names the friend wherever the friend shows up beside him:
// among the members of the user's circle and in the question that removes him, in the people a
// topic may remind ("提醒谁看", with the default head of one without a picture of his own), and
// in the system message that says the friend reminded him of a topic.
TEST_F(ChatBetweenTwoPeopleRoadTest, ARemarkNamesTheFriendInCircleMembersRemindersAndSystemMessages)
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
    // Both open their topics to the other and take his reminders, as each would on the other's
    // permission page.
    for (const auto& [owner, other] : {std::pair{serverIdA, serverIdB}, std::pair{serverIdB, serverIdA}})
        for (const char* flag : {"my_topic", "my_notice"}) {
            serverExecutes(QStringLiteral("INSERT OR REPLACE INTO purviews (user_id, other_id, flag, value) VALUES (?, ?, ?, 1)"),
                           {owner.toLongLong(), other.toLongLong(), QString::fromLatin1(flag)});
            ASSERT_FALSE(HasFatalFailure());
        }

    // ---- A calls B "阿北" on B's page ----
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
    TestUi::type(page->nickNameTextField(), QStringLiteral("阿北"));
    QTest::keyClick(page->nickNameTextField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return RelationRemarks::getRemarkWithUserId(serverIdB, QString()) == QStringLiteral("阿北"); }))
        << server->log().toStdString();
    myNavigation->popToRootViewController(false);
    TestUi::settle();

    // ---- A makes a circle; B is in it ----
    auto* create = qobject_cast<CreateMyCircleViewController*>(Destinations::createMyCircle.make());
    ASSERT_NE(create, nullptr);
    NavigationController* aStack = showRoot(create);
    ASSERT_NO_FATAL_FAILURE(CircleRoadSteps::nameTheNewCircle(create, QStringLiteral("夜跑团"), QStringLiteral("晚上八点，操场见")));
    ASSERT_TRUE(TestUi::tap(create->createButton()));
    CreatedCircleHomeViewController* home = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (home = qobject_cast<CreatedCircleHomeViewController*>(aStack->topViewController())); }))
        << TestUi::alertMessage().toStdString() << server->log().toStdString();
    const QString clubId = home->circle().clubId();

    // ---- 邀请好友加入: B by his remark, as among the members ----
    SegmentedControl* segments = home->segmentControl();
    ASSERT_NE(segments, nullptr);
    Finger::tapAt(segments, segments->segmentRect(1).center());
    auto* members = qobject_cast<CreatedCircleHomeMemberViewController*>(home->member());
    ASSERT_NE(members, nullptr);
    ASSERT_TRUE(waitUntil([&] { return members->members().size() == 1 && !members->isBusy(); }))
        << TestUi::alertMessage().toStdString();
    TestUi::settle();
    ASSERT_TRUE(waitUntil([&] { return TestUi::isTappable(members->inviteButton()); }));
    ASSERT_TRUE(TestUi::tap(members->inviteButton()));
    CreatedCircleHomeMember_InvisterViewController* invite = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (invite = qobject_cast<CreatedCircleHomeMember_InvisterViewController*>(aStack->topViewController()));
    })) << TestUi::alertMessage().toStdString();
    TestUi::settle();
    QWidget* invited = TestUi::findWidget(invite, "person_0_0");
    ASSERT_NE(invited, nullptr);
    EXPECT_EQ(TestUi::text(TestUi::findWidget(invited, "nameLabel")), QStringLiteral("阿北"));
    savePicture(QStringLiteral("remark_in_invite_list_568"));
    ASSERT_NE(invite->navigationItem()->leftBarButtonItem(), nullptr);
    ASSERT_TRUE(TestUi::tap(invite->navigationItem()->leftBarButtonItem()->customView()));
    ASSERT_TRUE(waitUntil([&] { return aStack->topViewController() == home; }));

    serverExecutes(QStringLiteral("INSERT INTO community_club_members (club_id, user_id) VALUES (?, ?)"),
                   {clubId.toLongLong(), serverIdB.toLongLong()});
    ASSERT_FALSE(HasFatalFailure());

    // ---- 成员: B by his remark, in the list and in the question that removes him ----
    Finger::tapAt(segments, segments->segmentRect(0).center());
    Finger::tapAt(segments, segments->segmentRect(1).center());
    ASSERT_TRUE(waitUntil([&] { return members->members().size() == 2 && !members->isBusy(); }))
        << TestUi::alertMessage().toStdString();
    TestUi::settle();
    QWidget* memberRow = members->tableView()->cellForRow({0, 1});
    ASSERT_NE(memberRow, nullptr);
    EXPECT_EQ(TestUi::text(TestUi::findWidget(memberRow, "nameLabel")), QStringLiteral("阿北"));
    savePicture(QStringLiteral("remark_in_circle_members_568"));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(memberRow, "removeMemberButton")));
    EXPECT_EQ(TestUi::alertMessage(), QStringLiteral("确定将阿北移出圈子吗？"));
    ASSERT_TRUE(TestUi::answerAlert(0));

    // ---- 提醒谁看 on a new topic in the circle: B by his remark, with the default head ----
    Finger::tapAt(segments, segments->segmentRect(0).center());
    auto* feed = qobject_cast<CreatedCircleHomePostsListViewController*>(home->childAt(0));
    ASSERT_NE(feed, nullptr);
    ASSERT_TRUE(waitUntil([&] { return TestUi::isTappable(feed->releaseTopicButton()); }));
    ASSERT_TRUE(TestUi::tap(feed->releaseTopicButton()));
    ReleaseTopicViewController* publish = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (publish = qobject_cast<ReleaseTopicViewController*>(aStack->topViewController())); }));
    // At rest, not sliding in: the finger lands on the row it aims at.
    ASSERT_TRUE(waitUntil([&] { return publish->mapTo(publish->window(), QPoint()).x() == 0; }));
    TestUi::settle();
    Finger::tapAt(TestUi::findWidget(publish, "remindSeeView"), QPoint(160, 15));
    RemindPeopleSeeViewController* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = qobject_cast<RemindPeopleSeeViewController*>(aStack->topViewController())); }));
    ASSERT_TRUE(waitUntil([&] { return picker->people().sectionCount() == 1; })) << TestUi::alertMessage().toStdString();
    TestUi::settle();
    auto* person = qobject_cast<RemindUserSeeCell*>(picker->tableView()->cellForRow({0, 0}));
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(TestUi::text(TestUi::findWidget(person, "remindPersonName")), QStringLiteral("阿北"));
    DevServerDatabase database(data.path());
    ASSERT_TRUE(database.openToRead(nullptr));
    const int genderB =
        database.row(QStringLiteral("SELECT gender FROM profiles WHERE user_id = ?"), {serverIdB.toLongLong()}).value("gender").toInt();
    EXPECT_EQ(person->avatar()->image(), ImageLibrary::imageNamed(GenderHead::imageName(genderB)))
        << "B has no picture of his own";
    savePicture(QStringLiteral("remark_in_remind_picker_568"));
    ASSERT_TRUE(TestUi::tap(person));
    picker->sure();
    ASSERT_TRUE(waitUntil([&] { return aStack->topViewController() == publish; }));
    TestUi::settle();
    auto* chosen = qobject_cast<ShowRemindUsersCell*>(publish->remindUsersTableView()->cellForRow({0, 0}));
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->button(0)->title(), QStringLiteral("阿北"));

    // ---- B writes a topic in the circle and reminds A of it ----
    startOn(phoneB);
    bool answered = false;
    QVariantMap reminding{{"user_id", serverIdB}, {"club_id", clubId}, {"content", "今晚一起跑"}, {"user_list", serverIdA}};
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_topic_save(
        reminding, [&](const QVariant&, const std::optional<ClientError>& error) {
            EXPECT_FALSE(error) << (error ? error->domain().toStdString() : std::string());
            answered = true;
        });
    ASSERT_TRUE(waitUntil([&] { return answered; }));

    // ---- A's system messages: "阿北 提醒你看TA的话题" ----
    startOn(phoneA);
    NavigationController* system = showRoot(new SystemViewController);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(window.get(), "messageButton")));
    MySystemMessagesViewController* messages = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (messages = qobject_cast<MySystemMessagesViewController*>(system->topViewController())); }));
    SystemMessagesCell* notice = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        notice = qobject_cast<SystemMessagesCell*>(TestUi::findWidget(messages, "systemMessageRow1_0"));
        return notice && !messages->isBusy();
    })) << server->log().toStdString();
    TestUi::settle();
    EXPECT_EQ(TestUi::text(notice->name()), QStringLiteral("阿北"));
    EXPECT_EQ(TestUi::text(TestUi::findWidget(notice, "content")), QStringLiteral("提醒你看TA的话题"));
    savePicture(QStringLiteral("remark_in_system_messages_568"));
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

// An account registered in the app and not yet signed in again is signed in all the same: when
// another phone takes its session over, at the server or at the chat service, this phone signs
// out with the words that say why.
TEST_F(ChatBetweenTwoPeopleRoadTest, ASessionTakenOverRightAfterRegistrationSignsOutWithItsWords)
{
    struct TakeOver {
        const char* name;
        const QTemporaryDir& phone;
        QString number;
        std::function<void()> elsewhere;
    };
    ChatClient* chat = ChatClient::sharedClient();
    const TakeOver takeOvers[] = {
        {"a sign-in on another phone retires the server's session key", phoneA, kPhoneA,
         [&] {
             ClientCompletionRecorder otherPhone;
             QuenvarClient::sharedClient()->Load({{"user_name", kPhoneA}, {"password", "pass-5678"}}, otherPhone.block());
             ASSERT_TRUE(otherPhone.wait());
             ASSERT_FALSE(otherPhone.error());
             // The my page asks the server for the relation list each time it shows again.
             myNavigation->pushViewController(new QuenvarBaseViewController, false);
             TestUi::settle();
             myNavigation->popViewController(false);
         }},
        {"another phone signs in to the chat account", phoneB, kPhoneB,
         [&] {
             AnotherPhonesChat otherPhone;
             bool signedIn = false;
             otherPhone.asyncLoginWithUsername(ChatAccountCredentials::username(), ChatAccountCredentials::password(),
                                               [&](const QVariantMap&, const std::optional<ChatError>& error) {
                                                   signedIn = !error;
                                               });
             ASSERT_TRUE(waitUntil([&] { return signedIn; }));
         }},
    };
    for (const TakeOver& takeOver : takeOvers) {
        SCOPED_TRACE(takeOver.name);
        const QString chatAccount = newUserOn(takeOver.phone, takeOver.number, "xinren");
        ASSERT_FALSE(HasFatalFailure());
        showMyPage();
        ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn() && chat->loginUsername() == chatAccount; }));
        TestUi::settle();

        takeOver.elsewhere();
        ASSERT_FALSE(HasFatalFailure());

        ASSERT_TRUE(waitUntil([] { return TestUi::findWidget(nullptr, "loginBtn") != nullptr; })) << server->log().toStdString();
        EXPECT_TRUE(waitUntil([] { return TestUi::alertMessage() == SessionKickedMessage; }))
            << "signed out without a word: " << TestUi::alertMessage().toStdString();
        EXPECT_TRUE(DBUser().getUserSession().isEmpty());
        savePicture(QStringLiteral("registered_then_taken_over_%1_568").arg(&takeOver == takeOvers ? "server" : "chat"));
        TestUi::dismissAlerts();
    }
}

// A circle its maker deleted, opened by a member from the page his phone kept of it: the
// server's words show, and nothing on the circle's home acts on the circle any more.
TEST_F(ChatBetweenTwoPeopleRoadTest, ACircleItsMakerDeletedOffersItsMemberNothingOnThePageHisPhoneKept)
{
    // ---- A registers and creates a circle on his phone ----
    newUserOn(phoneA, kPhoneA, "quanzhu");
    ASSERT_FALSE(HasFatalFailure());
    auto* create = qobject_cast<CreateMyCircleViewController*>(Destinations::createMyCircle.make());
    ASSERT_NE(create, nullptr);
    NavigationController* aStack = showRoot(create);
    ASSERT_NO_FATAL_FAILURE(CircleRoadSteps::nameTheNewCircle(create, QStringLiteral("夜跑团"), QStringLiteral("晚上八点，操场见")));
    ASSERT_TRUE(TestUi::tap(create->createButton()));
    CreatedCircleHomeViewController* home = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (home = qobject_cast<CreatedCircleHomeViewController*>(aStack->topViewController())); }))
        << TestUi::alertMessage().toStdString() << server->log().toStdString();
    const QVariantMap circle = home->circleDic();
    const QString clubId = home->circle().clubId();
    ASSERT_FALSE(clubId.isEmpty());

    // ---- B registers, is a member, and opens the circle once: his phone keeps its page ----
    newUserOn(phoneB, kPhoneB, "xiaobei");
    ASSERT_FALSE(HasFatalFailure());
    serverExecutes(QStringLiteral("INSERT INTO community_club_members (club_id, user_id) VALUES (?, ?)"),
                   {clubId.toLongLong(), DBUser().findWithUid("1").value("serverID").toLongLong()});
    ASSERT_FALSE(HasFatalFailure());
    showMyPage();
    TestUi::tap(TestUi::find(myPage, "tab2"));
    ASSERT_TRUE(waitUntil([&] { return friendRow("夜跑团") != nullptr; })) << server->log().toStdString();
    ASSERT_TRUE(TestUi::tap(friendRow("夜跑团")));
    ASSERT_TRUE(waitUntil([&] { return (home = qobject_cast<CreatedCircleHomeViewController*>(myNavigation->topViewController())); }));
    const auto settingsButton = [&home]() -> QWidget* {
        BarButtonItem* item = home->navigationItem()->rightBarButtonItem();
        return item ? item->customView() : nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return TestUi::isTappable(settingsButton()); }));

    // ---- A deletes the circle from its settings ----
    startOn(phoneA);
    aStack = showRoot(Destinations::createdCircleHome.make(circle));
    home = qobject_cast<CreatedCircleHomeViewController*>(aStack->topViewController());
    ASSERT_NE(home, nullptr);
    CreateMyCircleSettingController* settings = CircleRoadSteps::openFromTheHome(home);
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->actionButton()->objectName(), "deleteCircleButton");
    ASSERT_TRUE(TestUi::tap(settings->actionButton()));
    ASSERT_TRUE(TestUi::answerAlert(1));
    ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == QStringLiteral("圈子已删除！"); }))
        << TestUi::alertMessage().toStdString() << server->log().toStdString();

    // ---- B opens the circle from what his phone still shows of it, at both heights ----
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        ScreenProfile::setHeight(height);
        startOn(phoneB);
        NavigationController* bStack = showRoot(new QuenvarBaseViewController);
        bStack->pushViewController(Destinations::createdCircleHome.make(circle), false);
        home = qobject_cast<CreatedCircleHomeViewController*>(bStack->topViewController());
        ASSERT_NE(home, nullptr);
        auto* feed = qobject_cast<CreatedCircleHomePostsListViewController*>(home->childAt(0));
        ASSERT_NE(feed, nullptr);
        ASSERT_TRUE(waitUntil([&] { return feed->requestFailView()->isVisible() && !feed->isBusy(); }))
            << server->log().toStdString();
        TestUi::settle();
        EXPECT_TRUE(feed->headCircle().has_value()) << "the page the phone kept shows under the server's words";
        EXPECT_FALSE(TestUi::isTappable(settingsButton())) << "no settings of a circle that is gone";
        EXPECT_FALSE(TestUi::isTappable(feed->releaseTopicButton()));
        savePicture(QStringLiteral("deleted_circle_kept_page_%1").arg(height));
    }
    home->showChild(1);
    auto* members = qobject_cast<CreatedCircleHomeMemberViewController*>(home->member());
    ASSERT_NE(members, nullptr);
    ASSERT_TRUE(waitUntil([&] { return members->isVisible() && !members->isBusy(); }));
    TestUi::dismissAlerts();
    EXPECT_FALSE(TestUi::isTappable(members->inviteButton()));
    home->showChild(2);
    auto* games = qobject_cast<CreatedCircleHomeEntertainmentViewController*>(home->entertainment());
    ASSERT_NE(games, nullptr);
    EXPECT_FALSE(TestUi::isTappable(games->compareButton()));
}

// The maker deletes his circle and leaves its settings before the server's late answer: the
// deletion still completes on his phone, whose circle table and "我的圈子" let the circle go.
TEST_F(ChatBetweenTwoPeopleRoadTest, ACircleDeletedByItsMakerLeavesHisListsWhenHeLeftTheSettingsBeforeTheAnswer)
{
    newUserOn(phoneA, kPhoneA, "quanzhu");
    ASSERT_FALSE(HasFatalFailure());
    auto* create = qobject_cast<CreateMyCircleViewController*>(Destinations::createMyCircle.make());
    ASSERT_NE(create, nullptr);
    showRoot(create);
    ASSERT_NO_FATAL_FAILURE(CircleRoadSteps::nameTheNewCircle(create, QStringLiteral("夜跑团"), QStringLiteral("晚上八点，操场见")));
    ASSERT_TRUE(TestUi::tap(create->createButton()));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<CreatedCircleHomeViewController*>(create->navigationController()->topViewController()); }))
        << TestUi::alertMessage().toStdString() << server->log().toStdString();
    const QString clubId = qobject_cast<CreatedCircleHomeViewController*>(create->navigationController()->topViewController())->circle().clubId();
    const auto stored = [&clubId] {
        for (const Circle& kept : DBCircle().getAllCircles())
            if (kept.clubId() == clubId)
                return true;
        return false;
    };
    ASSERT_TRUE(stored());

    // The deletion's answer comes late from now on. The server restarts for it once the new
    // circle's home has its first page, since a restart cuts what is under way.
    auto* made = qobject_cast<CreatedCircleHomeViewController*>(create->navigationController()->topViewController());
    ASSERT_TRUE(waitUntil([&] {
        BarButtonItem* item = made->navigationItem()->rightBarButtonItem();
        return item && TestUi::isTappable(item->customView());
    }));
    server->setReplyDelay(1500, {QStringLiteral("user_club_del")});
    ASSERT_TRUE(server->restart()) << server->log().toStdString();

    // ---- A on his community home opens the circle, its settings, and deletes it ----
    startOn(phoneA);
    auto* hub = new ZazAzozuvMainViewController;
    NavigationController* stack = showRoot(hub);
    QWidget* tile = nullptr;
    ASSERT_TRUE(waitUntil([&] { return !hub->isBusy() && (tile = TestUi::findWidget(hub, "circleTile_0")); }))
        << server->log().toStdString();
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(tile));
    CreatedCircleHomeViewController* home = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (home = qobject_cast<CreatedCircleHomeViewController*>(stack->topViewController())); }));
    CreateMyCircleSettingController* settings = CircleRoadSteps::openFromTheHome(home);
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->actionButton()->objectName(), "deleteCircleButton");
    const qsizetype answered = server->log().count(QStringLiteral("user_club_del"));
    // ---- He leaves the settings at once, before the answer ----
    ASSERT_TRUE(CircleRoadSteps::actAndLeaveBeforeTheAnswer(settings));

    ASSERT_TRUE(waitUntil([&] { return server->log().count(QStringLiteral("user_club_del")) > answered && !stored(); }))
        << "the deletion the server took left the circle on the phone: " << server->log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(hub, "circleTile_0") == nullptr; }))
        << "\"我的圈子\" still shows the deleted circle";
}

// The maker deletes his circle from another phone while a member is on its home: whichever of
// the home's requests the server refuses next, the home reads the circle again and, the circle
// gone, offers nothing more that acts on it (no publishing, no settings, no inviting).
TEST_F(ChatBetweenTwoPeopleRoadTest, ACircleDeletedUnderItsMembersHomeSwitchesTheHomeOffAtTheNextRefusal)
{
    ASSERT_NO_FATAL_FAILURE(aMakerAndAMember());
    const auto settingsButton = [](CreatedCircleHomeViewController* home) -> QWidget* {
        BarButtonItem* item = home->navigationItem()->rightBarButtonItem();
        return item ? item->customView() : nullptr;
    };

    const struct {
        const char* name;
        bool publishes;  // else the member list is what he opens
    } ways[] = {{"publishing", true}, {"the member list", false}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const QString clubId =
            circles->makePublicCircle(QString::fromUtf8(way.publishes ? "夜跑团" : "晨练团"), QStringLiteral("晚上八点，操场见"));
        ASSERT_FALSE(clubId.isEmpty());

        // ---- B is on the circle's home, loaded ----
        startOn(phoneB);
        NavigationController* stack = showRoot(new QuenvarBaseViewController);
        const CircleOfTwo::Home opened = CircleOfTwo::openHome(stack, clubId);
        CreatedCircleHomeViewController* home = opened.home;
        CreatedCircleHomePostsListViewController* feed = opened.feed;
        ASSERT_NE(home, nullptr);
        ASSERT_TRUE(waitUntil([&] { return TestUi::isTappable(settingsButton(home)) && !feed->isBusy(); }))
            << TestUi::alertMessage().toStdString();
        TestUi::settle();
        ASSERT_TRUE(TestUi::isTappable(feed->releaseTopicButton()));

        // ---- The maker deletes it from his phone ----
        QUrlQuery which;
        which.addQueryItem(QStringLiteral("club_id"), clubId);
        ASSERT_EQ(circles->makerSends(QStringLiteral("v5/healths/user_club_del.json"), which).value("status").toMap().value("code").toInt(),
                  20000);

        if (way.publishes) {
            // ---- B writes a topic: the server refuses it, his text stays ----
            ASSERT_TRUE(TestUi::tap(feed->releaseTopicButton()));
            ReleaseTopicViewController* publish = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (publish = qobject_cast<ReleaseTopicViewController*>(stack->topViewController())); }));
            TestUi::settle();
            ASSERT_TRUE(TestUi::tap(publish->contentTextView()));
            TestUi::type(publish->contentTextView(), QStringLiteral("今晚跑五公里"));
            ASSERT_TRUE(TestUi::tap(publish->navigationItem()->rightBarButtonItem()->customView()));
            ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == QStringLiteral("该圈子不存在！"); }))
                << TestUi::alertMessage().toStdString();
            TestUi::dismissAlerts();
            EXPECT_EQ(publish->contentTextView()->text(), QStringLiteral("今晚跑五公里"));
            ASSERT_TRUE(TestUi::tap(publish->navigationItem()->leftBarButtonItem()->customView()));
            ASSERT_TRUE(waitUntil([&] { return stack->topViewController() == home; }));
        } else {
            // ---- B opens 成员: the server refuses the list ----
            SegmentedControl* segments = home->segmentControl();
            ASSERT_NE(segments, nullptr);
            Finger::tapAt(segments, segments->segmentRect(1).center());
            auto* members = qobject_cast<CreatedCircleHomeMemberViewController*>(home->member());
            ASSERT_NE(members, nullptr);
            ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == QStringLiteral("该圈子不存在！"); }))
                << TestUi::alertMessage().toStdString();
            TestUi::dismissAlerts();
        }

        // ---- The home no longer offers what acts on the circle ----
        ASSERT_TRUE(waitUntil([&] {
            TestUi::dismissAlerts();
            return !TestUi::isTappable(settingsButton(home)) && !feed->isBusy();
        })) << "the gear stays: " << server->log().toStdString();
        TestUi::dismissAlerts();
        TestUi::settle();
        EXPECT_FALSE(feed->releaseTopicButton()->isVisible()) << "no publishing in a circle that is gone";
        auto* members = qobject_cast<CreatedCircleHomeMemberViewController*>(home->member());
        ASSERT_NE(members, nullptr);
        EXPECT_FALSE(members->isInvitingOffered()) << "no inviting into a circle that is gone";
        savePicture(QStringLiteral("deleted_circle_under_home_%1").arg(way.publishes ? "publish" : "members"));
    }
}

// The maker deletes his circle from another phone while a member, who opened it from his
// community home, has its home open on 成员: the next showing of 成员 tells him the server's
// words, and every tab of the home shows them on the failure panel, with no band left where the
// invite button was and nothing that acts on the circle; his community home's "我的圈子" and his
// phone's circle table no longer hold the circle, at both heights.
TEST_F(ChatBetweenTwoPeopleRoadTest, ACircleDeletedUnderItsMemberShowsTheServersWordsOnEveryTabAndLeavesHisLists)
{
    ASSERT_NO_FATAL_FAILURE(aMakerAndAMember());
    const auto tileTitles = [](QWidget* hub) {
        QStringList titles;
        for (Button* tile : hub->findChildren<Button*>())
            if (tile->objectName().startsWith(QLatin1String("circleTile_")))
                titles << tile->title();
        return titles;
    };
    const auto tileOf = [](QWidget* hub, const QString& name) -> Button* {
        for (Button* tile : hub->findChildren<Button*>())
            if (tile->objectName().startsWith(QLatin1String("circleTile_")) && tile->title().contains(name))
                return tile;
        return nullptr;
    };
    const auto tapSegment = [](CreatedCircleHomeViewController* home, int index) {
        SegmentedControl* segments = home->segmentControl();
        ASSERT_NE(segments, nullptr);
        Finger::tapAt(segments, segments->segmentRect(index).center());
        ASSERT_TRUE(waitUntil([&] { return home->currentSelectedController() == home->childAt(index); }));
    };

    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        ScreenProfile::setHeight(height);
        const QString name = height == 568 ? QStringLiteral("晨练团") : QStringLiteral("夜跑团");
        const QString clubId = circles->makePublicCircle(name);
        ASSERT_FALSE(clubId.isEmpty());

        // ---- B opens the circle from his community home and looks at its members ----
        startOn(phoneB);
        auto* hub = new ZazAzozuvMainViewController;
        NavigationController* stack = showRoot(hub);
        ASSERT_TRUE(waitUntil([&] { return tileOf(hub, name) != nullptr && !hub->isBusy(); }))
            << tileTitles(hub).join(u',').toStdString() << server->log().toStdString();
        TestUi::settle();
        ASSERT_TRUE(TestUi::tap(tileOf(hub, name)));
        CreatedCircleHomeViewController* home = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (home = qobject_cast<CreatedCircleHomeViewController*>(stack->topViewController())); }));
        auto* feed = qobject_cast<CreatedCircleHomePostsListViewController*>(home->childAt(0));
        ASSERT_NE(feed, nullptr);
        ASSERT_TRUE(waitUntil([&] { return home->navigationItem()->rightBarButtonItem() != nullptr && !feed->isBusy(); }));
        ASSERT_NO_FATAL_FAILURE(tapSegment(home, 1));
        auto* members = qobject_cast<CreatedCircleHomeMemberViewController*>(home->member());
        ASSERT_NE(members, nullptr);
        ASSERT_TRUE(waitUntil([&] { return members->members().size() == 2 && !members->isBusy(); }));
        TestUi::settle();
        ASSERT_TRUE(waitUntil([&] { return TestUi::isTappable(members->inviteButton()); }));
        ASSERT_TRUE(DBCircle().getAllCircles().size() >= 1);

        // ---- A deletes it from his phone ----
        QUrlQuery which;
        which.addQueryItem(QStringLiteral("club_id"), clubId);
        ASSERT_EQ(circles->makerSends(QStringLiteral("v5/healths/user_club_del.json"), which).value("status").toMap().value("code").toInt(),
                  20000);

        // ---- B goes to 圈子 and back to 成员: the server's words ----
        ASSERT_NO_FATAL_FAILURE(tapSegment(home, 0));
        ASSERT_NO_FATAL_FAILURE(tapSegment(home, 1));
        ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == QStringLiteral("该圈子不存在！"); }))
            << TestUi::alertMessage().toStdString();
        TestUi::dismissAlerts();
        ASSERT_TRUE(waitUntil([&] {
            TestUi::dismissAlerts();
            return !members->isInvitingOffered() && !feed->isBusy() && !members->isBusy();
        })) << server->log().toStdString();
        TestUi::settle();
        EXPECT_TRUE(TestUi::alertMessages().isEmpty()) << TestUi::alertMessages().join(u'|').toStdString();

        // The panel covers the whole page: no band, no member rows, nothing to reload or invite.
        RequestFailView* panel = members->requestFailView();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->geometry(), members->rect());
        EXPECT_EQ(panel->messageLabel()->text(), QStringLiteral("该圈子不存在！"));
        EXPECT_FALSE(TestUi::isTappable(members->inviteButton()));
        EXPECT_EQ(members->tableView()->y(), 0) << "no band where the invite bar was";
        if (QWidget* row = TestUi::findWidget(members, "member_0"))
            EXPECT_FALSE(TestUi::isTappable(row)) << "the members the page kept show through";
        savePicture(QStringLiteral("deleted_circle_members_tab_%1").arg(height));

        // Shown again, 成员 asks nothing more and says the same.
        ASSERT_NO_FATAL_FAILURE(tapSegment(home, 2));
        auto* games = qobject_cast<CreatedCircleHomeEntertainmentViewController*>(home->entertainment());
        ASSERT_NE(games, nullptr);
        TestUi::settle();
        ASSERT_NE(games->requestFailView(), nullptr);
        EXPECT_TRUE(games->requestFailView()->isVisible());
        EXPECT_EQ(games->requestFailView()->messageLabel()->text(), QStringLiteral("该圈子不存在！"));
        EXPECT_FALSE(TestUi::isTappable(games->compareButton()));
        savePicture(QStringLiteral("deleted_circle_games_tab_%1").arg(height));

        // "重新加载" there reads the circle again on 圈子, in view.
        const qsizetype feedReads = server->log().count(QStringLiteral("club_expert_index"));
        ASSERT_TRUE(TestUi::tap(games->requestFailView()->reloadButton()));
        ASSERT_TRUE(waitUntil([&] {
            return home->currentSelectedController() == feed && !feed->isBusy()
                && server->log().count(QStringLiteral("club_expert_index")) > feedReads;
        })) << server->log().toStdString();
        TestUi::settle();
        EXPECT_TRUE(feed->requestFailView()->isVisible());
        EXPECT_EQ(feed->requestFailView()->messageLabel()->text(), QStringLiteral("该圈子不存在！"));
        ASSERT_NO_FATAL_FAILURE(tapSegment(home, 1));
        TestUi::settle();
        EXPECT_FALSE(members->isBusy());
        EXPECT_TRUE(TestUi::alertMessages().isEmpty()) << TestUi::alertMessages().join(u'|').toStdString();
        EXPECT_TRUE(panel->isVisible());

        // ---- His lists no longer hold it, before any of them read the server again ----
        EXPECT_TRUE(waitUntil([&] { return tileOf(hub, name) == nullptr; })) << tileTitles(hub).join(u',').toStdString();
        bool stored = false;
        for (const Circle& kept : DBCircle().getAllCircles())
            stored = stored || kept.clubId() == clubId;
        EXPECT_FALSE(stored) << "the phone's circle table (his my page, the share list) still holds it";

        // ---- Back on his community home: no tile of it ----
        ASSERT_TRUE(TestUi::tap(home->navigationItem()->leftBarButtonItem()->customView()));
        ASSERT_TRUE(waitUntil([&] { return stack->topViewController() == hub && !hub->isBusy(); }));
        TestUi::settle();
        EXPECT_EQ(tileOf(hub, name), nullptr);
        ASSERT_NO_FATAL_FAILURE(TestUi::dismissAlerts());
    }
}

// The maker removes a member from another phone while the member has the circle's 成员 open:
// its next showing tells him the server's words on the failure panel over the list he had, and
// the circle, still there and public, keeps its feed for him to read, but no longer offers him
// its settings or publishing.
TEST_F(ChatBetweenTwoPeopleRoadTest, AMemberRemovedWhileOnTheMembersTabReadsWhyOverTheListHeHad)
{
    ASSERT_NO_FATAL_FAILURE(aMakerAndAMember());
    const QString clubId = circles->makePublicCircle(QStringLiteral("晨练团"));
    ASSERT_FALSE(clubId.isEmpty());

    startOn(phoneB);
    const CircleOfTwo::Home opened = CircleOfTwo::openHome(showRoot(new QuenvarBaseViewController), clubId);
    CreatedCircleHomeViewController* home = opened.home;
    CreatedCircleHomePostsListViewController* feed = opened.feed;
    ASSERT_NE(home, nullptr);
    home->showChild(1);
    auto* members = qobject_cast<CreatedCircleHomeMemberViewController*>(home->member());
    ASSERT_NE(members, nullptr);
    ASSERT_TRUE(waitUntil([&] { return members->members().size() == 2 && !members->isBusy(); }));

    QUrlQuery removal;
    removal.addQueryItem(QStringLiteral("club_id"), clubId);
    removal.addQueryItem(QStringLiteral("view_id"), circles->member.id);
    ASSERT_EQ(circles->makerSends(QStringLiteral("v5/healths/user_club_member_del.json"), removal).value("status").toMap().value("code").toInt(),
              20000);

    home->showChild(0);
    home->showChild(1);
    ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == QStringLiteral("你还不是该圈子的成员！"); }))
        << TestUi::alertMessage().toStdString();
    TestUi::dismissAlerts();
    // The refusal makes the home read the circle again: the server still shows it.
    ASSERT_TRUE(waitUntil([&] {
        TestUi::dismissAlerts();
        return !members->isBusy() && !feed->isBusy();
    }));
    TestUi::settle();
    EXPECT_TRUE(TestUi::alertMessages().isEmpty()) << TestUi::alertMessages().join(u'|').toStdString();
    RequestFailView* panel = members->requestFailView();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->geometry(), members->rect());
    EXPECT_EQ(panel->messageLabel()->text(), QStringLiteral("你还不是该圈子的成员！"));
    if (QWidget* row = TestUi::findWidget(members, "member_0"))
        EXPECT_FALSE(TestUi::isTappable(row)) << "the list he had shows as if he still belonged";
    EXPECT_FALSE(TestUi::isTappable(members->inviteButton()));
    ASSERT_TRUE(waitUntil([&] { return home->navigationItem()->rightBarButtonItem() == nullptr; }))
        << "the settings of a circle he is no longer in";
    EXPECT_FALSE(feed->requestFailView()->isVisible());
    EXPECT_FALSE(feed->releaseTopicButton()->isVisible());

    // "重新加载" reads the circle again on 圈子: he is still out of it.
    const qsizetype feedReads = server->log().count(QStringLiteral("club_expert_index"));
    ASSERT_TRUE(TestUi::tap(panel->reloadButton()));
    ASSERT_TRUE(waitUntil([&] {
        return home->currentSelectedController() == feed && !feed->isBusy()
            && server->log().count(QStringLiteral("club_expert_index")) > feedReads;
    })) << server->log().toStdString();
    TestUi::settle();
    EXPECT_FALSE(feed->requestFailView()->isVisible());
    EXPECT_FALSE(feed->releaseTopicButton()->isVisible());
    EXPECT_EQ(home->navigationItem()->rightBarButtonItem(), nullptr);
}

// The maker removes a member, or deletes the circle, from another phone while the member has the
// circle's settings open over its home. The next switch he flips is refused and flips back, and
// every page of the circle his phone kept follows at once: the settings offer no switch and no
// way out, the home no settings, publishing or inviting, at both heights.
TEST_F(ChatBetweenTwoPeopleRoadTest, KeptPagesOfACircleFollowWhenTheMemberIsRemovedOrTheCircleDeleted)
{
    ASSERT_NO_FATAL_FAILURE(aMakerAndAMember());
    const auto settingsButton = [](CreatedCircleHomeViewController* home) -> QWidget* {
        BarButtonItem* item = home->navigationItem()->rightBarButtonItem();
        return item ? item->customView() : nullptr;
    };
    const struct {
        const char* name;
        bool deleted;  // else the member is removed
        const char* refusal;
    } ways[] = {{"removed", false, "你还不是该圈子的成员！"}, {"deleted", true, "该圈子不存在！"}};
    int made = 0;
    for (const auto& way : ways) {
        for (const int height : {568, 480}) {
            SCOPED_TRACE(std::string(way.name) + " " + std::to_string(height));
            ScreenProfile::setHeight(height);
            const QString clubId = circles->makePublicCircle(QStringLiteral("晨练团%1").arg(++made));
            ASSERT_FALSE(clubId.isEmpty());

            // ---- B has the circle's home open, then its settings over it ----
            startOn(phoneB);
            NavigationController* stack = showRoot(new QuenvarBaseViewController);
            const CircleOfTwo::Home opened = CircleOfTwo::openHome(stack, clubId);
            CreatedCircleHomeViewController* home = opened.home;
            CreatedCircleHomePostsListViewController* feed = opened.feed;
            ASSERT_NE(home, nullptr);
            ASSERT_TRUE(waitUntil([&] { return TestUi::isTappable(settingsButton(home)); }));
            TestUi::settle();
            ASSERT_TRUE(TestUi::isTappable(feed->releaseTopicButton()));
            ASSERT_TRUE(TestUi::tap(settingsButton(home)));
            CreateMyCircleSettingController* settings = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (settings = qobject_cast<CreateMyCircleSettingController*>(stack->topViewController())); }));
            ASSERT_TRUE(waitUntil([&] { return !settings->isBusy() && !settings->purviewSwitches().isEmpty(); }))
                << TestUi::alertMessage().toStdString();
            // At rest, not sliding in.
            ASSERT_TRUE(waitUntil([&] { return TestUi::isTappable(settings->actionButton()); }));
            EXPECT_EQ(settings->actionButton()->title(), QStringLiteral("退出圈子"));
            Switch* flipped = nullptr;
            for (Switch* toggle : settings->purviewSwitches())
                if (!flipped && toggle->isEnabled())
                    flipped = toggle;
            ASSERT_NE(flipped, nullptr);
            const bool wasOn = flipped->isOn();

            // ---- The maker removes him, or deletes the circle, from his phone ----
            QUrlQuery which;
            which.addQueryItem(QStringLiteral("club_id"), clubId);
            if (!way.deleted)
                which.addQueryItem(QStringLiteral("view_id"), circles->member.id);
            const QString path = way.deleted ? QStringLiteral("v5/healths/user_club_del.json")
                                             : QStringLiteral("v5/healths/user_club_member_del.json");
            ASSERT_EQ(circles->makerSends(path, which).value("status").toMap().value("code").toInt(), 20000);

            // ---- B flips a switch: refused, and shown as not made ----
            ASSERT_TRUE(TestUi::tap(flipped));
            ASSERT_TRUE(waitUntil([&] { return TestUi::alertMessage() == QString::fromUtf8(way.refusal); }))
                << TestUi::alertMessage().toStdString() << server->log().toStdString();
            EXPECT_EQ(flipped->isOn(), wasOn) << "the refused change shows as made";
            TestUi::dismissAlerts();

            // ---- Every kept page of the circle follows ----
            ASSERT_TRUE(waitUntil([&] {
                TestUi::dismissAlerts();
                bool anySwitch = false;
                for (Switch* toggle : settings->purviewSwitches())
                    anySwitch = anySwitch || toggle->isEnabled();
                return !anySwitch && !settings->actionButton()->isVisible();
            })) << "the settings still offer switches or 退出圈子: " << server->log().toStdString();
            EXPECT_EQ(flipped->isOn(), wasOn);
            EXPECT_TRUE(settings->stateLabel()->isVisible());
            EXPECT_EQ(settings->stateLabel()->text(), QString::fromUtf8(way.refusal)) << "why nothing is offered";
            TestUi::settle();
            TestUi::saveScreenshot(window.get(), QStringLiteral("circle_settings_kept_%1_%2").arg(way.name).arg(height));
            EXPECT_EQ(home->navigationItem()->rightBarButtonItem(), nullptr) << "the home under it still offers settings";
            EXPECT_FALSE(feed->releaseTopicButton()->isVisible());
            auto* members = qobject_cast<CreatedCircleHomeMemberViewController*>(home->member());
            ASSERT_NE(members, nullptr);
            EXPECT_FALSE(members->isInvitingOffered());

            // ---- Back on the home: nothing that acts on the circle ----
            ASSERT_TRUE(TestUi::tap(settings->navigationItem()->leftBarButtonItem()->customView()));
            ASSERT_TRUE(waitUntil([&] { return stack->topViewController() == home && !feed->isBusy(); }));
            TestUi::dismissAlerts();
            TestUi::settle();
            EXPECT_FALSE(TestUi::isTappable(settingsButton(home)));
            EXPECT_FALSE(feed->releaseTopicButton()->isVisible());
            TestUi::saveScreenshot(window.get(), QStringLiteral("circle_home_kept_%1_%2").arg(way.name).arg(height));
            TestUi::dismissAlerts();
        }
    }
}

// The maker removes a member from another phone while the member has the circle's home open:
// publishing there is refused in words that say why, his text stays, and back on the home
// neither publishing nor the settings are offered any more.
TEST_F(ChatBetweenTwoPeopleRoadTest, AMemberRemovedUnderHisHomeIsToldWhyHisTopicIsRefusedAndOfferedNoMore)
{
    ASSERT_NO_FATAL_FAILURE(aMakerAndAMember());
    const QString clubId = circles->makePublicCircle(QStringLiteral("夜跑团"));
    ASSERT_FALSE(clubId.isEmpty());
    startOn(phoneB);
    NavigationController* stack = showRoot(new QuenvarBaseViewController);
    const CircleOfTwo::Home opened = CircleOfTwo::openHome(stack, clubId);
    CreatedCircleHomeViewController* home = opened.home;
    CreatedCircleHomePostsListViewController* feed = opened.feed;
    ASSERT_NE(home, nullptr);
    TestUi::settle();
    ASSERT_TRUE(waitUntil([&] { return TestUi::isTappable(feed->releaseTopicButton()); }));

    QUrlQuery removal;
    removal.addQueryItem(QStringLiteral("club_id"), clubId);
    removal.addQueryItem(QStringLiteral("view_id"), circles->member.id);
    ASSERT_EQ(circles->makerSends(QStringLiteral("v5/healths/user_club_member_del.json"), removal).value("status").toMap().value("code").toInt(),
              20000);

    ASSERT_TRUE(TestUi::tap(feed->releaseTopicButton()));
    ReleaseTopicViewController* publish = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (publish = qobject_cast<ReleaseTopicViewController*>(stack->topViewController())); }));
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(publish->contentTextView()));
    TestUi::type(publish->contentTextView(), QStringLiteral("今晚跑五公里"));
    ASSERT_TRUE(TestUi::tap(publish->navigationItem()->rightBarButtonItem()->customView()));
    ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == QStringLiteral("你还不是该圈子的成员！"); }))
        << TestUi::alertMessage().toStdString();
    TestUi::dismissAlerts();
    EXPECT_EQ(publish->contentTextView()->text(), QStringLiteral("今晚跑五公里")) << "his text is kept";

    // The home under the publish page already follows, and so does the publish page: a second
    // 发送 is told why at once and sends nothing.
    ASSERT_TRUE(waitUntil([&] { return home->navigationItem()->rightBarButtonItem() == nullptr && !feed->isBusy(); }))
        << server->log().toStdString();
    const qsizetype sends = server->log().count(QStringLiteral("topic_save"));
    ASSERT_GT(sends, 0) << "the first 发送 reached the server";
    ASSERT_TRUE(TestUi::tap(publish->navigationItem()->rightBarButtonItem()->customView()));
    EXPECT_EQ(TestUi::alertMessage(), QStringLiteral("你还不是该圈子的成员！"));
    TestUi::dismissAlerts();
    EXPECT_EQ(server->log().count(QStringLiteral("topic_save")), sends);
    EXPECT_EQ(publish->contentTextView()->text(), QStringLiteral("今晚跑五公里"));
    ASSERT_TRUE(TestUi::tap(publish->navigationItem()->leftBarButtonItem()->customView()));
    ASSERT_TRUE(waitUntil([&] { return stack->topViewController() == home; }));
    TestUi::dismissAlerts();
    TestUi::settle();
    EXPECT_FALSE(feed->releaseTopicButton()->isVisible()) << "publishing in a circle he is no longer in";
    EXPECT_EQ(home->navigationItem()->rightBarButtonItem(), nullptr) << "the settings of a circle he is no longer in";
    savePicture(QStringLiteral("removed_member_home_after_publishing_568"));
}

// A circle in the week ranking its maker deletes from another phone: whichever of its row's
// buttons the user taps next, he reads the server's words and the ranking no longer lists it.
TEST_F(ChatBetweenTwoPeopleRoadTest, ACircleDeletedUnderTheRankingLeavesItAtTheNextTapOnItsRow)
{
    ASSERT_NO_FATAL_FAILURE(aMakerAndAMember());
    const auto rowNamed = [](PopularCircleRankingViewController* ranking, const QString& name) {
        const QList<Circle>& rows = ranking->list().rows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).clubName() == name)
                return i;
        return -1;
    };

    const struct {
        const char* name;
        bool details;  // else 加入
    } ways[] = {{"加入", false}, {"详情", true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const QString name = way.details ? QStringLiteral("晨练团") : QStringLiteral("夜跑团");
        QUrlQuery form;
        form.addQueryItem(QStringLiteral("club_name"), name);
        form.addQueryItem(QStringLiteral("description"), QStringLiteral("早上六点，公园见"));
        form.addQueryItem(QStringLiteral("club_purview"), QStringLiteral("1"));
        const QString clubId =
            circles->makerSends(QStringLiteral("v5/healths/user_club_create.json"), form).value("data").toMap().value("club_id").toString();
        ASSERT_FALSE(clubId.isEmpty()) << server->log().toStdString();
        // A second circle stays in the ranking throughout.
        QUrlQuery other;
        other.addQueryItem(QStringLiteral("club_name"), name + QStringLiteral("二队"));
        other.addQueryItem(QStringLiteral("description"), QStringLiteral("早上七点，公园见"));
        other.addQueryItem(QStringLiteral("club_purview"), QStringLiteral("1"));
        ASSERT_FALSE(circles->makerSends(QStringLiteral("v5/healths/user_club_create.json"), other).value("data").toMap().value("club_id").toString().isEmpty());

        startOn(phoneB);
        auto* adding = qobject_cast<AddCircleListViewController*>(Destinations::addCircleList.make());
        ASSERT_NE(adding, nullptr);
        NavigationController* stack = showRoot(adding);
        PopularCircleRankingViewController* week = adding->weekChart();
        ASSERT_NE(week, nullptr);
        ASSERT_TRUE(waitUntil([&] { return rowNamed(week, name) >= 0 && !week->isBusy(); })) << server->log().toStdString();

        QUrlQuery which;
        which.addQueryItem(QStringLiteral("club_id"), clubId);
        ASSERT_EQ(circles->makerSends(QStringLiteral("v5/healths/user_club_del.json"), which).value("status").toMap().value("code").toInt(),
                  20000);

        const int row = rowNamed(week, name);
        week->tableView()->scrollToRow({0, row}, TableView::ScrollPosition::Middle);
        TestUi::settle();
        auto* cell = qobject_cast<AddCirclePopularViewCell*>(week->tableView()->cellForRow({0, row}));
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(TestUi::tap(way.details ? cell->detailsButton() : cell->joinButton()));
        ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == QStringLiteral("该圈子不存在！"); }))
            << TestUi::alertMessage().toStdString() << server->log().toStdString();
        TestUi::dismissAlerts();
        ASSERT_TRUE(waitUntil([&] { return rowNamed(week, name) < 0 && !week->isBusy(); }))
            << "the ranking still lists the circle the server said is gone";
        EXPECT_GE(rowNamed(week, name + QStringLiteral("二队")), 0);
        EXPECT_EQ(stack->topViewController(), adding) << "nothing opened for a circle that is gone";
        TestUi::settle();
        EXPECT_TRUE(TestUi::alertMessages().isEmpty()) << TestUi::alertMessages().join(u'|').toStdString();
    }
}

// Back on the manager's member list from a member's chat or a new group's page, whatever was
// typed where, nothing begins editing: no field has the focus and the keyboard stays down over the list.
TEST_F(ChatBetweenTwoPeopleRoadTest, BackOnTheMembersPageNoFieldTakesTheKeyboard)
{
    QString chatA;
    QString chatB;
    CircleTheMainViewController* home = nullptr;
    ASSERT_NO_FATAL_FAILURE(aManagerTheKeeperMadeAndHisMember(chatA, chatB, home));
    NavigationController* stack = home->navigationController();
    ChatViewController* chat = openMemberChat(home);
    ASSERT_NE(chat, nullptr);
    auto* members = qobject_cast<ManagerCategoryViewController*>(stack->viewControllers().value(1));
    ASSERT_NE(members, nullptr);
    auto* person = qobject_cast<ManagerCategoryPersonViewController*>(members->childAt(0));
    ASSERT_NE(person, nullptr);
    const auto back = [&] {
        ViewController* top = stack->topViewController();
        ASSERT_TRUE(TestUi::tap(top->navigationItem()->leftBarButtonItem()->customView()));
        ASSERT_TRUE(waitUntil([&] { return stack->topViewController() == members && !Transition::isRunning(); }));
        TestUi::settle();
        EXPECT_EQ(TestUi::findWidget(stack, "transitionPicture"), nullptr) << "a slide's picture is left beneath the list";
    };
    const auto memberRow = [&] { return TestUi::findWidget(person, "member_0_0"); };

    struct Way {
        const char* name;
        std::function<void()> go;
    };
    const Way ways[] = {
        {"a word typed in the member's chat and left unsent",
         [&] {
             TestUi::tap(chat->chatToolBar()->inputField());
             TestUi::type(chat->chatToolBar()->inputField(), QStringLiteral("好"));
             ASSERT_TRUE(SoftKeyboard::shared()->isShown());
         }},
        {"a search typed and sent, then the member's chat",
         [&] {
             ASSERT_TRUE(TestUi::tap(members->searchField()));
             TestUi::type(members->searchField(), QStringLiteral("xiao"));
             ASSERT_TRUE(TestUi::tap(TestUi::findWidget(members, "searchButton")));
             TestUi::dismissAlerts();
             ASSERT_TRUE(TestUi::tap(TestUi::find(memberRow(), "talkButton")));
             ASSERT_TRUE(waitUntil([&] { return qobject_cast<ChatViewController*>(stack->topViewController()) != nullptr; }));
             TestUi::settle();
         }},
        {"the search field tapped, then a group's name typed on the new group's page",
         [&] {
             ASSERT_TRUE(TestUi::tap(members->searchField()));
             ASSERT_NE(memberRow(), nullptr);
             QTest::mouseClick(memberRow(), Qt::LeftButton, {}, QPoint(120, 30));
             TestUi::settle();
             ASSERT_NE(person->shownMenu(), nullptr);
             ASSERT_TRUE(TestUi::tap(person->shownMenu()->rowButton(5)));  // 重新分组
             PopupMenu* groups = person->shownMenu();
             ASSERT_NE(groups, nullptr);
             ASSERT_TRUE(TestUi::tap(groups->rowButton(groups->titles().size() - 1)));  // 增加分组
             ManagerGategoryAddGroupViewController* adding = nullptr;
             ASSERT_TRUE(waitUntil([&] { return (adding = qobject_cast<ManagerGategoryAddGroupViewController*>(stack->topViewController())); }));
             TestUi::settle();
             ASSERT_TRUE(TestUi::tap(adding->nameField()));
             TestUi::type(adding->nameField(), QStringLiteral("晨跑"));
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.go();
        ASSERT_FALSE(HasFatalFailure());
        back();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(members->searchField()->hasFocus());
        EXPECT_FALSE(SoftKeyboard::shared()->isShown()) << "the keyboard covers the list";
        savePicture(QStringLiteral("members_page_after_back_%1").arg(&way - ways));
    }
}

// The manager's 查看个人资料 on a member of his circle is answered, with no alert.
TEST_F(ChatBetweenTwoPeopleRoadTest, TheManagerAsksForTheProfileOfAMemberWithoutAnAlert)
{
    QString chatA;
    QString chatB;
    CircleTheMainViewController* home = nullptr;
    ASSERT_NO_FATAL_FAILURE(aManagerTheKeeperMadeAndHisMember(chatA, chatB, home));
    ManagerCategoryPersonViewController* person = openAllMembers(home);
    ASSERT_NE(person, nullptr);
    QWidget* row = TestUi::findWidget(person, "member_0_0");
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(120, 30));  // on the name, away from "会话"
    TestUi::settle();
    ASSERT_NE(person->shownMenu(), nullptr);
    ASSERT_EQ(person->shownMenu()->titles().value(1), "查看个人资料");
    ASSERT_TRUE(TestUi::tap(person->shownMenu()->rowButton(1)));
    ASSERT_TRUE(waitUntil([&] { return !person->isBusy() || !TestUi::alertMessage().isEmpty(); }));
    TestUi::settle();
    EXPECT_TRUE(TestUi::alertMessage().isEmpty()) << TestUi::alertMessage().toStdString();
}

// A post its author deleted stays in his readers' lists until they read them again, and the
// server tells of it only to a request that names the post. The member sees the maker's post in
// the circle's feed and in his collections; the maker deletes it from his phone; the member taps
// it in the feed: the post's page shows the server's words, and the post leaves both lists and
// what they keep for their next showing, at both heights. When he leaves the post's page before
// the answer comes, the answer still takes the post out of both lists.
TEST_F(ChatBetweenTwoPeopleRoadTest, APostItsAuthorDeletedLeavesTheReadersListsOnceTheServerSaysItIsGone)
{
    ASSERT_NO_FATAL_FAILURE(aMakerAndAMember());
    const auto kept = [](PostListScreen* screen, const QString& topicId) {
        const QVariantMap page = ServerPostListSource::shared().cachedPage(screen->list()->kind().cacheKey);
        for (const QVariant& topic : page.value("topic_list").toList())
            if (topic.toMap().value("topic_id").toString() == topicId)
                return true;
        return false;
    };

    const struct {
        const char* name;
        int height;
        bool leavesBeforeTheAnswer;
    } ways[] = {{"waits, 568", 568, false}, {"waits, 480", 480, false}, {"leaves before the answer", 568, true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ScreenProfile::setHeight(way.height);
        const QString clubId = circles->makePublicCircle(QStringLiteral("夜跑团") + QString::number(&way - ways));
        ASSERT_FALSE(clubId.isEmpty());
        QUrlQuery writing;
        writing.addQueryItem(QStringLiteral("club_id"), clubId);
        writing.addQueryItem(QStringLiteral("content"), QStringLiteral("今晚八点，操场跑五公里"));
        const QString topicId =
            circles->makerSends(QStringLiteral("v5/healths/topic_save.json"), writing).value("data").toMap().value("topic_id").toString();
        ASSERT_FALSE(topicId.isEmpty()) << server->log().toStdString();
        // The member collected it on his other phone.
        QUrlQuery collecting;
        collecting.addQueryItem(QStringLiteral("topic_id"), topicId);
        collecting.addQueryItem(QStringLiteral("request_flag"), QStringLiteral("1"));
        ASSERT_EQ(circles->sends(circles->member, QStringLiteral("v5/healths/topic_collect.json"), collecting)
                      .value("status").toMap().value("code").toInt(),
                  20000);

        // ---- The member: 我的收藏, then the circle's feed over it, both with the post ----
        startOn(phoneB);
        NavigationController* stack = showRoot(Destinations::postsList.make(QStringLiteral("my_collect"), QString()));
        auto* collections = qobject_cast<PostListScreen*>(stack->topViewController());
        ASSERT_NE(collections, nullptr);
        ASSERT_TRUE(waitUntil([&] { return collections->list() && rowOf(collections, topicId) >= 0 && !collections->list()->isBusy(); }))
            << TestUi::alertMessage().toStdString() << server->log().toStdString();
        const CircleOfTwo::Home opened = CircleOfTwo::openHome(stack, clubId);
        CreatedCircleHomePostsListViewController* feed = opened.feed;
        ASSERT_NE(feed, nullptr);
        ASSERT_TRUE(waitUntil([&] { return rowOf(feed, topicId) >= 0 && !feed->isBusy(); })) << server->log().toStdString();
        ASSERT_TRUE(kept(feed, topicId) && kept(collections, topicId));

        if (way.leavesBeforeTheAnswer) {
            // The post's answer comes late from now on. The server restarts for it once both
            // lists are in, since a restart cuts what is under way.
            server->setReplyDelay(1500, {QStringLiteral("topic_detail")});
            ASSERT_TRUE(server->restart()) << server->log().toStdString();
        }

        // ---- The maker deletes it from his phone ----
        QUrlQuery which;
        which.addQueryItem(QStringLiteral("topic_id"), topicId);
        which.addQueryItem(QStringLiteral("page"), QStringLiteral("1"));
        ASSERT_EQ(circles->makerSends(QStringLiteral("v5/healths/topic_del.json"), which).value("status").toMap().value("code").toInt(),
                  20000);
        ASSERT_GE(rowOf(feed, topicId), 0) << "the feed knows nothing of it yet";

        // ---- The member taps the post in the feed ----
        const int listRow = rowOf(feed, topicId);
        // The feed's head row comes first.
        const int tableRow = static_cast<PostListScreen*>(feed)->tableRowOfListRow(listRow);
        feed->tableView()->scrollToRow({0, tableRow}, TableView::ScrollPosition::Middle);
        TestUi::settle();
        const qsizetype asked = server->log().count(QStringLiteral("topic_detail"));
        Finger::tapAt(feed->tableView()->cellForRow({0, tableRow}),
                      feed->list()->rowAt(listRow)->contentFrame().center().toPoint());
        QPointer<PostsDetailsViewController> details;
        ASSERT_TRUE(waitUntil([&] { return (details = qobject_cast<PostsDetailsViewController*>(stack->topViewController())); }));

        if (way.leavesBeforeTheAnswer) {
            ASSERT_TRUE(TestUi::tap(details->navigationItem()->leftBarButtonItem()->customView()));
            ASSERT_TRUE(waitUntil([&] { return details.isNull(); })) << "the post's page stays after back";
            ASSERT_GE(rowOf(feed, topicId), 0) << "the answer came before he left";
        } else {
            ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == QStringLiteral("该话题已不存在！"); }))
                << TestUi::alertMessage().toStdString() << server->log().toStdString();
            TestUi::dismissAlerts();
            ASSERT_TRUE(waitUntil([&] { return details->goneView() && details->goneView()->isVisible(); }))
                << "the post's page still offers the post the server said is gone";
            TestUi::settle();
            EXPECT_EQ(details->goneView()->messageLabel()->text(), QStringLiteral("该话题已不存在！"));
            EXPECT_EQ(details->goneView()->geometry(), details->rect());
            savePicture(QStringLiteral("gone_post_page_%1").arg(way.height));
            ASSERT_TRUE(TestUi::tap(details->navigationItem()->leftBarButtonItem()->customView()));
            ASSERT_TRUE(waitUntil([&] { return stack->topViewController() == opened.home; }));
        }

        // ---- Neither list shows it, nor keeps it for their next showing ----
        ASSERT_TRUE(waitUntil([&] { return server->log().count(QStringLiteral("topic_detail")) > asked && rowOf(feed, topicId) < 0; }))
            << "the feed still lists the post the server said is gone";
        EXPECT_LT(rowOf(collections, topicId), 0) << "我的收藏 still lists it";
        EXPECT_FALSE(kept(feed, topicId));
        EXPECT_FALSE(kept(collections, topicId));
        TestUi::settle();
        if (!way.leavesBeforeTheAnswer)
            savePicture(QStringLiteral("gone_post_feed_%1").arg(way.height));
        stack->popToRootViewController(false);
        TestUi::settle();
        EXPECT_LT(rowOf(collections, topicId), 0);
        EXPECT_TRUE(TestUi::alertMessages().isEmpty()) << TestUi::alertMessages().join(u'|').toStdString();
    }
}

// The maker posts twice in a circle and the member sees both counted on its head. The maker
// deletes one from his topics, over his circle's home, and goes back before the server's answer:
// once the server agreed, his circle's head counts it out, as does the page his phone keeps. The
// member's phone, which knows nothing of it, counts out the other post, deleted from the maker's
// other phone, once the server says it is gone.
TEST_F(ChatBetweenTwoPeopleRoadTest, APostThatLeavesACircleLeavesTheCountOnItsHeadForItsAuthorAndItsReader)
{
    ASSERT_NO_FATAL_FAILURE(aMakerAndAMember());
    const QString clubId = circles->makePublicCircle(QStringLiteral("河边晨跑"));
    ASSERT_FALSE(clubId.isEmpty());
    const auto post = [&](const QString& content) {
        QUrlQuery writing;
        writing.addQueryItem(QStringLiteral("club_id"), clubId);
        writing.addQueryItem(QStringLiteral("content"), content);
        return circles->makerSends(QStringLiteral("v5/healths/topic_save.json"), writing).value("data").toMap().value("topic_id").toString();
    };
    const QString first = post(QStringLiteral("周六早上七点，河边集合"));
    const QString second = post(QStringLiteral("记得带水，跑完一起吃早饭"));
    ASSERT_FALSE(first.isEmpty() || second.isEmpty()) << server->log().toStdString();
    const auto headCount = [](CircleTopicFeed* feed) {
        auto* head = qobject_cast<CircleHomeHeadCell*>(feed->tableView()->cellForRow({0, 0}));
        return head ? TestUi::text(head->topicCountLabel()) : QStringLiteral("no head row");
    };

    // ---- The member sees both counted ----
    NavigationController* readerStack = showRoot(new QuenvarBaseViewController);
    CircleOfTwo::Home reading = CircleOfTwo::openHome(readerStack, clubId);
    ASSERT_NE(reading.feed, nullptr);
    ASSERT_TRUE(rowOf(reading.feed, first) >= 0 && rowOf(reading.feed, second) >= 0);
    TestUi::settle();
    EXPECT_EQ(headCount(reading.feed), QStringLiteral("2"));
    // The deletions' answers come late from now on. The server restarts for them once the
    // member's reads are in, since a restart cuts what is under way.
    server->setReplyDelay(1500, {QStringLiteral("topic_del")});
    ASSERT_TRUE(server->restart()) << server->log().toStdString();

    // ---- The maker: his circle's home, his topics over it ----
    startOn(phoneA);
    NavigationController* stack = showRoot(new QuenvarBaseViewController);
    const CircleOfTwo::Home own = CircleOfTwo::openHome(stack, clubId);
    ASSERT_NE(own.feed, nullptr);
    ASSERT_GE(rowOf(own.feed, first), 0);
    TestUi::settle();
    EXPECT_EQ(headCount(own.feed), QStringLiteral("2"));
    auto* topics = new MyTopicsViewController;
    topics->setUserId(circles->maker.id);
    stack->pushViewController(topics, false);
    QPointer<MyTopicsViewController> leaving(topics);
    MyPublishedTopicsViewController* published = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        published = topics->publishedTopics();
        return published && published->list() && rowOf(published, first) >= 0 && !published->list()->isBusy();
    })) << TestUi::alertMessage().toStdString();
    TestUi::settle();
    published->tableView()->scrollToRow({0, rowOf(published, first)}, TableView::ScrollPosition::Middle);
    TestUi::settle();
    auto* row = qobject_cast<PostsTableViewCell*>(published->tableView()->cellForRow({0, rowOf(published, first)}));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(TestUi::tap(row->deleteButton()));
    ASSERT_TRUE(waitUntil([] { return TestUi::shownAlert() != nullptr; }));
    ASSERT_EQ(TestUi::shownAlert()->title(), QStringLiteral("是否删除帖子？"));
    const qsizetype asked = server->log().count(QStringLiteral("topic_del"));
    ASSERT_TRUE(TestUi::answerAlert(1));  // 删除
    ASSERT_TRUE(TestUi::tap(topics->navigationItem()->leftBarButtonItem()->customView()));
    ASSERT_TRUE(waitUntil([&] { return leaving.isNull(); })) << "his topics stay after back";
    ASSERT_GE(rowOf(own.feed, first), 0) << "the answer came before he left";

    // ---- Once the server agreed, the head counts it out, and so does the page his phone keeps ----
    ASSERT_TRUE(waitUntil([&] { return rowOf(own.feed, first) < 0; }))
        << "the circle still lists the post he deleted: " << server->log().toStdString();
    EXPECT_GT(server->log().count(QStringLiteral("topic_del")), asked);
    TestUi::settle();
    EXPECT_EQ(headCount(own.feed), QStringLiteral("1"));
    EXPECT_GE(rowOf(own.feed, second), 0);
    const QVariantMap kept = ServerPostListSource::shared().cachedPage(own.feed->list()->kind().cacheKey);
    EXPECT_EQ(kept.value("topic_count").toInt(), 1);
    savePicture(QStringLiteral("circle_head_after_deleting_568"));
    EXPECT_TRUE(TestUi::alertMessages().isEmpty()) << TestUi::alertMessages().join(u'|').toStdString();

    // ---- The member's phone: the other post, deleted from the maker's other phone ----
    ScreenProfile::setHeight(480);
    startOn(phoneB);
    readerStack = showRoot(new QuenvarBaseViewController);
    reading = CircleOfTwo::openHome(readerStack, clubId);
    ASSERT_NE(reading.feed, nullptr);
    ASSERT_GE(rowOf(reading.feed, second), 0);
    TestUi::settle();
    EXPECT_EQ(headCount(reading.feed), QStringLiteral("1"));
    QUrlQuery which;
    which.addQueryItem(QStringLiteral("topic_id"), second);
    which.addQueryItem(QStringLiteral("page"), QStringLiteral("1"));
    ASSERT_EQ(circles->makerSends(QStringLiteral("v5/healths/topic_del.json"), which).value("status").toMap().value("code").toInt(),
              20000);
    EXPECT_EQ(headCount(reading.feed), QStringLiteral("1")) << "his phone knows nothing of it yet";

    const int listRow = rowOf(reading.feed, second);
    const int tableRow = static_cast<PostListScreen*>(reading.feed)->tableRowOfListRow(listRow);
    reading.feed->tableView()->scrollToRow({0, tableRow}, TableView::ScrollPosition::Middle);
    TestUi::settle();
    Finger::tapAt(reading.feed->tableView()->cellForRow({0, tableRow}),
                  reading.feed->list()->rowAt(listRow)->contentFrame().center().toPoint());
    QPointer<PostsDetailsViewController> details;
    ASSERT_TRUE(waitUntil([&] { return (details = qobject_cast<PostsDetailsViewController*>(readerStack->topViewController())); }));
    ASSERT_TRUE(waitUntil([] { return TestUi::alertMessage() == QStringLiteral("该话题已不存在！"); }))
        << TestUi::alertMessage().toStdString() << server->log().toStdString();
    TestUi::dismissAlerts();
    ASSERT_TRUE(TestUi::tap(details->navigationItem()->leftBarButtonItem()->customView()));
    ASSERT_TRUE(waitUntil([&] { return readerStack->topViewController() == reading.home; }));
    ASSERT_TRUE(waitUntil([&] { return rowOf(reading.feed, second) < 0; })) << "the circle still lists the post that is gone";
    reading.feed->tableView()->setContentOffset(QPointF(0, 0), false);
    TestUi::settle();
    EXPECT_EQ(headCount(reading.feed), QStringLiteral("0"));
    savePicture(QStringLiteral("circle_head_after_a_gone_post_480"));
    EXPECT_TRUE(TestUi::alertMessages().isEmpty()) << TestUi::alertMessages().join(u'|').toStdString();
}
