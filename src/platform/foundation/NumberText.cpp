#include "platform/foundation/NumberText.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/VariantNumber.h"

#include <QLocale>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <vector>

namespace NumberText {

namespace {

struct Scan {
    int pos = 0;
    bool negative = false;
};

int skipBlanks(const QString& t, int i)
{
    while (i < t.size() && (t[i] == u' ' || t[i] == u'\t' || t[i] == u'\n' || t[i] == u'\r'
                            || t[i] == u'\f' || t[i] == u'\v'))
        ++i;
    return i;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A double outside T's range (a server may send 1e300) saturates like a text does; converting
// it directly is undefined.
template <typename T>
T saturated(double d)
{
    if (std::isnan(d))
        return 0;
    if (d <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (d >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(d);
}

template <typename T>
T leadingInteger(const QString& t)
{
    int i = skipBlanks(t, 0);
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        negative = t[i] == u'-';
        ++i;
    }
    // Accumulate negatively so the minimum is reachable; saturate on overflow.
    T value = 0;
    const T lowest = std::numeric_limits<T>::min();
    bool overflow = false;
    for (; i < t.size() && isDigit(t[i]); ++i) {
        const int digit = t[i].unicode() - u'0';
        if (value < (lowest + digit) / 10) {
            overflow = true;
            continue;
        }
        value = value * 10 - digit;
    }
    if (overflow)
        return negative ? lowest : std::numeric_limits<T>::max();
    if (negative)
        return value;
    return value == lowest ? std::numeric_limits<T>::max() : -value;
}

locale_t cLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

QString vformat(const char* fmt, va_list args)
{
    locale_t previous = uselocale(cLocale());
    va_list copy;
    va_copy(copy, args);
    char small[128];
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    QString out;
    if (n >= 0 && n < int(sizeof small)) {
        out = QString::fromUtf8(small, n);
    } else if (n >= 0) {
        std::vector<char> big(size_t(n) + 1);
        std::vsnprintf(big.data(), big.size(), fmt, args);
        out = QString::fromUtf8(big.data(), n);
    }
    uselocale(previous);
    return out;
}

} // namespace

int intValue(const QString& text) { return leadingInteger<int>(text); }

qint64 integerValue(const QString& text) { return leadingInteger<qint64>(text); }

double doubleValue(const QString& text)
{
    const int start = skipBlanks(text, 0);
    int i = start;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    int digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        int j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    // Signs, digits, a point and an exponent: plain ASCII, copied without making a byte array.
    char small[64];
    const int length = i - start;
    if (length >= int(sizeof small)) {
        const QByteArray number = text.mid(start, length).toLatin1();
        return strtod_l(number.constData(), nullptr, cLocale());
    }
    for (int k = 0; k < length; ++k)
        small[k] = char(text[start + k].unicode());
    small[length] = '\0';
    return strtod_l(small, nullptr, cLocale());
}

float floatValue(const QString& text) { return float(doubleValue(text)); }

bool boolValue(const QString& text)
{
    int i = skipBlanks(text, 0);
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    while (i < text.size() && text[i] == u'0')
        ++i;
    if (i >= text.size())
        return false;
    const QChar c = text[i];
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

namespace {
QString asText(const QVariant& v)
{
    if (!v.isValid() || NullMarker::is(v))
        return QString();
    return describe(v);
}
} // namespace

int intValue(const QVariant& v)
{
    if (VariantNumber::is(v))
        return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float
                   ? saturated<int>(v.toDouble()) : int(v.toLongLong());
    return intValue(asText(v));
}

qint64 integerValue(const QVariant& v)
{
    if (VariantNumber::is(v))
        return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float
                   ? saturated<qint64>(v.toDouble()) : v.toLongLong();
    return integerValue(asText(v));
}

double doubleValue(const QVariant& v)
{
    if (VariantNumber::is(v))
        return v.toDouble();
    return doubleValue(asText(v));
}

float floatValue(const QVariant& v) { return float(doubleValue(v)); }

bool boolValue(const QVariant& v)
{
    if (VariantNumber::is(v))
        return v.toDouble() != 0.0;
    return boolValue(asText(v));
}

QString format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    QString out = vformat(fmt, args);
    va_end(args);
    return out;
}

namespace {

// What "%.<decimals>f" prints, without printf: to_chars writes the same text for any finite value,
// and a weighing writes dozens of these.
QString fixedDecimals(double v, int decimals, const char* printfFormat)
{
    char text[64];
    const std::to_chars_result written = std::isfinite(v)
                                             ? std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals)
                                             : std::to_chars_result{nullptr, std::errc::value_too_large};
    if (written.ec != std::errc())
        return format(printfFormat, v);
    return QString::fromLatin1(text, written.ptr - text);
}

} // namespace

QString oneDecimal(double v) { return fixedDecimals(v, 1, "%.1f"); }
QString noDecimals(double v) { return fixedDecimals(v, 0, "%.f"); }
QString sixDecimals(double v) { return format("%f", v); }
namespace {

// The decimal digits of v, written backwards ending at end, with a point before the last
// `decimals` of them; returns where the text starts. Written by hand: it runs per byte of every
// scale frame, where printf dominated.
char* decimalDigits(qint64 v, int decimals, char* end)
{
    char* p = end;
    // Negative throughout, so the lowest value has no positive to overflow into.
    qint64 rest = v < 0 ? v : -v;
    do {
        *--p = char('0' - rest % 10);
        rest /= 10;
        if (--decimals == 0)
            *--p = '.';
    } while (rest != 0 || decimals >= 0);
    if (v < 0)
        *--p = '-';
    return p;
}

} // namespace

QString integer(qint64 v)
{
    // The small numbers a record holds by the thousand (sexes, heights, kinds, zeros) are made
    // once and shared: each text of its own would cost an allocation.
    constexpr qint64 kShared = 1024;
    static const std::vector<QString> shared = [] {
        std::vector<QString> texts;
        texts.reserve(size_t(kShared));
        for (qint64 n = 0; n < kShared; ++n) {
            char digits[8];
            const char* start = decimalDigits(n, 0, digits + sizeof digits);
            texts.push_back(QString::fromLatin1(start, digits + sizeof digits - start));
        }
        return texts;
    }();
    if (v >= 0 && v < kShared)
        return shared[size_t(v)];
    char text[24];
    const char* start = decimalDigits(v, 0, text + sizeof text);
    return QString::fromLatin1(start, text + sizeof text - start);
}

QString tenths(qint64 tenths)
{
    char text[26];
    const char* start = decimalDigits(tenths, 1, text + sizeof text);
    return QString::fromLatin1(start, text + sizeof text - start);
}

QString describe(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<QString>())  // most values: the text itself, shared
        return *static_cast<const QString*>(v.constData());
    if (!v.isValid())
        return QStringLiteral("(null)");
    if (NullMarker::is(v))
        return QStringLiteral("<null>");
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::abs(d) < 1e15 && d == double(qint64(d)))
            return integer(qint64(d));
        return QLocale::c().toString(d, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Long: case QMetaType::Short:
        return integer(v.toLongLong());
    case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::ULong: case QMetaType::UShort:
        return QString::number(v.toULongLong());
    default:
        return v.toString();
    }
}

void installCLocale()
{
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}

} // namespace NumberText
