#pragma once

#include "platform/sdk/LocalNotification.h"

#include <QList>

#include <functional>

// Stands in for the phone's scheduler of local notifications. It records what is scheduled, in
// a file under the app's home so the schedule survives restarts as on the phone, and cancels.
// A notification presented now goes to the delivery handler; once a handler is set, a scheduled
// one that comes due while the app is active goes there too (while it is not, the phone would
// show it outside the app, so it passes). A fire date without a time zone is wall-clock time:
// a daily one fires at the same clock time after the phone's zone changes.
class LocalNotificationCenter
{
public:
    static void scheduleLocalNotification(const LocalNotification& notification);
    static QList<LocalNotification> scheduledLocalNotifications();
    static void cancelAllLocalNotifications();
    // Cancels only the scheduled notifications whose user info has the key `tag`.
    static void cancelLocalNotificationsWithUserInfoTag(const QString& tag);

    // The first firing strictly after `after`; invalid when it never fires again.
    static QDateTime nextFireDate(const LocalNotification& notification, const QDateTime& after);
    // Hands the notifications that came due since the last look to the delivery handler (the
    // center looks once a second by itself); non-repeating ones leave the schedule.
    static void deliverDueNotifications();
    // Whether the app is in front; Qt's application state unless tests give another source.
    static void setActiveSource(std::function<bool()> source);

    // Handed over at once: to the handler the app delegate sets, and into the recent list.
    static void presentLocalNotificationNow(const LocalNotification& notification);
    static QList<LocalNotification> presentedLocalNotifications();
    static void setDeliveryHandler(std::function<void(const LocalNotification&)> handler);

    static constexpr int keptPresented = 50;
};
