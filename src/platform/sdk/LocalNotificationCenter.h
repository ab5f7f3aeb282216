#pragma once

#include "platform/sdk/LocalNotification.h"

#include <QList>

#include <functional>

// Stands in for the phone's scheduler of local notifications. It records what is scheduled, in
// a file under the app's home so the schedule survives restarts as on the phone, and cancels.
// Nothing fires by itself; a notification presented now goes to the delivery handler.
class LocalNotificationCenter
{
public:
    static void scheduleLocalNotification(const LocalNotification& notification);
    static QList<LocalNotification> scheduledLocalNotifications();
    static void cancelAllLocalNotifications();

    // Handed over at once: to the handler the app delegate sets, and into the recent list.
    static void presentLocalNotificationNow(const LocalNotification& notification);
    static QList<LocalNotification> presentedLocalNotifications();
    static void setDeliveryHandler(std::function<void(const LocalNotification&)> handler);

    static constexpr int keptPresented = 50;
};
