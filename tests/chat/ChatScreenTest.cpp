#include "ChatFixture.h"

#include "chat/ChatBubbleView.h"
#include "chat/ChatMessageCell.h"
#include "chat/ChatProximitySensor.h"
#include "chat/ChatToolBar.h"
#include "chat/ChatVideoPlayerViewController.h"
#include "chat/ChatVoicePlayer.h"
#include "chat/ChatVoiceRecorder.h"
#include "chat/LocationViewController.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Reachability.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/CameraCaptureView.h"
#include "platform/kit/CameraSource.h"
#include "platform/kit/ImagePickerController.h"
#include "platform/kit/SimulatedCamera.h"
#include "platform/kit/MapView.h"
#include "platform/kit/Pasteboard.h"
#include "platform/kit/PhotoBrowser.h"
#include "platform/kit/PopupMenu.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SoftKeyboard.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TextField.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/TextHint.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/MediaDevices.h"
#include "platform/sdk/ChatClientService.h"
#include "platform/sdk/ChatMailbox.h"
#include "platform/sdk/LocationManager.h"
#include "store/DBFriend.h"
#include "ui/PersonNames.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/QuenvarBaseViewController.h"
#include "platform/sdk/ReverseGeocoder.h"

#include "support/Finger.h"
#include "support/Ui.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

class ChatScreenTest : public ChatFixture
{
protected:
    int aliceStored(const QString& partner = QStringLiteral("bob")) const
    {
        return ChatClient::sharedClient()->messageStore()->messageCount(partner, false);
    }

    // Bob's messages, `gapSeconds` apart, all stored on alice's side.
    void partnerSendsMany(int count, int gapSeconds)
    {
        const QDateTime start = Clock::now().addSecs(-count * gapSeconds - 3600);
        for (int i = 0; i < count; ++i)
            partnerSends(QString::number(i + 1), start.addSecs(i * gapSeconds));
        QTRY_COMPARE_WITH_TIMEOUT(aliceStored(), count, 10000);
        Clock::reset();
    }

    void typeAndSend(const QString& text)
    {
        TextField* input = chat->chatToolBar()->inputField();
        TestUi::tap(input);
        TestUi::type(input, text);
        QTest::keyClick(input, Qt::Key_Return);
        settleRows();
    }

    // The chat opened with one message sent and a second that failed offline; the failed row.
    int openWithAFailedMessage()
    {
        open();
        typeAndSend("第一条");
        Reachability::shared()->setForced(false);
        typeAndSend("断网了");
        Reachability::shared()->setForced(true);
        return int(chat->dataSource().size()) - 1;
    }

    PopupMenu* longPressRow(int row)
    {
        QWidget* cell = cellOfRow(row);
        auto* message = qobject_cast<ChatMessageCell*>(cell);
        QWidget* target = message ? static_cast<QWidget*>(message->bubbleView()) : cell;
        Finger::longPress(target, target->rect().center(), 700);
        TestUi::settle();
        return chat->menu();
    }
};

TEST_F(ChatScreenTest, AnEmptyConversationStaysEmptyAndTheServiceConversationOpensWithItsWelcome)
{
    open();
    EXPECT_TRUE(chat->dataSource().isEmpty());
    chat->loadMoreMessages();
    settleRows();
    EXPECT_TRUE(chat->dataSource().isEmpty());

    stack->popViewController(false);
    open(QStringLiteral("admin"), QStringLiteral("1"));
    const QStringList rows = shownRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].startsWith("T "));
    EXPECT_TRUE(rows[1].startsWith("< 亲爱的Telvoria用户")) << rows[1].toStdString();
    EXPECT_EQ(chat->dataSource().at(1).message.from, "admin");

    typeAndSend("怎么绑定秤？");
    reopen(QStringLiteral("1"));
    // The greeting heads every opening; only the user's message is stored.
    EXPECT_EQ(ChatClient::sharedClient()->messageStore()->messageCount("admin", false), 1);
    QStringList again = shownRows();
    again.removeAll(QStringLiteral("T ") + chat->dataSource().first().timeText);
    ASSERT_GE(again.size(), 2);
    EXPECT_TRUE(again[0].startsWith("< 亲爱的Telvoria用户"));
    EXPECT_EQ(again.last(), "> 怎么绑定秤？");
}

TEST_F(ChatScreenTest, PagesOfTwentyAndAPullBringsTheRestEvenWhenEveryMessageHasItsTimeRow)
{
    // Two minutes apart: every message stands under a time row of its own.
    partnerSendsMany(25, 120);
    open();
    EXPECT_EQ(messageRows(), 20);
    EXPECT_EQ(chat->dataSource().size(), 40);
    EXPECT_EQ(shownRows().last(), "< 25");

    chat->loadMoreMessages();
    settleRows();
    EXPECT_EQ(messageRows(), 25);
    EXPECT_EQ(shownRows()[1], "< 1");

    // All history shown: a further pull changes nothing.
    const QStringList before = shownRows();
    chat->loadMoreMessages();
    settleRows();
    EXPECT_EQ(shownRows(), before);
}

TEST_F(ChatScreenTest, APullAsksForTwentyMessagesMoreThanTheRowsShownTimeRowsCounted)
{
    // 30 s apart: a time row stands above every third message.
    partnerSendsMany(60, 30);
    open();
    const int rows = int(chat->dataSource().size());
    EXPECT_EQ(messageRows(), 20);
    ASSERT_GT(rows, 20);

    chat->loadMoreMessages();
    settleRows();
    EXPECT_EQ(messageRows(), rows + 20) << "the rows shown before, time rows included, and twenty more";
    EXPECT_EQ(shownRows().last(), "< 60");
}

TEST_F(ChatScreenTest, TimeRowsSplitMessagesMoreThanAMinuteApart)
{
    const QDateTime t = QDateTime::currentDateTime().addSecs(-3600);
    partnerSends("a", t);
    partnerSends("b", t.addSecs(60));
    partnerSends("c", t.addSecs(121));
    QTRY_COMPARE_WITH_TIMEOUT(aliceStored(), 3, 10000);
    Clock::reset();
    open();
    const QStringList rows = shownRows();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_TRUE(rows[0].startsWith("T "));
    EXPECT_EQ(rows.mid(1, 2), (QStringList{"< a", "< b"}));
    EXPECT_TRUE(rows[3].startsWith("T "));
    EXPECT_EQ(rows[4], "< c");
}

TEST_F(ChatScreenTest, TypedTextReachesThePartnerWithEmojiCodesAndAnEmptyTextSendsNothing)
{
    open();
    typeAndSend("");
    EXPECT_TRUE(chat->dataSource().isEmpty());

    typeAndSend(QStringLiteral("早上好") + QString::fromUcs4(U"\U0001F60A"));
    ASSERT_EQ(messageRows(), 1);
    EXPECT_EQ(shownRows().last(), "> 早上好[):]");
    EXPECT_TRUE(chat->chatToolBar()->inputField()->text().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(bob.received.size(), 1, 10000);
    EXPECT_EQ(bob.received.first().messageBodies.first().text, "早上好[):]");
}

// Opened with nothing tapped, a chat shows its newest message just above the bar on either
// screen, in a window made at the screen's height as the app's is.
TEST_F(ChatScreenTest, AChatOpensAtItsNewestMessageOnEitherScreen)
{
    partnerSendsMany(12, 120);
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        ScreenProfile::setHeight(height);
        Window phone;
        auto* tab = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
        phone.setRootViewController(tab);
        phone.show();
        TestUi::settle();
        auto* opened = new ChatViewController(QStringLiteral("bob"), false);
        opened->setTitle(QStringLiteral("bob"));
        tab->pushViewController(opened, false);
        ChatToolBar* bar = opened->chatToolBar();
        const auto top = [&](QWidget* widget) { return widget->mapTo(&phone, QPoint(0, 0)).y(); };
        const auto bottom = [&](QWidget* widget) { return widget->mapTo(&phone, QPoint(0, widget->height())).y(); };
        QWidget* newest = nullptr;
        const bool inSight = QTest::qWaitFor(
            [&] {
                opened->waitForRowWork();
                newest = opened->tableView()->cellForRow({0, int(opened->dataSource().size()) - 1});
                return opened->dataSource().size() > 1 && newest && newest->isVisible() && bottom(newest) <= top(bar)
                       && bottom(newest) > top(bar) - 80;
            },
            5000);
        EXPECT_TRUE(inSight) << "the newest message ends at " << (newest ? bottom(newest) : -1) << ", the bar begins at "
                             << top(bar);
        TestUi::saveScreenshot(&phone, height == 568 ? "chat_opened_at_its_end" : "chat_opened_at_its_end_480");
    }
    ScreenProfile::setHeight(568);
}

// The bar stands on the keyboard while it shows, in a conversation and in the feedback chat
// alike, and the list ends at the bar with its newest message still in sight.
TEST_F(ChatScreenTest, TheBarAndTheListRiseWithTheKeyboardAndComeDownWithIt)
{
    partnerSendsMany(12, 120);
    const auto top = [this](QWidget* widget) { return widget->mapTo(&window, QPoint(0, 0)).y(); };
    const auto bottom = [this](QWidget* widget) { return widget->mapTo(&window, QPoint(0, widget->height())).y(); };
    const struct {
        const char* chatter;
        const char* isAdmin;
    } conversations[] = {{"bob", "0"}, {"admin", "1"}};
    for (int height : {568, 480}) {
        for (const auto& conversation : conversations) {
            SCOPED_TRACE(std::string(conversation.chatter) + " at " + std::to_string(height));
            useScreenHeight(height);
            open(QString::fromLatin1(conversation.chatter), QString::fromLatin1(conversation.isAdmin));
            ChatToolBar* bar = chat->chatToolBar();
            const int screenBottom = bottom(chat);
            ASSERT_EQ(bottom(bar), screenBottom);

            ASSERT_TRUE(TestUi::tap(bar->inputField()));
            TestUi::settle();
            ASSERT_TRUE(SoftKeyboard::shared()->isShown());
            ASSERT_NE(SoftKeyboard::shared()->view(), nullptr);
            EXPECT_EQ(SoftKeyboard::shared()->view()->property("returnKey").toString(), QStringLiteral("发送"))
                << "the return key sends the message";
            const int keyboardTop = int(SoftKeyboard::shared()->frame().top());
            EXPECT_EQ(bottom(bar), keyboardTop) << "the bar stands on the keyboard";
            EXPECT_EQ(bottom(chat->tableView()), top(bar)) << "the list ends at the bar";
            const int lastRow = int(chat->dataSource().size()) - 1;
            // The list slides its newest message into sight above the bar.
            const auto newestInSight = [&] {
                QWidget* newest = chat->tableView()->cellForRow({0, lastRow});
                return newest && newest->isVisible() && bottom(newest) <= top(bar)
                       && bottom(newest) > top(chat->tableView());
            };
            EXPECT_TRUE(QTest::qWaitFor(newestInSight, 20000)) << "the newest message is in sight";
            TestUi::type(bar->inputField(), QStringLiteral("键盘上方"));
            const QString picture = std::string(conversation.chatter) == "bob" ? "chat_keyboard_shown" : "chat_feedback_keyboard_shown";
            TestUi::saveScreenshot(&window, height == 568 ? picture : picture + "_480");

            SoftKeyboard::shared()->setHeight(252);  // another keyboard, taller
            TestUi::settle();
            EXPECT_EQ(bottom(bar), int(SoftKeyboard::shared()->frame().top()));
            SoftKeyboard::shared()->setHeight(SoftKeyboard::defaultHeight);
            TestUi::settle();

            // A tap on the list, beside the received messages, puts the keyboard away.
            Finger::tapAt(chat->tableView(), QPoint(chat->tableView()->width() - 6, 8));
            TestUi::settle();
            EXPECT_FALSE(SoftKeyboard::shared()->isShown());
            EXPECT_EQ(bottom(bar), screenBottom);
            EXPECT_EQ(bottom(chat->tableView()), top(bar));
            window.close();
            delete stack;
            TestUi::settle();
        }
    }
}

// The keyboard goes with a tap anywhere on the list: on a received or a sent message's bubble as
// beside them. A drag that scrolls the list is no tap and leaves it up. While it is up, its keys
// stand right under the bar.
TEST_F(ChatScreenTest, ATapAnywhereOnTheListPutsTheKeyboardAwayAndADragDoesNot)
{
    partnerSendsMany(12, 120);
    open();
    typeAndSend(QStringLiteral("我的消息"));
    const QStringList rows = shownRows();
    const auto bubbleOf = [&](const QString& row) -> QWidget* {
        auto* cell = qobject_cast<ChatMessageCell*>(cellOfRow(int(rows.lastIndexOf(row))));
        return cell ? cell->bubbleView() : nullptr;
    };
    TableView* list = chat->tableView();
    const struct {
        const char* name;
        std::function<void()> act;
        bool putAway;
    } cases[] = {
        {"beside the messages", [&] { Finger::tapAt(list, QPoint(list->width() - 6, 8)); }, true},
        {"a received bubble", [&] { Finger::tapAt(bubbleOf("< 12"), QPoint(8, 8)); }, true},
        {"the sent bubble", [&] { Finger::tapAt(bubbleOf("> 我的消息"), QPoint(8, 8)); }, true},
        {"a drag on the list", [&] { Finger::drag(list, QPoint(160, 100), QPoint(160, 160)); }, false},
    };
    ASSERT_TRUE(bubbleOf("< 12") && bubbleOf("> 我的消息"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TestUi::tap(chat->chatToolBar()->inputField()));
        TestUi::settle();
        ASSERT_TRUE(SoftKeyboard::shared()->isShown());
        QWidget* keys = SoftKeyboard::shared()->view();
        ASSERT_TRUE(keys && keys->isVisible());
        EXPECT_EQ(QRectF(keys->geometry()), SoftKeyboard::shared()->frame());
        EXPECT_EQ(chat->chatToolBar()->mapTo(&window, QPoint(0, chat->chatToolBar()->height())).y(), keys->y());
        c.act();
        TestUi::settle();
        EXPECT_EQ(SoftKeyboard::shared()->isShown(), !c.putAway);
        EXPECT_EQ(keys->isVisible(), !c.putAway);
    }
}

TEST_F(ChatScreenTest, MessagesOfThisPartnerArriveInTheListAndOthersStayOut)
{
    PartnerClient carol;
    signUpAndIn(carol, "carol");
    open();
    carol.sendMessage("alice", false, ChatMessageBody::textBody("我是carol"));
    bob.sendMessage("alice", false, ChatMessageBody::textBody("我是bob"));
    QTRY_COMPARE_WITH_TIMEOUT(messageRows(), 1, 10000);
    settleRows();
    EXPECT_EQ(shownRows().last(), "< 我是bob");
    QTRY_COMPARE_WITH_TIMEOUT(ChatClient::sharedClient()->messageStore()->messageCount("carol", false), 1, 10000);
    settleRows();
    EXPECT_EQ(messageRows(), 1);
}

// Messages that waited in the service while the account was signed out come at its sign-in: an open
// conversation shows them, and they count as unread until it is left.
TEST_F(ChatScreenTest, MessagesThatWaitedForTheSignInJoinTheOpenConversationAndAreReadThere)
{
    ChatClient* client = ChatClient::sharedClient();
    open();
    client->asyncLogoff();
    TestUi::settle();
    bob.sendMessage("alice", false, ChatMessageBody::textBody("第一条"));
    bob.sendMessage("alice", false, ChatMessageBody::textBody("第二条"));
    TestUi::settle();
    EXPECT_EQ(messageRows(), 0);

    bool signedIn = false;
    client->asyncLoginWithUsername("alice", "secret", [&](const QVariantMap&, const std::optional<ChatError>& e) {
        signedIn = !e;
    });
    QTRY_VERIFY(signedIn);
    QTRY_COMPARE_WITH_TIMEOUT(messageRows(), 2, 10000);
    settleRows();
    EXPECT_EQ(shownRows().mid(shownRows().size() - 2), (QStringList{"< 第一条", "< 第二条"}));
    ASSERT_EQ(client->conversations().size(), 1);
    EXPECT_EQ(client->conversations().first().unreadMessagesCount, 0) << "read as they show, not once the screen goes";

    stack->popViewController(false);
    TestUi::settle();
    EXPECT_EQ(client->conversations().first().unreadMessagesCount, 0);
}

// A finger that goes down on one of the chat's buttons and drags away fires nothing: the
// resend button of a failed message under a drag of the list, and the bar's buttons.
TEST_F(ChatScreenTest, ADragThatStartsOnAChatButtonFiresNothing)
{
    const int row = openWithAFailedMessage();
    auto* cell = qobject_cast<ChatMessageCell*>(cellOfRow(row));
    ASSERT_TRUE(cell);
    QTRY_VERIFY(cell->resendButton()->isVisible());

    Button* resend = cell->resendButton();
    const QPoint centre = resend->rect().center();
    Finger::drag(resend, centre, centre + QPoint(0, 150), 10, 16);
    TestUi::settle();
    EXPECT_EQ(chat->dataSource().at(row).message.deliveryState, ChatMessage::DeliveryState::Failed)
        << "not sent again";

    ChatToolBar* bar = chat->chatToolBar();
    for (Button* button : {bar->faceButton(), bar->pictureButton()}) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QPoint middle = button->rect().center();
        Finger::drag(button, middle, middle - QPoint(0, 80));
        TestUi::settle();
        EXPECT_FALSE(button->isDown());
    }
    EXPECT_FALSE(bar->isPanelShown());
    EXPECT_FALSE(TestUi::shownAlert());
}

TEST_F(ChatScreenTest, AFailedMessageShowsResendAndGoesOutInPlace)
{
    const int row = openWithAFailedMessage();
    auto* cell = qobject_cast<ChatMessageCell*>(cellOfRow(row));
    ASSERT_TRUE(cell);
    QTRY_VERIFY(cell->resendButton()->isVisible());
    EXPECT_EQ(chat->dataSource().at(row).message.deliveryState, ChatMessage::DeliveryState::Failed);

    // What the row showed when the client reported the resend: already sending, in its place.
    struct SendListener : ChatClientDelegate {
        std::function<void()> heard;
        void didSendMessage(const ChatMessage&, const std::optional<ChatError>&) override { heard(); }
    } listener;
    std::optional<ChatMessage::DeliveryState> shownWhenReported;
    QString rowWhenReported;
    listener.heard = [&] {
        shownWhenReported = chat->dataSource().at(row).message.deliveryState;
        rowWhenReported = shownRows().at(row);
    };
    ChatClient::sharedClient()->addDelegate(&listener);
    TestUi::tap(cell->resendButton());
    QTRY_VERIFY(shownWhenReported);
    ChatClient::sharedClient()->removeDelegate(&listener);
    EXPECT_EQ(*shownWhenReported, ChatMessage::DeliveryState::Delivering);
    EXPECT_EQ(rowWhenReported, "> 断网了");
    QTRY_COMPARE(chat->dataSource().at(row).message.deliveryState, ChatMessage::DeliveryState::Delivered);
    settleRows();
    EXPECT_EQ(shownRows().at(row), "> 断网了");
    QTRY_COMPARE_WITH_TIMEOUT(bob.received.size(), 2, 10000);
}

TEST_F(ChatScreenTest, AResendThatCannotGoOutEndsFailedInsteadOfSpinning)
{
    const int row = openWithAFailedMessage();
    auto* cell = qobject_cast<ChatMessageCell*>(cellOfRow(row));
    ASSERT_TRUE(cell);
    QTRY_VERIFY(cell->resendButton()->isVisible());
    // The chat account is signed out under the open screen.
    ChatClient::sharedClient()->asyncLogoff();
    TestUi::settle();
    ASSERT_FALSE(ChatClient::sharedClient()->isLoggedIn());

    TestUi::tap(cell->resendButton());
    QTRY_COMPARE(chat->dataSource().at(row).message.deliveryState, ChatMessage::DeliveryState::Failed);
    settleRows();
    EXPECT_EQ(shownRows().at(row), "> 断网了") << "the row keeps its message";
    cell = qobject_cast<ChatMessageCell*>(cellOfRow(row));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->resendButton()->isVisible());
}

// The partner's mailbox cannot be written (a plain file where the service keeps it): the
// message shows failed with its resend instead of sent, and goes out once the service can keep it.
TEST_F(ChatScreenTest, AMessageTheServiceCannotKeepShowsResendInsteadOfSent)
{
    open();
    const QString mailbox = ChatMailbox(QStringLiteral("bob")).folder();
    QDir(mailbox).removeRecursively();
    QFile blocker(mailbox);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    typeAndSend("收不到吗");
    const int row = int(chat->dataSource().size()) - 1;
    QTRY_COMPARE(chat->dataSource().at(row).message.deliveryState, ChatMessage::DeliveryState::Failed);
    settleRows();
    auto* cell = qobject_cast<ChatMessageCell*>(cellOfRow(row));
    ASSERT_TRUE(cell);
    QTRY_VERIFY(cell->resendButton()->isVisible());
    EXPECT_EQ(ChatClient::sharedClient()->latestMessage("bob", false)->deliveryState, ChatMessage::DeliveryState::Failed);

    ASSERT_TRUE(QFile::remove(mailbox));
    ASSERT_TRUE(QDir().mkpath(mailbox));
    TestUi::tap(cell->resendButton());
    QTRY_COMPARE(chat->dataSource().at(row).message.deliveryState, ChatMessage::DeliveryState::Delivered);
    // Bob's client lost sight of the folder that was replaced: the message waits there, once.
    const QList<ChatMessage> waiting = ChatClient::sharedClient()->service().takeWaitingMessages("bob");
    ASSERT_EQ(waiting.size(), 1);
    EXPECT_EQ(waiting.first().messageBodies.value(0).text, "收不到吗");
}

TEST_F(ChatScreenTest, TheMenuFollowsTheKindAndDeleteTakesALoneTimeRowWithIt)
{
    const QDateTime t = QDateTime::currentDateTime().addSecs(-7200);
    partnerSends("第一句", t);
    partnerSends("第二句", t.addSecs(10));
    Clock::setFixed(t.addSecs(600));
    bob.sendMessage("alice", false, ChatMessageBody::locationBody(31.2, 121.4, "外滩"));
    TestUi::settle();
    QTRY_COMPARE_WITH_TIMEOUT(aliceStored(), 3, 10000);
    Clock::reset();
    open();
    ASSERT_EQ(shownRows().size(), 5);

    PopupMenu* menu = longPressRow(1);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->titles(), (QStringList{"复制", "删除"}));
    TestUi::tap(menu->rowButton(0));
    EXPECT_EQ(Pasteboard::string(), "第一句");

    menu = longPressRow(4);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->titles(), QStringList{"删除"});
    TestUi::tap(menu->rowButton(0));
    TestUi::settle();
    // The place stood alone under its time row: both go.
    EXPECT_EQ(shownRows().size(), 3);

    // The first message has another below it: only its row goes, also at the top of the list.
    menu = longPressRow(1);
    ASSERT_TRUE(menu);
    TestUi::tap(menu->rowButton(1));
    TestUi::settle();
    EXPECT_EQ(shownRows().mid(1), QStringList{"< 第二句"});

    reopen();
    EXPECT_EQ(shownRows().mid(1), QStringList{"< 第二句"}) << "deleted messages stay deleted";

    // A time row offers no menu.
    EXPECT_FALSE(longPressRow(0));
}

TEST_F(ChatScreenTest, DeletingTheWelcomeRemovesItUntilTheNextOpening)
{
    open(QStringLiteral("admin"), QStringLiteral("1"));
    PopupMenu* menu = longPressRow(1);
    ASSERT_TRUE(menu);
    TestUi::tap(menu->rowButton(1));
    TestUi::settle();
    EXPECT_TRUE(chat->dataSource().isEmpty());
    reopen(QStringLiteral("1"));
    EXPECT_EQ(messageRows(), 1);
}

TEST_F(ChatScreenTest, ClearingAsksFirstAndAnEmptyListSaysSo)
{
    open();
    QWidget* clear = TestUi::findWidget(&window, "clearMessagesButton");
    ASSERT_TRUE(clear);
    TestUi::tap(clear);
    ASSERT_TRUE(TextHint::current());
    EXPECT_EQ(TextHint::current()->text(), "消息已经清空");
    EXPECT_FALSE(TestUi::shownAlert());

    typeAndSend("留着");
    TestUi::tap(clear);
    ASSERT_TRUE(TestUi::shownAlert());
    EXPECT_EQ(TestUi::shownAlert()->title(), "提示");
    EXPECT_EQ(TestUi::shownAlert()->message(), "请确认删除");
    TestUi::answerAlert(0);
    EXPECT_EQ(messageRows(), 1);
    EXPECT_EQ(aliceStored(), 1);

    TestUi::tap(clear);
    TestUi::answerAlert(1);
    TestUi::settle();
    EXPECT_TRUE(chat->dataSource().isEmpty());
    EXPECT_EQ(aliceStored(), 0);
}

class ScriptedRecorder : public ChatVoiceRecorder
{
public:
    std::optional<ChatError> start(const QString& path) override
    {
        started = path;
        return std::nullopt;
    }
    void stop(Finished finished) override
    {
        if (error) {
            finished(QString(), 0, error);
            return;
        }
        QFile file(started);
        file.open(QIODevice::WriteOnly);
        file.write("RIFF-clip");
        file.close();
        finished(started, 4, std::nullopt);
    }
    void cancel() override { ++cancels; }

    QString started;
    std::optional<ChatError> error;
    int cancels = 0;
};

class ScriptedPlayer : public ChatVoicePlayer
{
public:
    void play(const QString& path, std::function<void()> finished) override
    {
        played.append(path);
        m_finished = std::move(finished);
        playing = true;
    }
    void stop() override { playing = false; }
    bool isPlaying() const override { return playing; }
    void setUsesReceiver(bool r) override { receiver = r; }
    void end()
    {
        playing = false;
        if (m_finished)
            m_finished();
    }

    QStringList played;
    bool playing = false;
    bool receiver = false;

private:
    std::function<void()> m_finished;
};

TEST_F(ChatScreenTest, HoldToTalkSendsTheClipAndAShortTouchOrALiftOutsideSendsNothing)
{
    ScriptedRecorder recorder;
    ChatVoiceRecorder::setShared(&recorder);
    open();
    Button* record = chat->chatToolBar()->recordButton();

    recorder.error = ChatError{ChatError::RecordTooShort, "录音时间太短"};
    Finger::longPress(record, record->rect().center(), 50);
    TestUi::settle();
    ASSERT_TRUE(TextHint::current());
    EXPECT_EQ(TextHint::current()->text(), "录音时间太短");
    const QPoint hintCentre = TextHint::current()->geometry().center();
    const QPoint windowCentre = TextHint::current()->parentWidget()->rect().center();
    EXPECT_NEAR(windowCentre.y() - hintCentre.y(), 40, 2) << "raised above the normal place";
    EXPECT_TRUE(chat->dataSource().isEmpty());

    // Any other failure shows in the middle of the screen, once the recording view is gone.
    recorder.error = ChatError{ChatError::FileNotFound, "没有可用的麦克风"};
    Finger::longPress(record, record->rect().center(), 50);
    TestUi::settle();
    ASSERT_TRUE(TextHint::current());
    EXPECT_EQ(TextHint::current()->text(), "没有可用的麦克风");
    EXPECT_FALSE(TestUi::findWidget(chat, "recordingView")->isVisible());
    const QRect hint = TextHint::current()->geometry();
    const QRect area = TextHint::current()->parentWidget()->rect();
    EXPECT_NEAR(hint.center().x(), area.center().x(), 1) << hint.x() << "," << hint.width();
    EXPECT_NEAR(hint.center().y(), area.center().y(), 1) << hint.y() << "," << hint.height();
    EXPECT_GE(hint.width(), TextHint::current()->fontMetrics().horizontalAdvance("没有可用的麦克风")) << "on one line";
    TestUi::saveScreenshot(&window, QStringLiteral("chat_no_microphone"));

    Finger::press(record, record->rect().center());
    Finger::moveTo(record, QPoint(record->width() / 2, -80));
    Finger::release(record, QPoint(record->width() / 2, -80));
    TestUi::settle();
    EXPECT_EQ(recorder.cancels, 1);
    EXPECT_TRUE(chat->dataSource().isEmpty());

    recorder.error.reset();
    Finger::longPress(record, record->rect().center(), 50);
    settleRows();
    ASSERT_EQ(messageRows(), 1);
    EXPECT_EQ(shownRows().last(), "> [语音]");
    QTRY_COMPARE_WITH_TIMEOUT(bob.received.size(), 1, 10000);
    EXPECT_EQ(bob.received.first().messageBodies.first().duration, 4);
}

TEST_F(ChatScreenTest, AVoiceBubblePlaysOnTheFirstTapStopsOnTheSecondAndTheEarSwitchesTheSound)
{
    ScriptedPlayer player;
    ChatVoicePlayer::setShared(&player);
    const QTemporaryDir scratch;
    const QString clip = scratch.filePath("clip.wav");
    QFile file(clip);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
    file.close();
    bob.sendMessage("alice", false, ChatMessageBody::voiceBody(clip, 2));
    TestUi::settle();
    QTRY_COMPARE_WITH_TIMEOUT(aliceStored(), 1, 10000);
    open();
    auto* cell = qobject_cast<ChatMessageCell*>(cellOfRow(1));
    ASSERT_TRUE(cell);

    TestUi::tap(cell->bubbleView());
    ASSERT_EQ(player.played.size(), 1);
    EXPECT_TRUE(chat->isPlayingAudio());
    EXPECT_TRUE(chat->dataSource().at(1).isPlaying);
    EXPECT_TRUE(ChatClient::sharedClient()->messageStore()->message(chat->dataSource().at(1).messageId())->isPlayed);

    ChatProximitySensor::shared()->setNear(true);
    EXPECT_TRUE(player.receiver);
    ChatProximitySensor::shared()->setNear(false);
    EXPECT_FALSE(player.receiver);
    EXPECT_TRUE(ChatProximitySensor::shared()->isMonitoringEnabled()) << "still playing";

    cell = qobject_cast<ChatMessageCell*>(cellOfRow(1));
    TestUi::tap(cell->bubbleView());
    EXPECT_FALSE(player.playing);
    EXPECT_FALSE(chat->isPlayingAudio());
    EXPECT_EQ(player.played.size(), 1) << "the second tap starts nothing";

    cell = qobject_cast<ChatMessageCell*>(cellOfRow(1));
    TestUi::tap(cell->bubbleView());
    player.end();
    QTRY_VERIFY(!chat->isPlayingAudio());
    EXPECT_FALSE(chat->dataSource().at(1).isPlaying);
}

TEST_F(ChatScreenTest, APictureGoesOutFromTheAlbumAndOpensLargeOnTheOtherSide)
{
    open();
    TestUi::tap(chat->chatToolBar()->pictureButton());
    ASSERT_TRUE(TestUi::shownAlert());
    EXPECT_EQ(TestUi::shownAlert()->buttonTitles(), (QStringList{"拍照", "从相册中选取", "取消"}));
    TestUi::answerAlert(1);
    TestUi::settle();
    auto* picker = qobject_cast<ImagePickerController*>(chat->presentedViewController());
    ASSERT_TRUE(picker);
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(QColor(30, 120, 200));
    picker->pick(photo);
    settleRows();
    ASSERT_EQ(shownRows().last(), "> [图片]");
    QTRY_COMPARE_WITH_TIMEOUT(bob.received.size(), 1, 10000);

    // Bob's side: the thumbnail came with it, the large picture on a tap.
    const ChatMessage got = bob.received.first();
    EXPECT_EQ(got.messageBodies.first().thumbnailDownloadStatus, ChatMessageBody::DownloadStatus::Succeeded);
    ChatMessage fetched;
    bool done = false;
    bob.fetchMessage(got.messageId, [&](const ChatMessage& m, const std::optional<ChatError>&) {
        fetched = m;
        done = true;
    });
    QTRY_VERIFY(done);
    const QImage large(fetched.messageBodies.first().localPath);
    EXPECT_EQ(large.size(), QSize(300, 200)) << "sent whole, as JPEG";
}

// "拍照" while the keys are up for the input: the camera's screen lies clear of them, and the
// shutter, disabled once pressed, hands them to nobody, so "重拍" and "使用照片" stay in reach.
TEST_F(ChatScreenTest, TheKeysGiveWayToTheCameraOfTheChat)
{
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        CameraSource::setCurrent(std::make_unique<SimulatedCamera>(SimulatedCamera::Kind::Rear));
        useScreenHeight(height);
        open();
        ASSERT_TRUE(TestUi::tap(chat->chatToolBar()->inputField()));
        ASSERT_TRUE(SoftKeyboard::shared()->isShown());
        ASSERT_TRUE(TestUi::tap(chat->chatToolBar()->pictureButton()));
        ASSERT_TRUE(TestUi::answerAlert(0));
        TestUi::settle();
        auto* picker = qobject_cast<ImagePickerController*>(chat->presentedViewController());
        ASSERT_NE(picker, nullptr);
        CameraCaptureView* camera = picker->cameraView();
        ASSERT_NE(camera, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return camera->hasFrame(); }, 5000));
        EXPECT_EQ(TestUi::buttonsUnderTheKeyboard(picker), QStringList());
        ASSERT_TRUE(TestUi::tap(camera->shutterButton()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !camera->still().isNull(); }, 5000));
        TestUi::settle();
        EXPECT_EQ(TestUi::buttonsUnderTheKeyboard(picker), QStringList()) << "重拍 and 使用照片 in reach";
        EXPECT_FALSE(SoftKeyboard::shared()->isShown());
        TestUi::saveScreenshot(&window, height == 568 ? "chat_camera_still" : "chat_camera_still_480");
        ASSERT_TRUE(TestUi::tap(camera->useButton()));
        settleRows();
        EXPECT_EQ(shownRows().last(), "> [图片]");
        window.close();
        delete stack;
        TestUi::settle();
    }
}

TEST_F(ChatScreenTest, AReceivedPictureOpensInTheBrowserAndKeepsTheScrollPosition)
{
    QImage photo(120, 90, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    const QTemporaryDir scratch;
    const QString path = scratch.filePath("chat-photo.jpg");
    ASSERT_TRUE(photo.save(path));
    ChatMessageBody body = ChatMessageBody::imageBody(path);
    body.thumbnailLocalPath = path;
    bob.sendMessage("alice", false, body);
    TestUi::settle();
    QTRY_COMPARE_WITH_TIMEOUT(aliceStored(), 1, 10000);
    open();
    auto* cell = qobject_cast<ChatMessageCell*>(cellOfRow(1));
    ASSERT_TRUE(cell);
    TestUi::tap(cell->bubbleView());
    QTRY_VERIFY(TestUi::findWidget(nullptr, "chatPhotoBrowser"));
    EXPECT_FALSE(chat->isScrollToBottom());
}

TEST_F(ChatScreenTest, ALocationBubbleOpensTheMapOnItsPlaceWithoutSending)
{
    bob.sendMessage("alice", false, ChatMessageBody::locationBody(0, 0, "零点"));
    TestUi::settle();
    QTRY_COMPARE_WITH_TIMEOUT(aliceStored(), 1, 10000);
    open();
    auto* cell = qobject_cast<ChatMessageCell*>(cellOfRow(1));
    ASSERT_TRUE(cell);
    TestUi::tap(cell->bubbleView());
    TestUi::settle();
    auto* page = qobject_cast<LocationViewController*>(stack->topViewController());
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->isSendLocation());
    EXPECT_EQ(page->title(), "位置信息");
    ASSERT_TRUE(page->mapView()->pin());
    EXPECT_EQ(*page->mapView()->pin(), (MapCoordinate{0, 0}));
    EXPECT_FALSE(page->sendButton());
    EXPECT_FALSE(TestUi::findWidget(page, "progressHUD"));
    EXPECT_FALSE(TextHint::current());
    EXPECT_FALSE(chat->isScrollToBottom());
}

} // namespace

namespace {

class LocationPageTest : public ChatFixture
{
protected:
    void TearDown() override
    {
        LocationManager::setSourceFactory(nullptr);
        ChatFixture::TearDown();
    }
};

TEST_F(LocationPageTest, TheSendModeWaitsForANamedPlaceThenSendsTheLatestOne)
{
    AppSettings::set(QStringLiteral("sim-location"), QStringLiteral("31.2304,121.4737"));
    ReverseGeocoder::scriptAnswers({QStringLiteral("上海市人民广场")});
    open();
    chat->showLocationPicker();
    // Before the first position has come and been named.
    auto* page = qobject_cast<LocationViewController*>(stack->topViewController());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->sendButton());
    // Before a place has a name: locating, and nothing to send.
    EXPECT_FALSE(page->sendButton()->isEnabled());
    auto* hud = qobject_cast<ProgressHUD*>(TestUi::findWidget(page, "progressHUD"));
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->labelText(), "正在定位...");

    // The position update is named: the page is located.
    QTRY_VERIFY_WITH_TIMEOUT(page->sendButton()->isEnabled(), 10000);
    EXPECT_EQ(page->addressString(), "上海市人民广场");
    EXPECT_FALSE(TestUi::findWidget(page, "progressHUD"));
    ASSERT_TRUE(page->mapView()->pin());
    EXPECT_NEAR(page->mapView()->pin()->latitude, 31.2304, 1e-6);

    TestUi::tap(page->sendButton());
    settleRows();
    EXPECT_EQ(stack->topViewController(), chat.data());
    EXPECT_EQ(shownRows().last(), "> [位置]");
    QTRY_COMPARE_WITH_TIMEOUT(bob.received.size(), 1, 10000);
    const ChatMessageBody place = bob.received.first().messageBodies.first();
    EXPECT_EQ(place.address, "上海市人民广场");
    EXPECT_NEAR(place.longitude, 121.4737, 1e-6);
}

TEST_F(LocationPageTest, NoPositionSaysSoAndTheBackButtonSendsNothing)
{
    LocationManager::setSourceFactory([](QObject*) { return nullptr; });
    open();
    chat->showLocationPicker();
    TestUi::settle();
    auto* page = qobject_cast<LocationViewController*>(stack->topViewController());
    ASSERT_TRUE(page);
    QTRY_VERIFY(TextHint::current());
    EXPECT_EQ(TextHint::current()->text(), "定位失败");
    EXPECT_FALSE(page->sendButton()->isEnabled());
    stack->popViewController(false);
    settleRows();
    EXPECT_TRUE(chat->dataSource().isEmpty());
}

TEST_F(LocationPageTest, Pictures)
{
    for (int height : {568, 480}) {
        useScreenHeight(height);
        open();
        auto* page = new LocationViewController(GeoCoordinate(31.2304, 121.4737));
        stack->pushViewController(page, false);
        TestUi::settle();
        TestUi::saveScreenshot(&window, height == 568 ? "location_page" : "location_page_480");
        window.close();
        delete stack;
        TestUi::settle();
    }
}

// A text with a run of letters longer than a bubble is wide: the run breaks inside the bubble,
// every bubble stays inside the window, and every character of the text is on screen, the words
// after the run included.
TEST_F(ChatScreenTest, ALongUnbrokenRunWrapsInsideItsBubbleAndTheWholeTextShows)
{
    const QString run = QString(100, QLatin1Char('w'));
    const QString hebrew = QStringLiteral("שלום לכולם, מה שלומכם היום? ");
    QString text = run + QLatin1Char(' ');
    while (text.size() < 300)
        text += hebrew;
    text.truncate(300);
    partnerSends(text);
    ChatClient::sharedClient()->sendMessage("bob", false, ChatMessageBody::textBody(text));
    QTRY_COMPARE_WITH_TIMEOUT(aliceStored(), 2, 10000);

    for (int height : {568, 480}) {
        useScreenHeight(height);
        open();
        ASSERT_EQ(messageRows(), 2);
        for (int row = 0; row < int(chat->dataSource().size()); ++row) {
            auto* cell = qobject_cast<ChatMessageCell*>(cellOfRow(row));
            if (!cell)
                continue;
            SCOPED_TRACE(cell->messageModel().isSender ? "sent" : "received");
            QWidget* bubble = cell->bubbleView();
            const QRect onScreen(bubble->mapTo(&window, QPoint(0, 0)), bubble->size());
            EXPECT_GE(onScreen.left(), 0);
            EXPECT_LE(onScreen.right(), window.width() - 1) << "the bubble ends inside the window";
            LinkLabel* label = cell->bubbleView()->textLabel();
            EXPECT_EQ(label->text(), text);
            EXPECT_FALSE(label->isTruncated());
            EXPECT_LE(label->sizeThatFits(label->width()).width(), label->width()) << "no line runs past the bubble";
            EXPECT_LE(label->sizeThatFits(label->width()).height(), label->height()) << "every line shows";
            EXPECT_TRUE(bubble->rect().contains(label->geometry())) << "the text lies inside its bubble";
        }
        chat->tableView()->setContentOffset(QPointF(0, 0));
        TestUi::settle();
        TestUi::saveScreenshot(&window, height == 568 ? "chat_long_run_top" : "chat_long_run_top_480");
        chat->scrollViewToBottom(false);
        TestUi::settle();
        TestUi::saveScreenshot(&window, height == 568 ? "chat_long_run_bottom" : "chat_long_run_bottom_480");
        window.close();
        delete stack;
        TestUi::settle();
    }
}

class ChatPicturesTest : public ChatFixture
{
};

TEST_F(ChatPicturesTest, EveryBubble)
{
    QImage photo(160, 120, QImage::Format_RGB32);
    photo.fill(QColor(90, 160, 220));
    // Its own folder: the suite runs beside itself (animated, on an X server) and would share a
    // file in the temporary folder, read by one run while another writes it.
    const QTemporaryDir scratch;
    const QString photoPath = scratch.filePath("chat-picture-photo.jpg");
    ASSERT_TRUE(photo.save(photoPath));
    const QString clip = scratch.filePath("chat-picture-clip.wav");
    QFile file(clip);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
    file.close();

    const QDateTime start = QDateTime::currentDateTime().addSecs(-600);
    Clock::setFixed(start);
    bob.sendMessage("alice", false, ChatMessageBody::textBody("你好，今天称了吗？看看 www.example.com"));
    Clock::setFixed(start.addSecs(20));
    ChatClient::sharedClient()->sendMessage("bob", false, ChatMessageBody::textBody("称了，62.5公斤[):]"));
    Clock::setFixed(start.addSecs(40));
    ChatMessageBody picture = ChatMessageBody::imageBody(photoPath);
    picture.thumbnailLocalPath = photoPath;
    bob.sendMessage("alice", false, picture);
    Clock::setFixed(start.addSecs(200));
    bob.sendMessage("alice", false, ChatMessageBody::voiceBody(clip, 3));
    Clock::setFixed(start.addSecs(210));
    ChatClient::sharedClient()->sendMessage("bob", false, ChatMessageBody::videoBody(photoPath, photoPath, 12));
    Clock::setFixed(start.addSecs(220));
    bob.sendMessage("alice", false, ChatMessageBody::locationBody(31.2304, 121.4737, "上海市人民广场"));
    TestUi::settle();
    QTRY_COMPARE_WITH_TIMEOUT(ChatClient::sharedClient()->messageStore()->messageCount("bob", false), 6, 10000);
    Clock::reset();
    // One that could not go out.
    Reachability::shared()->setForced(false);
    ChatClient::sharedClient()->sendMessage("bob", false, ChatMessageBody::textBody("网络不好"));
    TestUi::settle();
    Reachability::shared()->setForced(true);

    for (int height : {568, 480}) {
        useScreenHeight(height);
        open();
        ASSERT_EQ(messageRows(), 7);
        TestUi::saveScreenshot(&window, height == 568 ? "chat_bubbles_bottom" : "chat_bubbles_bottom_480");
        chat->tableView()->setContentOffset(QPointF(0, 0));
        TestUi::settle();
        TestUi::saveScreenshot(&window, height == 568 ? "chat_bubbles_top" : "chat_bubbles_top_480");
        window.close();
        delete stack;
        TestUi::settle();
    }
}

TEST_F(ChatPicturesTest, TheEmojiPanelAndTheServiceWelcome)
{
    open(QStringLiteral("admin"), QStringLiteral("1"));
    TestUi::tap(chat->chatToolBar()->faceButton());
    TestUi::settle();
    EXPECT_TRUE(chat->chatToolBar()->isPanelShown());
    EXPECT_EQ(chat->tableView()->height() + chat->chatToolBar()->height(), chat->height());
    TestUi::saveScreenshot(&window, "chat_admin_emoji");
}

} // namespace

namespace {

class ChatVideoTest : public ChatFixture
{
protected:
    QString makeFile(const QString& name, const QStringList& ffmpegArguments)
    {
        const QString path = QDir(folder.path()).filePath(name);
        if (!ffmpegArguments.isEmpty()) {
            QProcess ffmpeg;
            ffmpeg.start("ffmpeg", QStringList{"-y", "-v", "error"} + ffmpegArguments + QStringList{path});
            if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
                return QString();
        }
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(ChatVideoTest, AFilmGoesOutOnlyOnceConvertedAndItsSourceGoesWithIt)
{
    const QString film = makeFile("camera.avi", {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10", "-t", "1", "-c:v", "mpeg4"});
    if (film.isEmpty())
        GTEST_SKIP() << "no ffmpeg program";
    open();
    chat->sendMovie(film);
    EXPECT_TRUE(chat->dataSource().isEmpty()) << "nothing is sent before the film is made";
    QTRY_COMPARE_WITH_TIMEOUT(messageRows(), 1, 60000);
    settleRows();
    EXPECT_EQ(shownRows().last(), "> [视频]");
    EXPECT_FALSE(QFile::exists(film));
    QTRY_COMPARE_WITH_TIMEOUT(bob.received.size(), 1, 10000);
    const ChatMessageBody body = bob.received.first().messageBodies.first();
    EXPECT_EQ(body.kind, ChatMessageBody::Kind::Video);
    EXPECT_EQ(body.duration, 1);
    EXPECT_EQ(body.thumbnailDownloadStatus, ChatMessageBody::DownloadStatus::Succeeded);
    EXPECT_FALSE(QImage(body.thumbnailLocalPath).isNull());
}

TEST_F(ChatVideoTest, AFileThatIsNoFilmSaysSoAndSendsNothing)
{
    const QString broken = makeFile("broken.mov", {});
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a film at all");
    file.close();
    open();
    chat->sendMovie(broken);
    QTRY_VERIFY_WITH_TIMEOUT(TextHint::current(), 60000);
    EXPECT_EQ(TextHint::current()->text(), "视频转换失败");
    settleRows();
    EXPECT_TRUE(chat->dataSource().isEmpty());
    EXPECT_TRUE(QFile::exists(broken)) << "the source stays when nothing was made";
    EXPECT_EQ(ChatClient::sharedClient()->messageStore()->messageCount("bob", false), 0);
}

} // namespace

namespace {

class ChatRowZeroTest : public ChatFixture
{
};

TEST_F(ChatRowZeroTest, AMessageInTheFirstRowCanBeCopiedAndDeleted)
{
    open();
    TextField* input = chat->chatToolBar()->inputField();
    auto send = [&](const QString& text) {
        TestUi::tap(input);
        TestUi::type(input, text);
        QTest::keyClick(input, Qt::Key_Return);
        settleRows();
    };
    send("清空前");
    TestUi::tap(TestUi::findWidget(&window, "clearMessagesButton"));
    TestUi::answerAlert(1);
    settleRows();
    // Within a minute of the last time row: the new message heads the list without one.
    send("第一行");
    ASSERT_EQ(shownRows(), QStringList{"> 第一行"});

    QWidget* bubble = qobject_cast<ChatMessageCell*>(cellOfRow(0))->bubbleView();
    Finger::longPress(bubble, bubble->rect().center(), 700);
    TestUi::settle();
    ASSERT_TRUE(chat->menu());
    TestUi::tap(chat->menu()->rowButton(0));
    EXPECT_EQ(Pasteboard::string(), "第一行");

    bubble = qobject_cast<ChatMessageCell*>(cellOfRow(0))->bubbleView();
    Finger::longPress(bubble, bubble->rect().center(), 700);
    TestUi::settle();
    ASSERT_TRUE(chat->menu());
    TestUi::tap(chat->menu()->rowButton(1));
    TestUi::settle();
    EXPECT_TRUE(chat->dataSource().isEmpty());
    EXPECT_EQ(ChatClient::sharedClient()->messageStore()->messageCount("bob", false), 0);
}

class ChatHeadImageTest : public ChatFixture
{
};

TEST_F(ChatHeadImageTest, SentRowsShowTheOwnersAvatarOrAPlaceholderByTheCurrentUsersGender)
{
    struct Case {
        const char* avatar;
        const char* currentGender;
        const char* placeholder;
    };
    const Case cases[] = {
        {"http://127.0.0.1:9/a/face.jpg", "0", "common_load_Default.png"},
        {"http://127.0.0.1:9/a/face.png", "1", "common_load_Default.png"},
        {"", "1", "common_headPortrait_male.png"},
        {"http://127.0.0.1:9/a/FACE.JPG", "0", "common_headPortrait_female.png"},
        {"", "", "common_headPortrait_female.png"},
    };
    ChatRow sent;
    sent.isSender = true;
    sent.message.messageBodies = {ChatMessageBody::textBody("hi")};
    ChatRow received = sent;
    received.isSender = false;
    for (const Case& c : cases) {
        DBUser().saveUserInfo({{"serverID", "77"}, {"avatar", c.avatar}, {"gender", "1"}}, 0);
        // The current user may be a family member of the other gender than the owner.
        QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"gender", c.currentGender}});
        ChatMessageCell cell(sent, KtChatViewBaseCell::cellIdentifierForMessageModel(sent));
        cell.resize(320, 60);
        cell.setMessageModel(sent);
        EXPECT_EQ(cell.placeholderImageName(), c.placeholder) << c.avatar;
        EXPECT_EQ(cell.headImageUrl(), c.avatar);
        EXPECT_GT(cell.headImageView()->x(), 200) << "sent rows stand on the right";
        EXPECT_FALSE(cell.nameLabel()->isVisibleTo(&cell)) << "one-to-one rows show no name";

        cell.setMessageModel(received);
        EXPECT_EQ(cell.headImageView()->x(), KtChatViewBaseCell::headSide);
    }
    EXPECT_EQ(KtChatViewBaseCell::heightForMessageModel(sent), 48);
}

// A received row shows its writer's head as the lists show him: his picture, else his gender's
// head, whoever the phone knows him as; the service's own account writes as the app.
TEST_F(ChatHeadImageTest, ReceivedRowsShowTheWritersHead)
{
    DBUser().saveUserInfo({{"serverID", "77"}, {"avatar", "http://127.0.0.1:9/a/owner.jpg"}, {"gender", "1"}}, 0);
    DBFriend().saveFriendInfo(QVariantMap{{"user_id", "81"}, {"account_name", "amy"}, {"gender", 0},
                                          {"avatar", "http://127.0.0.1:9/a/amy.jpg"}, {"username_im", "quenvar81"}});
    DBFriend().saveFriendInfo(QVariantMap{{"user_id", "82"}, {"account_name", "bo"}, {"gender", 1}, {"avatar", ""},
                                          {"username_im", "quenvar82"}});
    PersonNames::Person member;
    member.userId = 83;
    member.chatAccount = "quenvar83";
    member.nickname = "xiaomei";
    member.gender = 1;
    PersonNames::remember(member);
    const struct {
        const char* from;
        const char* head;
        const char* picture;
    } cases[] = {
        {"quenvar81", "common_headPortrait_female.png", "http://127.0.0.1:9/a/amy.jpg"},  // a friend with a picture
        {"quenvar82", "common_headPortrait_male.png", ""},                               // a friend without one
        {"quenvar83", "common_headPortrait_male.png", ""},                               // a member a list showed
        {"quenvar99", "common_headPortrait_female.png", ""},                             // nobody the phone knows
        {"admin", "1024.png", ""},                                                        // the service itself
    };
    for (const auto& c : cases) {
        ChatRow received;
        received.isSender = false;
        received.message.from = c.from;
        received.message.messageBodies = {ChatMessageBody::textBody("hi")};
        ChatMessageCell cell(received, KtChatViewBaseCell::cellIdentifierForMessageModel(received));
        cell.resize(320, 60);
        cell.setMessageModel(received);
        EXPECT_EQ(cell.shownHeadImageName(), c.head) << c.from;
        EXPECT_EQ(cell.headImageUrl(), c.picture) << c.from;
    }
}

} // namespace

namespace {

TEST_F(ChatVideoTest, AReceivedFilmIsFetchedAndPlayedAndAMissingOneSaysSo)
{
    const QString film = makeFile("sent.mp4", {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10", "-t", "1", "-c:v", "libx264",
                                               "-pix_fmt", "yuv420p"});
    if (film.isEmpty())
        GTEST_SKIP() << "no ffmpeg program";
    QImage thumbnail(64, 48, QImage::Format_RGB32);
    thumbnail.fill(Qt::darkCyan);
    const QString thumbnailPath = QDir(folder.path()).filePath("thumb.jpg");
    ASSERT_TRUE(thumbnail.save(thumbnailPath));
    bob.sendMessage("alice", false, ChatMessageBody::videoBody(film, thumbnailPath, 1));
    bob.sendMessage("alice", false, ChatMessageBody::videoBody(film, thumbnailPath, 1));
    TestUi::settle();
    QTRY_COMPARE_WITH_TIMEOUT(ChatClient::sharedClient()->messageStore()->messageCount("bob", false), 2, 10000);
    open();
    ASSERT_EQ(messageRows(), 2);

    auto* cell = qobject_cast<ChatMessageCell*>(cellOfRow(1));
    ASSERT_TRUE(cell);
    TestUi::tap(cell->bubbleView());
    QTRY_VERIFY(qobject_cast<ChatVideoPlayerViewController*>(chat->presentedViewController()));
    auto* player = qobject_cast<ChatVideoPlayerViewController*>(chat->presentedViewController());
    EXPECT_TRUE(QFile::exists(player->path()));
    EXPECT_FALSE(chat->isScrollToBottom());
    TestUi::tap(TestUi::findWidget(player, "videoDoneButton"));
    QTRY_VERIFY(!chat->presentedViewController());

    // The service lost the second film's file.
    const QString key = ChatClient::sharedClient()->messageStore()->message(chat->dataSource().at(2).messageId())
                            ->messageBodies.first().remoteKey;
    ASSERT_TRUE(QFile::remove(ChatClientService::attachmentPath(key)));
    cell = qobject_cast<ChatMessageCell*>(cellOfRow(2));
    ASSERT_TRUE(cell);
    TestUi::tap(cell->bubbleView());
    QTRY_VERIFY(TextHint::current());
    EXPECT_EQ(TextHint::current()->text(), "视频获取失败!");
    EXPECT_FALSE(chat->presentedViewController());
}

TEST(MediaModuleTest, LoadsAndRecordsOnlyWithAMicrophone)
{
    QString reason;
    MediaDevices* devices = MediaDevices::load(&reason);
    ASSERT_TRUE(devices) << reason.toStdString();
    QTemporaryDir folder;
    const QString clip = QDir(folder.path()).filePath("clip.wav");
    QString error;
    const bool started = devices->startRecording(clip, &error);
    EXPECT_EQ(started, devices->hasAudioInput()) << error.toStdString();
    if (!started) {
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(devices->stopRecording(), -1);
        return;
    }
    devices->cancelRecording();
    EXPECT_FALSE(QFile::exists(clip)) << "a cancelled clip is not kept";
}

} // namespace

namespace {

TEST_F(ChatVideoTest, PlayerPictures)
{
    const QString film = makeFile("shown.mp4", {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10", "-t", "1", "-c:v", "libx264",
                                                "-pix_fmt", "yuv420p"});
    if (film.isEmpty())
        GTEST_SKIP() << "no ffmpeg program";
    for (int height : {568, 480}) {
        useScreenHeight(height);
        open();
        chat->presentViewController(new ChatVideoPlayerViewController(film), false);
        TestUi::settle();
        TestUi::saveScreenshot(&window, height == 568 ? "chat_video_player" : "chat_video_player_480");
        window.close();
        delete stack;
        TestUi::settle();
    }
}

} // namespace
