#include "ValueForms.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <limits>

namespace ValueForms {

bool isDecimalIn(const QString& text, double lowest, double highest)
{
    static const QRegularExpression decimal(QRegularExpression::anchoredPattern(QStringLiteral("-?[0-9]{1,9}(\\.[0-9]{1,6})?")));
    if (!decimal.match(text).hasMatch())
        return false;
    const double value = text.toDouble();
    return value >= lowest && value <= highest;
}

bool isWholeIn(const QString& text, qint64 lowest, qint64 highest)
{
    static const QRegularExpression whole(QRegularExpression::anchoredPattern(QStringLiteral("-?[0-9]{1,18}")));
    if (!whole.match(text).hasMatch())
        return false;
    const qint64 value = text.toLongLong();
    return value >= lowest && value <= highest;
}

bool isId(const QString& text)
{
    return isWholeIn(text, 1, std::numeric_limits<qint64>::max());
}

bool isDay(const QString& text)
{
    static const QRegularExpression day(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}")));
    return day.match(text).hasMatch() && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

bool isMoment(const QString& text)
{
    static const QRegularExpression moment(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}")));
    // Day and clock apart: a local moment in a summer-time gap is still a moment the phone wrote.
    return moment.match(text).hasMatch() && isDay(text.left(10))
           && QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss")).isValid();
}

bool isLineOfText(const QString& text, qsizetype limit)
{
    return text.size() <= limit
           && std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool isText(const QString& text, qsizetype limit)
{
    const auto isStrayControl = [](QChar c) {
        return c.category() == QChar::Other_Control && c != u'\n' && c != u'\r' && c != u'\t';
    };
    return text.size() <= limit && std::none_of(text.cbegin(), text.cend(), isStrayControl);
}

Form line()
{
    return [](const QString& value) { return isLineOfText(value, lineLimit); };
}

Form text()
{
    return [](const QString& value) { return isText(value, textLimit); };
}

Form wholeIn(qint64 lowest, qint64 highest)
{
    return [lowest, highest](const QString& value) { return isWholeIn(value, lowest, highest); };
}

} // namespace ValueForms
