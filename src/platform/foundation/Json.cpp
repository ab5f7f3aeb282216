#include "platform/foundation/Json.h"

#include "platform/foundation/NullMarker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace Json {

QVariant toVariant(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return NullMarker::value();
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (std::floor(d) == d && std::fabs(d) < 9.0e15)
            return qint64(d);
        return d;
    }
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue& item : value.toArray())
            list.append(toVariant(item));
        return list;
    }
    case QJsonValue::Object: {
        QVariantMap map;
        const QJsonObject object = value.toObject();
        // The object's keys come in order: each goes in at the end, without a search.
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(map.cend(), it.key(), toVariant(it.value()));
        return map;
    }
    case QJsonValue::Undefined:
        break;
    }
    return QVariant();
}

QVariant parse(const QByteArray& text, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = parseError.errorString();
        return QVariant();
    }
    if (doc.isObject())
        return toVariant(doc.object());
    if (doc.isArray())
        return toVariant(doc.array());
    return QVariant();
}

QJsonValue fromVariant(const QVariant& value)
{
    if (!value.isValid() || NullMarker::is(value))
        return QJsonValue(QJsonValue::Null);
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            object.insert(it.key(), fromVariant(it.value()));
        return object;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QJsonArray array;
        for (const QVariant& item : value.toList())
            array.append(fromVariant(item));
        return array;
    }
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double: case QMetaType::Float:
        return value.toDouble();
    default:
        return value.toString();
    }
}

namespace {

// The text being written. Most pieces are a few bytes long, so room is made ahead in large steps
// and pieces are written through a pointer, with no check of their own.
class TextOut
{
public:
    TextOut() { m_bytes.resize(2048); }

    // Room for `n` more bytes; write at most that many and hand the new end to `advance`.
    char* room(size_t n)
    {
        if (m_used + n > m_bytes.size())
            m_bytes.resize(std::max(2 * m_bytes.size(), m_used + n));
        return m_bytes.data() + m_used;
    }
    void advance(const char* end) { m_used = size_t(end - m_bytes.data()); }

    void append(const char* text, size_t n)
    {
        std::memcpy(room(n), text, n);
        m_used += n;
    }
    template <size_t N>
    void append(const char (&literal)[N])
    {
        append(literal, N - 1);
    }
    void append(char c)
    {
        *room(1) = c;
        ++m_used;
    }
    void spaces(size_t n)
    {
        std::memset(room(n), ' ', n);
        m_used += n;
    }

    QByteArray bytes() const { return QByteArray(m_bytes.data(), qsizetype(m_used)); }

private:
    std::string m_bytes;
    size_t m_used = 0;
};

// A control character as Qt's writer escapes it.
char* putControl(char* to, char16_t unit)
{
    static const char digits[] = "0123456789abcdef";
    char escape = 0;
    switch (unit) {
    case u'\b': escape = 'b'; break;
    case u'\f': escape = 'f'; break;
    case u'\n': escape = 'n'; break;
    case u'\r': escape = 'r'; break;
    case u'\t': escape = 't'; break;
    default: break;
    }
    *to++ = '\\';
    if (escape) {
        *to++ = escape;
        return to;
    }
    for (const char c : {'u', '0', '0'})
        *to++ = c;
    *to++ = digits[(unit >> 4) & 0xf];
    *to++ = digits[unit & 0xf];
    return to;
}

// False where the text might differ from Qt's writer: units from the surrogates up, and for an
// object's key any unit beyond ASCII (Qt may order such keys otherwise).
bool appendString(const QString& text, TextOut& out, bool asciiOnly = false)
{
    // Room is made a piece at a time in the longest form of a unit (six bytes), so that a long
    // text never makes room for six times its length; the first piece's room holds both quotes.
    constexpr qsizetype piece = 512;
    const char16_t* const units = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype i = 0;
    char* to = out.room(2 + 6 * size_t(std::min(text.size(), piece)));
    *to++ = '"';
    for (;;) {
        const qsizetype end = std::min(text.size(), i + piece);
        for (; i < end; ++i) {
            const char16_t unit = units[i];
            if (unit >= 0x20 && unit < 0x80 && unit != u'"' && unit != u'\\') {
                *to++ = char(unit);
            } else if (unit >= 0xd800 || (unit >= 0x80 && asciiOnly)) {
                return false;
            } else if (unit >= 0x800) {
                *to++ = char(0xe0 | (unit >> 12));
                *to++ = char(0x80 | ((unit >> 6) & 0x3f));
                *to++ = char(0x80 | (unit & 0x3f));
            } else if (unit >= 0x80) {
                *to++ = char(0xc0 | (unit >> 6));
                *to++ = char(0x80 | (unit & 0x3f));
            } else if (unit == u'"' || unit == u'\\') {
                *to++ = '\\';
                *to++ = char(unit);
            } else {
                to = putControl(to, unit);
            }
        }
        if (i == text.size())
            break;
        out.advance(to);
        to = out.room(1 + 6 * size_t(std::min(text.size() - i, piece)));
    }
    *to++ = '"';
    out.advance(to);
    return true;
}

// The text QJsonDocument writes for fromVariant(value), compact (depth < 0) or indented at that
// depth, written directly: the store's save steps and the upload write a few a weighing, and the
// document's tree cost more than the rest of the save. False where it is not certain to be the
// same text (numbers with a fraction, keys beyond ASCII, whose order Qt may set otherwise, and
// the rarer characters): the caller then writes it through the document.
bool appendText(const QVariant& value, TextOut& out, int depth)
{
    if (!value.isValid() || NullMarker::is(value)) {
        out.append("null");
        return true;
    }
    const bool compact = depth < 0;
    const int inner = compact ? depth : depth + 1;
    auto indent = [&out](int level) {
        if (level > 0)
            out.spaces(size_t(4 * level));
    };
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap& map = *static_cast<const QVariantMap*>(value.constData());
        compact ? out.append('{') : out.append("{\n");
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            if (it != map.constBegin())
                compact ? out.append(',') : out.append(",\n");
            indent(inner);
            if (!appendString(it.key(), out, true))
                return false;
            compact ? out.append(':') : out.append(": ");
            if (!appendText(it.value(), out, inner))
                return false;
        }
        if (!compact && !map.isEmpty())
            out.append('\n');
        indent(depth);
        out.append('}');
        return true;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        compact ? out.append('[') : out.append("[\n");
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i > 0)
                compact ? out.append(',') : out.append(",\n");
            indent(inner);
            if (!appendText(list.at(i), out, inner))
                return false;
        }
        if (!compact && !list.isEmpty())
            out.append('\n');
        indent(depth);
        out.append(']');
        return true;
    }
    case QMetaType::Bool:
        value.toBool() ? out.append("true") : out.append("false");
        return true;
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong: {
        const std::string number = std::to_string(value.toLongLong());
        out.append(number.data(), number.size());
        return true;
    }
    case QMetaType::Double: case QMetaType::Float:
        return false;
    case QMetaType::QString:
        return appendString(*static_cast<const QString*>(value.constData()), out);
    default:
        return appendString(value.toString(), out);
    }
}

bool isContainer(const QVariant& value)
{
    const int type = value.typeId();
    return type == QMetaType::QVariantMap || type == QMetaType::QVariantList || type == QMetaType::QStringList;
}

QByteArray written(const QVariant& value, QJsonDocument::JsonFormat format)
{
    if (!isContainer(value))
        return QByteArray();
    const bool compact = format == QJsonDocument::Compact;
    TextOut direct;
    if (appendText(value, direct, compact ? -1 : 0)) {
        if (!compact)
            direct.append('\n');
        return direct.bytes();
    }
    const QJsonValue json = fromVariant(value);
    if (json.isObject())
        return QJsonDocument(json.toObject()).toJson(format);
    if (json.isArray())
        return QJsonDocument(json.toArray()).toJson(format);
    return QByteArray();
}

} // namespace

QByteArray serialize(const QVariant& value)
{
    return written(value, QJsonDocument::Compact);
}

QByteArray serializeIndented(const QVariant& value)
{
    return written(value, QJsonDocument::Indented);
}

} // namespace Json
