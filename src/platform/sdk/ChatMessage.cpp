#include "platform/sdk/ChatMessage.h"

#include <QVariantList>

QString ChatMessage::summaryText() const
{
    if (messageBodies.isEmpty())
        return QString();
    const ChatMessageBody& body = messageBodies.first();
    switch (body.kind) {
    case ChatMessageBody::Kind::Text:
        return body.text;
    case ChatMessageBody::Kind::Image:
        return QStringLiteral("[图片]");
    case ChatMessageBody::Kind::Video:
        return QStringLiteral("[视频]");
    case ChatMessageBody::Kind::Location:
        return QStringLiteral("[位置]");
    case ChatMessageBody::Kind::Voice:
        return QStringLiteral("[音频]");
    case ChatMessageBody::Kind::File:
        break;
    }
    return QString();
}

QVariantMap ChatMessage::toMap() const
{
    QVariantList bodies;
    for (const ChatMessageBody& body : messageBodies)
        bodies.append(body.toMap());
    return {
        {QStringLiteral("messageId"), messageId},
        {QStringLiteral("from"), from},
        {QStringLiteral("to"), to},
        {QStringLiteral("conversationChatter"), conversationChatter},
        {QStringLiteral("isGroup"), isGroup},
        {QStringLiteral("groupSenderName"), groupSenderName},
        {QStringLiteral("timestamp"), timestamp.toMSecsSinceEpoch()},
        {QStringLiteral("bodies"), bodies},
        {QStringLiteral("deliveryState"), int(deliveryState)},
        {QStringLiteral("isRead"), isRead},
        {QStringLiteral("isPlayed"), isPlayed},
    };
}

ChatMessage ChatMessage::fromMap(const QVariantMap& map)
{
    ChatMessage message;
    message.messageId = map.value(QStringLiteral("messageId")).toString();
    message.from = map.value(QStringLiteral("from")).toString();
    message.to = map.value(QStringLiteral("to")).toString();
    message.conversationChatter = map.value(QStringLiteral("conversationChatter")).toString();
    message.isGroup = map.value(QStringLiteral("isGroup")).toBool();
    message.groupSenderName = map.value(QStringLiteral("groupSenderName")).toString();
    message.timestamp = QDateTime::fromMSecsSinceEpoch(map.value(QStringLiteral("timestamp")).toLongLong());
    for (const QVariant& entry : map.value(QStringLiteral("bodies")).toList())
        message.messageBodies.append(ChatMessageBody::fromMap(entry.toMap()));
    const int state = map.value(QStringLiteral("deliveryState"), int(DeliveryState::Delivered)).toInt();
    message.deliveryState = state >= 0 && state <= 3 ? DeliveryState(state) : DeliveryState::Failed;
    message.isRead = map.value(QStringLiteral("isRead")).toBool();
    message.isPlayed = map.value(QStringLiteral("isPlayed")).toBool();
    return message;
}
