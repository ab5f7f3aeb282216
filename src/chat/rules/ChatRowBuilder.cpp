#include "chat/rules/ChatRowBuilder.h"

#include <cstdlib>

namespace {

const qint64 kTimeRowGapMs = 60 * 1000;

} // namespace

ChatRowBuilder::ChatRowBuilder(const QString& ownUsername, ChatTimeText::Clock clock, Now now)
    : m_ownUsername(ownUsername), m_clock(clock), m_now(std::move(now))
{
}

bool ChatRowBuilder::canShow(const ChatMessage& message)
{
    return !message.messageBodies.isEmpty() && message.firstKind() != ChatMessageBody::Kind::File;
}

ChatRow ChatRowBuilder::messageRow(const ChatMessage& message) const
{
    ChatRow row;
    row.message = message;
    row.isSender = message.from == m_ownUsername;
    return row;
}

QList<ChatRow> ChatRowBuilder::rows(const ChatMessage& message)
{
    QList<ChatRow> built;
    const qint64 stamp = message.timestampMs();
    if (std::llabs(stamp - m_lastTimeRowMs) > kTimeRowGapMs) {
        built.append(ChatRow::time(ChatTimeText::text(message.timestamp, m_now(), m_clock)));
        m_lastTimeRowMs = stamp;
    }
    if (canShow(message))
        built.append(messageRow(message));
    return built;
}

QList<ChatRow> ChatRowBuilder::rows(const QList<ChatMessage>& oldestFirst)
{
    QList<ChatRow> built;
    built.reserve(oldestFirst.size() * 2);
    for (const ChatMessage& message : oldestFirst)
        built.append(rows(message));
    return built;
}
