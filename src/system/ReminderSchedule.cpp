#include "system/ReminderSchedule.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/LocalNotificationCenter.h"
#include "ui/Localizable.h"

#include <QTime>

const QList<ReminderSchedule::Reminder>& ReminderSchedule::reminders()
{
    static const QList<Reminder> table = {
        {QStringLiteral("firstRemindTimeStr"), QStringLiteral("firstRemindIsOn"), QStringLiteral("07:00"),
         QStringLiteral("RemindViewController_title"), QStringLiteral("remindOne")},
        {QStringLiteral("secondRemindTimeStr"), QStringLiteral("secondRemindIsOn"), QStringLiteral("13:00"),
         QStringLiteral("RemindViewController_showtine"), QStringLiteral("remindTwo")},
        {QStringLiteral("thirdRemindTimeStr"), QStringLiteral("thirdRemindIsOn"), QStringLiteral("19:00"),
         QStringLiteral("RemindViewController_showtine"), QStringLiteral("remindThree")},
    };
    return table;
}

QString ReminderSchedule::timeText(int index)
{
    const Reminder& r = reminders().at(index);
    const QString stored = UserDefaults::standard().stringForKey(r.timeKey);
    // A value the picker cannot have written reads as the default too.
    return QTime::fromString(stored, QStringLiteral("HH:mm")).isValid() ? stored : r.defaultTime;
}

bool ReminderSchedule::isOn(int index)
{
    return UserDefaults::standard().boolForKey(reminders().at(index).switchKey);
}

void ReminderSchedule::store(int index, bool on, const QString& time)
{
    const Reminder& r = reminders().at(index);
    UserDefaults& defaults = UserDefaults::standard();
    if (!time.isEmpty())
        defaults.setObject(time, r.timeKey);
    defaults.setBool(on, r.switchKey);
    defaults.synchronize();
}

QDateTime ReminderSchedule::fireDateForTime(const QString& time)
{
    return QDateTime(QDate(2000, 1, 1), QTime::fromString(time, QStringLiteral("HH:mm")));
}

LocalNotification ReminderSchedule::notificationFor(int index, const QString& time)
{
    const Reminder& r = reminders().at(index);
    LocalNotification n;
    n.fireDate = fireDateForTime(time);
    n.repeatInterval = LocalNotification::Day;
    n.soundName = LocalNotification::defaultSoundName();
    n.alertBody = Localizable::text(r.bodyKey);
    n.applicationIconBadgeNumber = -1;
    n.userInfo = {{r.tag, r.tag}};
    return n;
}

void ReminderSchedule::apply()
{
    for (const Reminder& r : reminders())
        LocalNotificationCenter::cancelLocalNotificationsWithUserInfoTag(r.tag);
    for (int i = 0; i < count; ++i)
        if (isOn(i))
            LocalNotificationCenter::scheduleLocalNotification(notificationFor(i, timeText(i)));
}
