#include "api/FormWriter.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"

#include <QUrl>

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

// Each byte as it goes into a form: the unreserved characters and "/" "?" as they are, every
// other byte as "%XX". Brackets, "&", "=", "+" and the other delimiters are escaped so that no
// value can split or join fields.
struct EscapedByte {
    char text[3];
    uchar length;
};

constexpr std::array<EscapedByte, 256> escapedBytes = [] {
    constexpr char hexDigits[] = "0123456789ABCDEF";
    std::array<EscapedByte, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        const char c = char(byte);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
                           || c == '.' || c == '_' || c == '~' || c == '/' || c == '?';
        if (plain)
            table[size_t(byte)] = {{c, 0, 0}, 1};
        else
            table[size_t(byte)] = {{'%', hexDigits[byte >> 4], hexDigits[byte & 0xf]}, 3};
    }
    return table;
}();

char* putEscaped(char* to, uchar byte)
{
    const EscapedByte& escaped = escapedBytes[byte];
    to[0] = escaped.text[0];
    to[1] = escaped.text[1];
    to[2] = escaped.text[2];
    return to + escaped.length;
}

// Appends the text's UTF-8 bytes, escaped, written straight into the array: the form's values
// (the measurement upload's JSON above all) are escaped a character at a time.
void appendPercentEscaped(QByteArray& out, QStringView text)
{
    const qsizetype start = out.size();
    // Three UTF-8 bytes at most for a unit outside the surrogates, each escaped in three.
    out.resize(start + 9 * text.size());
    char* to = out.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            to = putEscaped(to, uchar(unit));
        } else if (unit < 0x800) {
            to = putEscaped(to, uchar(0xc0 | (unit >> 6)));
            to = putEscaped(to, uchar(0x80 | (unit & 0x3f)));
        } else if (!QChar::isSurrogate(unit)) {
            to = putEscaped(to, uchar(0xe0 | (unit >> 12)));
            to = putEscaped(to, uchar(0x80 | ((unit >> 6) & 0x3f)));
            to = putEscaped(to, uchar(0x80 | (unit & 0x3f)));
        } else {
            // Pairs and lone surrogates, rare here, go as Qt's own UTF-8 writer writes them.
            const QByteArray rest = text.mid(i).toUtf8();
            const qsizetype written = to - out.constData();
            out.resize(written + 3 * rest.size());
            to = out.data() + written;
            for (const char byte : rest)
                to = putEscaped(to, uchar(byte));
            break;
        }
    }
    out.truncate(to - out.constData());
}

// Writes the pairs of `value` under the escaped name: the same pairs as `appendPairs`, whose
// names escape part by part (brackets part them, so no character is cut in two).
void appendEncoded(QByteArray& body, QByteArray& escapedName, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap& map = *static_cast<const QVariantMap*>(value.constData());
        const bool topLevel = escapedName.isEmpty();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            const qsizetype length = escapedName.size();
            if (!topLevel)
                escapedName.append("%5B");
            appendPercentEscaped(escapedName, it.key());
            if (!topLevel)
                escapedName.append("%5D");
            appendEncoded(body, escapedName, it.value());
            escapedName.truncate(length);
        }
        break;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        const qsizetype length = escapedName.size();
        escapedName.append("%5B%5D");
        for (const QVariant& item : list)
            appendEncoded(body, escapedName, item);
        escapedName.truncate(length);
        break;
    }
    default:
        if (!value.isValid())
            break;
        if (!body.isEmpty())
            body.append('&');
        body.append(escapedName);
        if (!NullMarker::is(value)) {
            body.append('=');
            appendPercentEscaped(body, FormWriter::textOf(value));
        }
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
    body.reserve(1024);
    QByteArray escapedName;
    appendEncoded(body, escapedName, parameters);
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
    QByteArray escaped;
    appendPercentEscaped(escaped, text);
    return escaped;
}
