#include "platform/sdk/ChatConversation.h"

#include <QVariantList>

QVariantMap ChatConversation::toMap() const
{
    QVariantList list;
    for (const ChatMessage& message : messages)
        list.append(message.toMap());
    return {
        {QStringLiteral("chatter"), chatter},
        {QStringLiteral("isGroup"), isGroup},
        {QStringLiteral("unreadMessagesCount"), unreadMessagesCount},
        {QStringLiteral("messages"), list},
    };
}

ChatConversation ChatConversation::fromMap(const QVariantMap& map)
{
    ChatConversation conversation;
    conversation.chatter = map.value(QStringLiteral("chatter")).toString();
    conversation.isGroup = map.value(QStringLiteral("isGroup")).toBool();
    conversation.unreadMessagesCount = map.value(QStringLiteral("unreadMessagesCount")).toInt();
    for (const QVariant& entry : map.value(QStringLiteral("messages")).toList())
        conversation.messages.append(ChatMessage::fromMap(entry.toMap()));
    return conversation;
}
