#pragma once

#include "platform/sdk/LocalNotification.h"

#include <QString>
#include <QVariantMap>

#include <functional>

// What the app does with a remote or local notification. While the app is in use a message
// becomes an alert, except the chat's own notices; a remote message the user tapped to open the
// app brings the account owner back as the current user and opens the 21-day plan page its
// "push_code" names.
class PushMessageRouter
{
public:
    enum class FetchResult { NewData, NoData, Failed };
    using FetchCompletion = std::function<void(FetchResult)>;

    // A text starting with "[Telvoria]" or the text "您有一条新消息": the chat tells of it itself.
    static bool isChatNotice(const QString& text);
    // The payload's "aps" "alert" text (or its "body" when the alert is a dictionary).
    static QString alertText(const QVariantMap& payload);

    // `active`: the app was in use when the message came.
    static void didReceiveRemoteNotification(const QVariantMap& payload, bool active, const FetchCompletion& completion);
    // True when the message was shown (and so goes on to the messaging client).
    static bool didReceiveLocalNotification(const LocalNotification& notification);

    static void routePushCode(const QString& code);
};
