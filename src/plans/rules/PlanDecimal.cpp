#include "PlanDecimal.h"

#include <charconv>
#include <limits>

namespace {

// Shortest text that reads back as the same number, so 68.1 read as a float stays "68.1".
template <typename Number>
QString shortestText(Number number)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
    if (result.ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

constexpr qint64 kLargestWhole = std::numeric_limits<qint64>::max() / 1000000 - 1;

} // namespace

PlanDecimal PlanDecimal::fromVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Float:
        return fromText(shortestText(value.toFloat()));
    case QMetaType::Double:
        return fromText(shortestText(value.toDouble()));
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fromText(QString::number(value.toLongLong()));
    case QMetaType::Bool:
        return fromInt(value.toBool() ? 1 : 0);
    default:
        return value.canConvert<QString>() ? fromText(value.toString()) : PlanDecimal();
    }
}

PlanDecimal PlanDecimal::fromText(const QString& text)
{
    int at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    bool negative = false;
    if (at < text.size() && (text.at(at) == QLatin1Char('-') || text.at(at) == QLatin1Char('+'))) {
        negative = text.at(at) == QLatin1Char('-');
        ++at;
    }
    qint64 whole = 0;
    while (at < text.size() && text.at(at).isDigit() && text.at(at).unicode() < 128) {
        if (whole < kLargestWhole)
            whole = whole * 10 + (text.at(at).unicode() - '0');
        ++at;
    }
    qint64 fraction = 0;
    bool roundUp = false;
    if (at < text.size() && text.at(at) == QLatin1Char('.')) {
        ++at;
        qint64 place = 100000;
        for (int digits = 0; at < text.size() && text.at(at).isDigit() && text.at(at).unicode() < 128; ++at, ++digits) {
            const int digit = text.at(at).unicode() - '0';
            if (digits < 6) {
                fraction += digit * place;
                place /= 10;
            } else if (digits == 6) {
                roundUp = digit >= 5;  // the seventh digit rounds, half away from zero
            }
        }
    }
    qint64 millionths = whole * kScale + fraction + (roundUp ? 1 : 0);
    return PlanDecimal(negative ? -millionths : millionths);
}
