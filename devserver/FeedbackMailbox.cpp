#include "FeedbackMailbox.h"

#include "AccountRecords.h"
#include "SystemTabRoutes.h"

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
    int dropped = 0;
    // A message leaves the mailbox only once its feedback is stored; one stored before a crash
    // that left it in the mailbox is kept once, by its message id.
    const auto keep = [&](const ChatMessage& message) {
        const QString content = message.summaryText();
        if (content.size() > SystemTabRoutes::maxFeedbackUnits) {
            m_context.log.line(QStringLiteral("feedback from %1 in the chat not kept: %2 characters")
                                   .arg(message.from)
                                   .arg(content.size()));
            tellWriter(message.from, RefusalText::feedbackTooLong);
            return true;
        }
        const qint64 account = accountOfChat(database, message.from);
        const QString sender = account != 0 ? QStringLiteral("account %1").arg(account) : QStringLiteral("chat %1").arg(message.from);
        if (!m_feedbacks.record(sender, m_context.bounds.feedbacksPerHour)) {
            m_context.log.line(QStringLiteral("feedback from %1 in the chat not kept: too much feedback from %2")
                                   .arg(message.from, sender));
            if (m_toldTooMany.record(sender, 1))
                tellWriter(message.from, RefusalText::tooMuchFeedback);
            return true;
        }
        if (!database.execute(
                QStringLiteral("INSERT OR IGNORE INTO feedbacks (user_id, content, created_at, chat_account, chat_message_id)"
                               " VALUES (?, ?, ?, ?, ?)"),
                {account != 0 ? QVariant(account) : QVariant(), content,
                 message.timestamp.toUTC().toString(Qt::ISODate), message.from, message.messageId}))
            return false;
        if (database.changes() > 0) {
            ++taken;
            m_context.log.line(QStringLiteral("feedback %1 from %2 in the chat (%3 characters)")
                                   .arg(database.lastInsertId())
                                   .arg(message.from)
                                   .arg(content.size()));
        }
        return true;
    };
    ChatMailbox(chatAccount(), m_context.chatServiceFolder).takeAll(keep, maxMessageBytes, &dropped);
    if (dropped > 0)
        m_context.log.line(QStringLiteral("%1 message(s) past %2 bytes, or no regular files, in the feedback mailbox went unread")
                               .arg(dropped)
                               .arg(maxMessageBytes));
    return taken;
}

void FeedbackMailbox::tellWriter(const QString& writer, const QString& why)
{
    QDateTime sentAt;
    if (!sendAnswer(writer, why, &sentAt))
        m_context.log.line(QStringLiteral("  the chat service did not take the answer to %1").arg(writer));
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
