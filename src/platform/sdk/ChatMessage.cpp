#include "platform/sdk/ChatMessage.h"

#include <QVariantList>

namespace {

const char* const kindNames[] = {"text", "image", "video", "location", "voice", "file"};

QString kindName(ChatMessageBody::Kind kind)
{
    return QString::fromLatin1(kindNames[int(kind)]);
}

ChatMessageBody::Kind kindFromName(const QString& name)
{
    for (int i = 0; i < int(std::size(kindNames)); ++i)
        if (name == QLatin1String(kindNames[i]))
            return ChatMessageBody::Kind(i);
    // An unknown kind is kept as a file: it carries no text.
    return ChatMessageBody::Kind::File;
}

} // namespace

QVariantMap ChatMessage::toMap() const
{
    QVariantList bodies;
    for (const ChatMessageBody& body : messageBodies)
        bodies.append(QVariantMap{{QStringLiteral("kind"), kindName(body.kind)}, {QStringLiteral("text"), body.text}});
    return {
        {QStringLiteral("messageId"), messageId},
        {QStringLiteral("from"), from},
        {QStringLiteral("to"), to},
        {QStringLiteral("conversationChatter"), conversationChatter},
        {QStringLiteral("isGroup"), isGroup},
        {QStringLiteral("groupSenderName"), groupSenderName},
        {QStringLiteral("timestamp"), timestamp.toMSecsSinceEpoch()},
        {QStringLiteral("bodies"), bodies},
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
    for (const QVariant& entry : map.value(QStringLiteral("bodies")).toList()) {
        const QVariantMap body = entry.toMap();
        message.messageBodies.append(
            {kindFromName(body.value(QStringLiteral("kind")).toString()), body.value(QStringLiteral("text")).toString()});
    }
    return message;
}
