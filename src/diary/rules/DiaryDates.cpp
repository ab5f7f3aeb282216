#include "diary/rules/DiaryDates.h"

namespace DiaryDates {

QString weekdayName(const QDate& date)
{
    static const char* const names[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    const int weekday = date.dayOfWeek();  // 1 Monday ... 7 Sunday
    return weekday >= 1 ? QString::fromUtf8(names[weekday - 1]) : QString();
}

QString writeScreenTitle(const QDate& today)
{
    return QStringLiteral("%1月%2日 %3").arg(today.month()).arg(today.day()).arg(weekdayName(today));
}

QDate dayOf(const QString& createdAt)
{
    return QDate::fromString(createdAt.left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace DiaryDates
