#include "chat/rules/ChatTimeText.h"

namespace {

QString clockText(const QTime& time, bool twelveHour)
{
    int hour = time.hour();
    if (twelveHour) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString partOfDay(int hour)
{
    if (hour <= 6)
        return QStringLiteral("凌晨");
    if (hour <= 11)
        return QStringLiteral("上午");
    if (hour <= 17)
        return QStringLiteral("下午");
    return QStringLiteral("晚上");
}

} // namespace

QString ChatTimeText::text(const QDateTime& messageTime, const QDateTime& now, Clock clock)
{
    const QDateTime local = messageTime.toLocalTime();
    const QDate today = now.toLocalTime().date();
    // Whole hours elapsed from today's midnight: on a day the clock changes they differ from the
    // wall clock's hour.
    const qint64 seconds = today.startOfDay().secsTo(local);
    if (seconds >= 0) {
        const qint64 hours = seconds / 3600;
        if (hours <= 24) {
            if (clock == Clock::TwelveHour)
                return partOfDay(int(hours)) + clockText(local.time(), true);
            return clockText(local.time(), false);
        }
        return local.date().toString(QStringLiteral("yyyy-MM-dd"));
    }
    // Before today: by calendar day, so the day before yesterday is never "昨天".
    if (local.date() == today.addDays(-1))
        return QStringLiteral("昨天") + clockText(local.time(), false);
    return local.date().toString(QStringLiteral("yyyy-MM-dd"));
}

ChatTimeText::Clock ChatTimeText::deviceClock(const QLocale& locale)
{
    const QString pattern = locale.timeFormat(QLocale::ShortFormat);
    return pattern.contains(QLatin1Char('a'), Qt::CaseInsensitive) ? Clock::TwelveHour : Clock::TwentyFourHour;
}
