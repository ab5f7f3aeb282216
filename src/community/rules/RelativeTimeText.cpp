#include "community/rules/RelativeTimeText.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NumberText.h"

#include <QTimeZone>

using Rounding = RelativeTimeText::Rounding;

namespace {

const QString kStampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString amount(double value, Rounding rounding, const char* unit)
{
    const QString number = rounding == Rounding::Round
                               ? NumberText::noDecimals(value)
                               : NumberText::integer(qint64(value));
    return number + QString::fromUtf8(unit);
}

// The month-back day of the calendar rule: the same day text i months before `today`.
QString monthsBack(const QString& today, int i)
{
    int year = today.left(4).toInt();
    int month = today.mid(5, 2).toInt() - i;
    if (month < 1) {
        month += 12;
        year -= 1;
    }
    return QString::number(year) + QLatin1Char('-') + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'))
           + today.mid(7);
}

} // namespace

QString RelativeTimeText::text(const QString& stamp, const QDateTime& now, Rounding rounding)
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    QDateTime past = QDateTime::fromString(stamp, kStampFormat);
    if (!past.isValid())
        return QString();
    past.setTimeZone(zone);
    // Whole seconds, as the stamps have.
    const QDateTime present = QDateTime::fromString(now.toTimeZone(zone).toString(kStampFormat), kStampFormat);
    const qint64 elapsed = past.secsTo(present);
    if (elapsed < 60)
        return QStringLiteral("刚刚");
    if (elapsed < 3600)
        return amount(elapsed / 60.0, rounding, "分钟前");
    if (elapsed < 86400)
        return amount(elapsed / 3600.0, rounding, "小时前");

    // Calendar texts compared as texts, day against day.
    const QString pastDay = past.toString(QStringLiteral("yyyy-MM-dd"));
    const QString today = present.toString(QStringLiteral("yyyy-MM-dd"));
    const int thisYear = today.left(4).toInt();
    const QString yearBack = QString::number(thisYear - 1) + today.mid(4);
    if (pastDay < yearBack) {
        int years = thisYear - pastDay.left(4).toInt();
        if (pastDay.mid(5) > today.mid(5))
            years -= 1;
        return NumberText::integer(years) + QStringLiteral("年前");
    }
    if (pastDay < monthsBack(today, 1)) {
        for (int i = 2; i <= 12; ++i)
            if (pastDay >= monthsBack(today, i))
                return NumberText::integer(i - 1) + QStringLiteral("个月前");
    }
    return amount(elapsed / 86400.0, rounding, "天前");
}

QString RelativeTimeText::text(const QString& stamp, Rounding rounding)
{
    return text(stamp, Clock::now(), rounding);
}
