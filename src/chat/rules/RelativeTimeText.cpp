#include "chat/rules/RelativeTimeText.h"

QString RelativeTimeText::fromCreatedAt(const QString& createdAt, const QDateTime& now)
{
    const QDateTime then = QDateTime::fromString(createdAt.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!then.isValid())
        return QString();
    const qint64 seconds = qMax<qint64>(0, then.secsTo(now));
    if (seconds < 60)
        return QStringLiteral("刚刚");
    // Whole units as "%.f" writes them: rounded.
    if (seconds < 3600)
        return QStringLiteral("%1分钟前").arg(QString::number(seconds / 60.0, 'f', 0));
    if (seconds < 86400)
        return QStringLiteral("%1小时前").arg(QString::number(seconds / 3600.0, 'f', 0));
    const qint64 days = then.date().daysTo(now.date());
    if (days < 30)
        return QStringLiteral("%1天前").arg(qMax<qint64>(1, days));
    if (days < 365)
        return QStringLiteral("%1个月前").arg(days / 30);
    return QStringLiteral("%1年前").arg(days / 365);
}
