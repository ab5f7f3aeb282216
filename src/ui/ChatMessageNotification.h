#pragma once

#include "platform/sdk/ChatGroup.h"
#include "platform/sdk/ChatMessage.h"
#include "platform/sdk/LocalNotification.h"

#include <QList>
#include <QString>

// The local notification that tells of a chat message arriving while the app is not in front:
// "<title>:<text>", where the title names the sender (and the group) and the text stands for
// the message's first part.
class ChatMessageNotification
{
public:
    // The text, or "[图片]", "[视频]", "[位置]", "[音频]"; empty for other kinds.
    static QString textForMessage(const ChatMessage& message);
    // The sender by the name the user knows him by (PersonNames); "[Telvoria]" for the
    // service account "admin"; "<nickname>(<subject>)" for a message of a group found among the
    // joined groups.
    static QString titleForMessage(const ChatMessage& message, const QList<ChatGroup>& joinedGroups);
    // The user-info key that marks a message's notification (its value: the sender's account).
    static QString chatNoticeKey() { return QStringLiteral("chatSender"); }
    // Fires now, in the phone's time zone, with the action "打开".
    static LocalNotification notificationForMessage(const ChatMessage& message, const QList<ChatGroup>& joinedGroups);

    // Builds it with the chat client's joined groups and schedules it, once per message id.
    static void showNotificationWithMessage(const ChatMessage& message);
};
