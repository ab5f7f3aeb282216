#include "chat/rules/ChatCellIdentifier.h"

QString ChatCellIdentifier::forMessage(bool isSender, ChatMessageBody::Kind kind)
{
    QString identifier = QStringLiteral("MessageCell");
    identifier += isSender ? QStringLiteral("Sender") : QStringLiteral("Receiver");
    switch (kind) {
    case ChatMessageBody::Kind::Text: return identifier + QStringLiteral("Text");
    case ChatMessageBody::Kind::Image: return identifier + QStringLiteral("Image");
    case ChatMessageBody::Kind::Video: return identifier + QStringLiteral("Video");
    case ChatMessageBody::Kind::Location: return identifier + QStringLiteral("Location");
    case ChatMessageBody::Kind::Voice: return identifier + QStringLiteral("Audio");
    case ChatMessageBody::Kind::File: break;
    }
    return identifier;
}
