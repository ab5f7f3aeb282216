#pragma once

#include "platform/sdk/ChatMessageBody.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

// One chat message. In a one-to-one chat the conversation partner is the other user; in a group
// chat it is the group's id and `groupSenderName` is the sender's nickname in that group.
struct ChatMessage {
    enum class DeliveryState { Pending = 0, Delivering = 1, Delivered = 2, Failed = 3 };

    QString messageId;
    QString from;
    QString to;
    QString conversationChatter;
    bool isGroup = false;
    QString groupSenderName;
    QDateTime timestamp;
    QList<ChatMessageBody> messageBodies;
    DeliveryState deliveryState = DeliveryState::Delivered;
    bool isRead = false;
    // A voice message heard at least once.
    bool isPlayed = false;

    qint64 timestampMs() const { return timestamp.toMSecsSinceEpoch(); }
    // The first body's kind; a message without bodies counts as a file.
    ChatMessageBody::Kind firstKind() const
    {
        return messageBodies.isEmpty() ? ChatMessageBody::Kind::File : messageBodies.first().kind;
    }

    // The message in a line of text, as lists and notices name it: a text as written, another
    // kind by its mark ("[图片]"); empty for a file or a message without bodies.
    QString summaryText() const;

    QVariantMap toMap() const;
    static ChatMessage fromMap(const QVariantMap& map);
};
