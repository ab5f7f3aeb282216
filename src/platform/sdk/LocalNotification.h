#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

// One local notification as the app builds it.
struct LocalNotification {
    enum RepeatInterval { NoRepeat = 0, Day = 16 };

    QDateTime fireDate;
    // Empty: the fire date is wall-clock time wherever the phone is.
    QString timeZone;
    int repeatInterval = NoRepeat;
    QString alertBody;
    QString alertAction;
    QString soundName;
    int applicationIconBadgeNumber = 0;
    QVariantMap userInfo;

    static QString defaultSoundName() { return QStringLiteral("UILocalNotificationDefaultSoundName"); }

    QVariantMap toMap() const;
    static LocalNotification fromMap(const QVariantMap& map);
    bool operator==(const LocalNotification& o) const { return toMap() == o.toMap(); }
};
