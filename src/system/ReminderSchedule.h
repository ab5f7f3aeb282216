#pragma once

#include "platform/sdk/LocalNotification.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The three daily weighing reminders: each a clock time ("HH:mm") and an on/off switch kept in
// the user defaults, and, while on, one daily local notification tagged with the reminder's
// name. Only these three tagged notifications are ever cancelled or scheduled here.
class ReminderSchedule
{
public:
    struct Reminder {
        QString timeKey;
        QString switchKey;
        QString defaultTime;
        QString bodyKey;
        QString tag;
    };
    static const QList<Reminder>& reminders();
    static constexpr int count = 3;

    // The stored time, or the default when it is missing or empty.
    static QString timeText(int index);
    static bool isOn(int index);
    // Stores the switch, and the time when one is given.
    static void store(int index, bool on, const QString& time = QString());

    // "HH:mm" as a clock time on a day long past, in local time.
    static QDateTime fireDateForTime(const QString& time);
    static LocalNotification notificationFor(int index, const QString& time);

    // After any change: the reminders' own notifications leave the schedule and each reminder
    // that is on is scheduled again at its stored time.
    static void apply();
};
