#include "platform/foundation/Json.h"

#include "platform/foundation/NullMarker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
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
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), toVariant(it.value()));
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

void appendHex(std::string& out, char16_t unit)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\u00";
    out += digits[(unit >> 4) & 0xf];
    out += digits[unit & 0xf];
}

// False where the text might differ from Qt's writer: units from the surrogates up.
bool appendString(const QString& text, std::string& out)
{
    const char16_t* const units = reinterpret_cast<const char16_t*>(text.constData());
    out += '"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = units[i];
        if (unit >= 0x20 && unit < 0x80 && unit != u'"' && unit != u'\\') {
            out += char(unit);
        } else if (unit >= 0xd800) {
            return false;
        } else if (unit >= 0x800) {
            out += char(0xe0 | (unit >> 12));
            out += char(0x80 | ((unit >> 6) & 0x3f));
            out += char(0x80 | (unit & 0x3f));
        } else if (unit >= 0x80) {
            out += char(0xc0 | (unit >> 6));
            out += char(0x80 | (unit & 0x3f));
        } else if (unit == u'"' || unit == u'\\') {
            out += '\\';
            out += char(unit);
        } else {
            switch (unit) {
            case u'\b': out += "\\b"; break;
            case u'\f': out += "\\f"; break;
            case u'\n': out += "\\n"; break;
            case u'\r': out += "\\r"; break;
            case u'\t': out += "\\t"; break;
            default: appendHex(out, unit); break;
            }
        }
    }
    out += '"';
    return true;
}

bool asciiOnly(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// The text QJsonDocument writes for fromVariant(value), compact (depth < 0) or indented at that
// depth, written directly: the store's save steps and the upload write a few a weighing, and the
// document's tree cost more than the rest of the save. It goes into a std::string, whose appends
// are cheaper than QByteArray's for so many short pieces. False where it is not certain to be
// the same text (numbers with a fraction, keys beyond ASCII, whose order Qt may set otherwise,
// and the rarer characters): the caller then writes it through the document.
bool appendText(const QVariant& value, std::string& out, int depth)
{
    if (!value.isValid() || NullMarker::is(value)) {
        out += "null";
        return true;
    }
    const bool compact = depth < 0;
    const int inner = compact ? depth : depth + 1;
    auto indent = [&out](int level) {
        if (level > 0)
            out.append(size_t(4 * level), ' ');
    };
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap& map = *static_cast<const QVariantMap*>(value.constData());
        out += compact ? "{" : "{\n";
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            if (it != map.constBegin())
                out += compact ? "," : ",\n";
            indent(inner);
            if (!asciiOnly(it.key()) || !appendString(it.key(), out))
                return false;
            out += compact ? ":" : ": ";
            if (!appendText(it.value(), out, inner))
                return false;
        }
        if (!compact && !map.isEmpty())
            out += '\n';
        indent(depth);
        out += '}';
        return true;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        out += compact ? "[" : "[\n";
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i > 0)
                out += compact ? "," : ",\n";
            indent(inner);
            if (!appendText(list.at(i), out, inner))
                return false;
        }
        if (!compact && !list.isEmpty())
            out += '\n';
        indent(depth);
        out += ']';
        return true;
    }
    case QMetaType::Bool:
        out += value.toBool() ? "true" : "false";
        return true;
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        out += std::to_string(value.toLongLong());
        return true;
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
    std::string direct;
    if (appendText(value, direct, compact ? -1 : 0)) {
        if (!compact)
            direct += '\n';
        return QByteArray(direct.data(), qsizetype(direct.size()));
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
