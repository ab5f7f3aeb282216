#include "ChatFixture.h"

#include "chat/ChatProximitySensor.h"
#include "chat/ChatVoicePlayer.h"
#include "chat/ChatVoiceRecorder.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TableViewCell.h"
#include "store/QuenvarDB.h"

#include "support/Ui.h"

#include <QLabel>
#include <QTest>

void ChatFixture::SetUp()
{
    QuenvarDB().createDataBase();
    signUpAndIn(*ChatClient::sharedClient(), QStringLiteral("alice"));
    signUpAndIn(bob, QStringLiteral("bob"));
    UserDefaults::standard().setObject(QStringLiteral("alice"), QStringLiteral("username_im"));
    window.resize(320, ScreenProfile::height());
}

void ChatFixture::TearDown()
{
    window.close();
    delete stack;
    TestUi::settle();
    ChatVoicePlayer::setShared(nullptr);
    ChatVoiceRecorder::setShared(nullptr);
    ChatProximitySensor::shared()->reset();
    ScreenProfile::setHeight(568);
    Clock::reset();
}

void ChatFixture::useScreenHeight(int height)
{
    ScreenProfile::setHeight(height);
    window.resize(320, height);
}

void ChatFixture::signUpAndIn(ChatClient& client, const QString& name)
{
    bool done = false;
    client.asyncRegisterNewAccount(name, QStringLiteral("secret"),
                                   [&](const QString&, const QString&, const std::optional<ChatError>&) { done = true; });
    QTRY_VERIFY(done);
    done = false;
    client.asyncLoginWithUsername(name, QStringLiteral("secret"), [&](const QVariantMap&, const std::optional<ChatError>& e) {
        EXPECT_FALSE(e);
        done = true;
    });
    QTRY_VERIFY(done);
}

ChatViewController* ChatFixture::open(const QString& chatter, const QString& isAdmin)
{
    if (!stack) {
        stack = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
        window.setRootViewController(stack);
        window.show();
    }
    chat = new ChatViewController(chatter, false);
    chat->setTitle(chatter == QLatin1String("admin") ? QStringLiteral("Telvoria") : chatter);
    chat->setIsAdmin(isAdmin);
    stack->pushViewController(chat, false);
    settleRows();
    return chat;
}

ChatViewController* ChatFixture::reopen(const QString& isAdmin)
{
    const QString chatter = chat->chatter();
    stack->popViewController(false);
    TestUi::settle();
    return open(chatter, isAdmin);
}

void ChatFixture::settleRows()
{
    // Pages and rows come from the screen's worker and land on the main thread.
    for (int i = 0; i < 3 && chat; ++i) {
        chat->waitForRowWork();
        TestUi::settle();
    }
}

QStringList ChatFixture::shownRows() const
{
    QStringList rows;
    for (const ChatRow& row : chat->dataSource()) {
        if (row.isTime) {
            rows.append(QStringLiteral("T ") + row.timeText);
            continue;
        }
        const ChatMessageBody body = row.message.messageBodies.value(0);
        QString content = body.text;
        if (body.kind == ChatMessageBody::Kind::Image)
            content = QStringLiteral("[图片]");
        else if (body.kind == ChatMessageBody::Kind::Voice)
            content = QStringLiteral("[语音]");
        else if (body.kind == ChatMessageBody::Kind::Location)
            content = QStringLiteral("[位置]");
        else if (body.kind == ChatMessageBody::Kind::Video)
            content = QStringLiteral("[视频]");
        rows.append((row.isSender ? QStringLiteral("> ") : QStringLiteral("< ")) + content);
    }
    return rows;
}

int ChatFixture::messageRows() const
{
    int count = 0;
    for (const ChatRow& row : chat->dataSource())
        count += row.isTime ? 0 : 1;
    return count;
}

QWidget* ChatFixture::cellOfRow(int row) const
{
    chat->tableView()->scrollToRow({0, row}, TableView::ScrollPosition::Middle, false);
    TestUi::settle();
    return chat->tableView()->cellForRow({0, row});
}

void ChatFixture::partnerSends(const QString& text, const QDateTime& at)
{
    if (at.isValid())
        Clock::setFixed(at);
    const int before = int(bob.received.size());
    Q_UNUSED(before);
    bob.sendMessage(QStringLiteral("alice"), false, ChatMessageBody::textBody(text));
    TestUi::settle();
}
