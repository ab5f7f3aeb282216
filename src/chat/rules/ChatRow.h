#pragma once

#include "platform/sdk/ChatMessage.h"

#include <QString>

// One row of the chat list: a time row (its text) or a message row (the message it shows).
struct ChatRow {
    bool isTime = false;
    QString timeText;
    ChatMessage message;
    // The signed-in user sent it.
    bool isSender = false;
    // The voice of this row is playing.
    bool isPlaying = false;

    static ChatRow time(const QString& text)
    {
        ChatRow row;
        row.isTime = true;
        row.timeText = text;
        return row;
    }
    const QString& messageId() const { return message.messageId; }
    ChatMessageBody::Kind kind() const { return message.firstKind(); }
    // The text of a text message, else empty.
    QString textContent() const
    {
        return kind() == ChatMessageBody::Kind::Text ? message.messageBodies.first().text : QString();
    }
};
