#include "api/FormWriter.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <array>

namespace {

// Calls `visit(name, value)` for every pair of `value` under `name`, in the form's order.
template <typename Visit>
void visitPairs(const QString& name, const QVariant& value, const Visit& visit)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        // A map keeps its keys in ascending order.
        const QVariantMap& map = *static_cast<const QVariantMap*>(value.constData());
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            visitPairs(name.isEmpty() ? it.key() : name + u'[' + it.key() + u']', it.value(), visit);
        break;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        const QString itemName = name + QStringLiteral("[]");
        for (const QVariant& item : list)
            visitPairs(itemName, item, visit);
        break;
    }
    default:
        if (value.isValid())
            visit(name, value);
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

// Room for `bytes` more at the end of `out`, which grows by doubling; returns where they go.
char* roomAtEnd(QByteArray& out, qsizetype bytes)
{
    const qsizetype start = out.size();
    if (start + bytes > out.capacity())
        out.reserve(std::max(2 * out.capacity(), start + bytes));
    out.resize(start + bytes);
    return out.data() + start;
}

// Escaped bytes go in pieces, so that a long text never makes room for nine times its length.
constexpr qsizetype piece = 512;

void appendEscapedBytes(QByteArray& out, const QByteArray& bytes)
{
    for (qsizetype from = 0; from < bytes.size(); from += piece) {
        const qsizetype end = std::min(bytes.size(), from + piece);
        char* to = roomAtEnd(out, 3 * (end - from));
        for (qsizetype i = from; i < end; ++i)
            to = putEscaped(to, uchar(bytes[i]));
        out.truncate(to - out.constData());
    }
}

// Appends the text's UTF-8 bytes, escaped, written straight into the array: the form's values
// (the measurement upload's JSON above all) are escaped a character at a time.
void appendPercentEscaped(QByteArray& out, QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype end = std::min(text.size(), i + piece);
        // Three UTF-8 bytes at most for a unit outside the surrogates, each escaped in three.
        char* to = roomAtEnd(out, 9 * (end - i));
        for (; i < end; ++i) {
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
                out.truncate(to - out.constData());
                appendEscapedBytes(out, text.mid(i).toUtf8());
                return;
            }
        }
        out.truncate(to - out.constData());
    }
}

} // namespace

QList<FormWriter::Pair> FormWriter::pairs(const QVariantMap& parameters)
{
    QList<Pair> out;
    visitPairs(QString(), parameters, [&out](const QString& name, const QVariant& value) { out.append({name, value}); });
    return out;
}

QByteArray FormWriter::encode(const QVariantMap& parameters)
{
    QByteArray body;
    body.reserve(1024);
    visitPairs(QString(), parameters, [&body](const QString& name, const QVariant& value) {
        if (!body.isEmpty())
            body.append('&');
        appendPercentEscaped(body, name);
        if (!NullMarker::is(value)) {
            body.append('=');
            appendPercentEscaped(body, textOf(value));
        }
    });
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
