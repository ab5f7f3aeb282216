#include "FeedbackMailbox.h"

#include "AccountRecords.h"

#include "platform/sdk/ChatClientService.h"
#include "platform/sdk/ChatMailbox.h"

#include <QDateTime>
#include <QDir>
#include <QFileSystemWatcher>
#include <QRegularExpression>
#include <QUuid>

namespace {

// The account a chat account was made for (AccountRecords::chatAccountOfUser); 0 for any other
// writer (an expert, a name the server never gave out).
qint64 accountOfChat(DevServerDatabase& database, const QString& chatAccount)
{
    static const QRegularExpression userChat(QStringLiteral("^quenvar([1-9][0-9]{0,17})$"));
    const QRegularExpressionMatch match = userChat.match(chatAccount);
    if (!match.hasMatch())
        return 0;
    const qint64 id = match.captured(1).toLongLong();
    return database.row(QStringLiteral("SELECT id FROM users WHERE id = ?"), {id}).isEmpty() ? 0 : id;
}

} // namespace

QString FeedbackMailbox::chatAccount()
{
    return QStringLiteral("admin");
}

int FeedbackMailbox::takeIn()
{
    if (m_context.chatServiceFolder.isEmpty())
        return 0;
    DevServerDatabase& database = m_context.database;
    int taken = 0;
    // A message leaves the mailbox only once its feedback is stored; one stored before a crash
    // that left it in the mailbox is kept once, by its message id.
    ChatMailbox(chatAccount(), m_context.chatServiceFolder).takeAll([&](const ChatMessage& message) {
        const qint64 account = accountOfChat(database, message.from);
        const QString content = message.summaryText();
        if (!database.execute(
                QStringLiteral("INSERT OR IGNORE INTO feedbacks (user_id, content, created_at, chat_account, chat_message_id)"
                               " VALUES (?, ?, ?, ?, ?)"),
                {account != 0 ? QVariant(account) : QVariant(), content,
                 message.timestamp.toUTC().toString(Qt::ISODate), message.from, message.messageId}))
            return false;
        if (database.changes() > 0) {
            ++taken;
            m_context.log.line(QStringLiteral("feedback %1 from %2 in the chat: %3")
                                   .arg(database.lastInsertId())
                                   .arg(message.from, content));
        }
        return true;
    });
    return taken;
}

void FeedbackMailbox::watch(QObject* owner)
{
    if (m_context.chatServiceFolder.isEmpty())
        return;
    const QString folder = ChatMailbox(chatAccount(), m_context.chatServiceFolder).folder();
    QDir().mkpath(folder);
    auto* watcher = new QFileSystemWatcher(QStringList{folder}, owner);
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, owner, [this] { takeIn(); });
    takeIn();
}

bool FeedbackMailbox::sendAnswer(const QString& writer, const QString& text, QDateTime* sentAt)
{
    ChatMessage message;
    message.messageId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    message.from = chatAccount();
    message.to = writer;
    message.timestamp = QDateTime::currentDateTimeUtc();
    message.messageBodies = {ChatMessageBody::textBody(text)};
    *sentAt = message.timestamp;
    return ChatClientService::inFolder(m_context.chatServiceFolder).keepForLater(writer, message);
}
