#include "platform/sdk/LocalNotification.h"

QVariantMap LocalNotification::toMap() const
{
    return {
        {QStringLiteral("fireDate"), fireDate},
        {QStringLiteral("timeZone"), timeZone},
        {QStringLiteral("repeatInterval"), qint64(repeatInterval)},
        {QStringLiteral("alertBody"), alertBody},
        {QStringLiteral("alertAction"), alertAction},
        {QStringLiteral("soundName"), soundName},
        {QStringLiteral("applicationIconBadgeNumber"), qint64(applicationIconBadgeNumber)},
        {QStringLiteral("userInfo"), userInfo},
    };
}

LocalNotification LocalNotification::fromMap(const QVariantMap& map)
{
    LocalNotification n;
    n.fireDate = map.value(QStringLiteral("fireDate")).toDateTime();
    n.timeZone = map.value(QStringLiteral("timeZone")).toString();
    n.repeatInterval = map.value(QStringLiteral("repeatInterval")).toInt();
    n.alertBody = map.value(QStringLiteral("alertBody")).toString();
    n.alertAction = map.value(QStringLiteral("alertAction")).toString();
    n.soundName = map.value(QStringLiteral("soundName")).toString();
    n.applicationIconBadgeNumber = map.value(QStringLiteral("applicationIconBadgeNumber")).toInt();
    n.userInfo = map.value(QStringLiteral("userInfo")).toMap();
    return n;
}
