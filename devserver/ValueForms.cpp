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

namespace {

// The number `count` ASCII digits from `at` write; -1 when one of them is not a digit.
int digitsAt(QStringView text, qsizetype at, qsizetype count)
{
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return -1;
        value = value * 10 + (text[i].unicode() - u'0');
    }
    return value;
}

// "yyyy-MM-dd", a real day of the calendar.
bool isDayText(QStringView text)
{
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return false;
    const int year = digitsAt(text, 0, 4);
    return year >= 0 && QDate::isValid(year, digitsAt(text, 5, 2), digitsAt(text, 8, 2));
}

} // namespace

// Read digit by digit, with no parser of formats and no time zone: most requests check a moment.
bool isDay(const QString& text)
{
    return isDayText(text);
}

bool isMoment(const QString& text)
{
    // Day and clock apart: a local moment in a summer-time gap is still a moment the phone wrote.
    const QStringView moment(text);
    return moment.size() == 19 && isDayText(moment.first(10)) && moment[10] == u' ' && moment[13] == u':'
           && moment[16] == u':'
           && QTime::isValid(digitsAt(moment, 11, 2), digitsAt(moment, 14, 2), digitsAt(moment, 17, 2));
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
