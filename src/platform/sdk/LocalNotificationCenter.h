#pragma once

#include "platform/sdk/DesktopNotifier.h"
#include "platform/sdk/LocalNotification.h"

#include <QList>

#include <functional>
#include <memory>

// Stands in for the phone's scheduler of local notifications. It records what is scheduled, in
// a file under the app's home so the schedule survives restarts as on the phone, and cancels.
// A notification presented now goes to the delivery handler; once a handler is set, a scheduled
// one that comes due while the app is active goes there too, and while it is not to the desktop
// notifier (to the handler when there is none or the desktop refuses it). The time of the last
// look is kept in the home as well, so what came due while the app was closed is delivered at
// the first look of the next run. A fire date without a time zone is wall-clock time: a daily
// one fires at the same clock time after the phone's zone changes.
class ChangeNotice;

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
    // Whether the notification fires at least once after `since` and no later than `now`; never
    // without a `since` (the app's first look ever) or when the clock went back.
    static bool cameDue(const LocalNotification& notification, const QDateTime& since, const QDateTime& now);
    // Hands the notifications that came due since the last look, of this run or the previous
    // one, to the handler or the desktop; each at most once however many firings it missed.
    // Non-repeating ones leave the schedule. During a run the center looks by itself: a second
    // after the run starts, then at the next firing of anything scheduled (woken by the wall
    // clock, so a sleep of the system or a clock or zone set anew brings the look forward), and
    // before a change of the schedule.
    static void deliverDueNotifications();
    // When the center looks next by itself; invalid outside a run or when nothing will fire.
    static QDateTime nextLook();
    // Whether the app is in front; Qt's application state unless tests give another source.
    static void setActiveSource(std::function<bool()> source);
    // Where due notifications go while the app is in the background; none by default.
    static void setDesktopNotifier(std::shared_ptr<DesktopNotifier> notifier);
    // The title desktop notifications carry.
    static void setDesktopTitle(const QString& title);

    // Handed over at once: to the handler the app delegate sets, and into the recent list.
    static void presentLocalNotificationNow(const LocalNotification& notification);
    static QList<LocalNotification> presentedLocalNotifications();
    // A handler starts a run: its first look goes back to the last look the home recorded. No
    // handler ends it, and the last look is recorded.
    static void setDeliveryHandler(std::function<void(const LocalNotification&)> handler);

    // The schedule's file found damaged is set aside, and the schedule starts empty: heard then,
    // so that what the app schedules from its own settings (the reminders) is scheduled again.
    // Owed from the move on, across a kill, until scheduleRebuilt().
    static ChangeNotice& scheduleSetAside();
    static bool scheduleRebuildOwed();
    static void scheduleRebuilt();

    static constexpr int keptPresented = 50;
};
