#include "platform/sdk/ChatOutbox.h"

#include "platform/foundation/AppHome.h"
#include "platform/sdk/ChatMessageStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

QString ChatOutbox::path()
{
    return AppHome::filePath(QStringLiteral("chat/outbox/messages.sqlite"));
}

ChatMessageStore* ChatOutbox::store() const
{
    if (!m_store) {
        QDir().mkpath(QFileInfo(path()).absolutePath());
        m_store = std::make_unique<ChatMessageStore>(path());
    }
    return m_store.get();
}

void ChatOutbox::keep(const ChatMessage& message)
{
    store()->save(message);
}

std::optional<ChatMessage> ChatOutbox::message(const QString& messageId) const
{
    if (!m_store && !QFileInfo::exists(path()))
        return std::nullopt;
    return store()->message(messageId);
}

void ChatOutbox::handOver(ChatMessageStore& target, const QString& username)
{
    if (!m_store && !QFileInfo::exists(path()))
        return;
    ChatMessageStore* kept = store();
    bool everyOneHandedOver = true;
    for (const ChatConversation& conversation : kept->conversations()) {
        const QList<ChatMessage> messages = kept->messagesBefore(conversation.chatter, conversation.isGroup,
                                                                 std::numeric_limits<qint64>::max(),
                                                                 std::numeric_limits<int>::max());
        for (ChatMessage message : messages) {
            message.from = username;
            if (target.save(message))
                kept->remove(message.messageId);
            else
                everyOneHandedOver = false;
        }
    }
    // An empty outbox goes, so that later sign-ins open nothing.
    if (everyOneHandedOver)
        drop();
}

void ChatOutbox::drop()
{
    m_store.reset();
    QFile::remove(path());
}
