#include "api/FormWriter.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <array>

namespace {

void appendPairs(const QString& name, const QVariant& value, QList<FormWriter::Pair>& out)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QStringList keys = map.keys();
        std::sort(keys.begin(), keys.end());
        for (const QString& key : keys)
            appendPairs(name.isEmpty() ? key : name + u'[' + key + u']', map.value(key), out);
        break;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        for (const QVariant& item : list)
            appendPairs(name + QStringLiteral("[]"), item, out);
        break;
    }
    default:
        if (value.isValid())
            out.append({name, value});
        break;
    }
}

} // namespace

QList<FormWriter::Pair> FormWriter::pairs(const QVariantMap& parameters)
{
    QList<Pair> out;
    appendPairs(QString(), parameters, out);
    return out;
}

QByteArray FormWriter::encode(const QVariantMap& parameters)
{
    QByteArray body;
    for (const Pair& pair : pairs(parameters)) {
        if (!body.isEmpty())
            body.append('&');
        body.append(percentEscaped(pair.name));
        if (!NullMarker::is(pair.value))
            body.append('=').append(percentEscaped(textOf(pair.value)));
    }
    return body;
}

QString FormWriter::textOf(const QVariant& value)
{
    if (NullMarker::is(value))
        return QString();
    return NumberText::describe(value);
}

QByteArray FormWriter::percentEscaped(const QString& text)
{
    // Only the unreserved characters and "/" "?" stay as they are; brackets, "&", "=", "+" and
    // the other delimiters are escaped so that no value can split or join fields. Written by hand
    // as QUrl::toPercentEncoding(text, "/?") writes it: an upload's JSON is escaped whole.
    static const char hex[] = "0123456789ABCDEF";
    static const auto kept = [] {
        std::array<bool, 256> table{};
        for (int c = 0; c < 256; ++c) {
            table[size_t(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
                               || c == '.' || c == '_' || c == '~' || c == '/' || c == '?';
        }
        return table;
    }();
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.resize(utf8.size() * 3);
    char* to = out.data();
    for (const char byte : utf8) {
        const uchar c = uchar(byte);
        if (kept[c]) {
            *to++ = char(c);
        } else {
            *to++ = '%';
            *to++ = hex[c >> 4];
            *to++ = hex[c & 0xf];
        }
    }
    out.truncate(to - out.constData());
    return out;
}
