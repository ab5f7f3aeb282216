#pragma once

#include "platform/sdk/ChatMessage.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// The messages exchanged with one partner (a user or a group), oldest first.
struct ChatConversation {
    QString chatter;
    bool isGroup = false;
    int unreadMessagesCount = 0;
    QList<ChatMessage> messages;

    QVariantMap toMap() const;
    static ChatConversation fromMap(const QVariantMap& map);
};
