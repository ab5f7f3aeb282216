#include "ui/ChatMessageNotification.h"

#include "platform/foundation/Clock.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/LocalNotificationCenter.h"
#include "ui/PersonNames.h"

#include <QStringList>

#include <QTimeZone>

QString ChatMessageNotification::textForMessage(const ChatMessage& message)
{
    return message.summaryText();
}

QString ChatMessageNotification::titleForMessage(const ChatMessage& message, const QList<ChatGroup>& joinedGroups)
{
    QString title = message.from == QLatin1String("admin") ? QStringLiteral("[Telvoria]")
                                                            : PersonNames::shownNameOfChatAccount(message.from);
    if (message.isGroup) {
        for (const ChatGroup& group : joinedGroups) {
            if (group.groupId == message.conversationChatter) {
                PersonNames::Person sender;
                sender.chatAccount = message.from;
                sender.fallback = message.groupSenderName;
                title = QStringLiteral("%1(%2)").arg(PersonNames::shownName(sender), group.groupSubject);
                break;
            }
        }
    }
    return title;
}

LocalNotification ChatMessageNotification::notificationForMessage(const ChatMessage& message,
                                                                  const QList<ChatGroup>& joinedGroups)
{
    LocalNotification notification;
    notification.fireDate = Clock::now();
    notification.timeZone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    notification.alertBody = titleForMessage(message, joinedGroups) + u':' + textForMessage(message);
    notification.alertAction = QStringLiteral("打开");
    // Shown by the app itself, a message's notice takes the place of the one before it.
    notification.userInfo.insert(chatNoticeKey(), message.from);
    return notification;
}

void ChatMessageNotification::showNotificationWithMessage(const ChatMessage& message)
{
    // The container and an open feedback page both listen: a message is announced once.
    static QStringList announced;
    if (!message.messageId.isEmpty()) {
        if (announced.contains(message.messageId))
            return;
        announced.append(message.messageId);
        if (announced.size() > 200)
            announced.removeFirst();
    }
    LocalNotificationCenter::scheduleLocalNotification(
        notificationForMessage(message, ChatClient::sharedClient()->groupList()));
}
