#pragma once

#include "platform/sdk/ChatMessageBody.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

// One chat message. In a one-to-one chat the conversation partner is the other user; in a group
// chat it is the group's id and `groupSenderName` is the sender's nickname in that group.
struct ChatMessage {
    QString messageId;
    QString from;
    QString to;
    QString conversationChatter;
    bool isGroup = false;
    QString groupSenderName;
    QDateTime timestamp;
    QList<ChatMessageBody> messageBodies;

    QVariantMap toMap() const;
    static ChatMessage fromMap(const QVariantMap& map);
};
