#include "platform/foundation/PreferencesText.h"

#include <QDataStream>
#include <QMap>
#include <QStringDecoder>
#include <QStringList>

#include <utility>

namespace PreferencesText {

namespace {

// QSettings keeps Qt 4's stream format for values, so files stay readable by every Qt since.
constexpr QDataStream::Version kValueStreamVersion = QDataStream::Qt_4_0;
const QDataStream::Version kThisQtsStreamVersion = QDataStream::Version(QDataStream().version());

const char kHexDigits[] = "0123456789ABCDEF";

bool isAsciiHexDigit(char16_t u)
{
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

int hexValue(char16_t u)
{
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return u - 'A' + 10;
}

// ---- Writing ----

void appendHex(uint value, int digits, QByteArray& out)
{
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += kHexDigits[(value >> shift) & 0xF];
}

// Letters, digits and "_-." as they are; a slash (within a key below its section) as a
// backslash; every other character as %XX or %UXXXX.
void appendKey(QStringView key, QByteArray& out)
{
    for (QChar c : key) {
        const char16_t u = c.unicode();
        if (u == '/') {
            out += '\\';
        } else if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-'
                   || u == '.') {
            out += char(u);
        } else if (u <= 0xFF) {
            out += '%';
            appendHex(u, 2, out);
        } else {
            out += "%U";
            appendHex(u, 4, out);
        }
    }
}

QByteArray streamed(const QVariant& value, QDataStream::Version version)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(version);
    stream << value;
    return bytes;
}

// One value as its text before escaping; `binary` when each character stands for one byte.
QString valueText(const QVariant& value, bool* binary)
{
    *binary = false;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray:
        *binary = true;
        return QStringLiteral("@ByteArray(") + QString::fromLatin1(value.toByteArray()) + u')';
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        const QString text = value.toString();
        if (text.contains(QChar(0)))
            return QStringLiteral("@String(") + text + u')';
        // A text of its own that begins with "@" must not read as one of the forms above.
        return text.startsWith(u'@') ? u'@' + text : text;
    }
    case QMetaType::QDateTime:
        // Qt 4's form has no time zone; QSettings writes a time in this Qt's own form.
        *binary = true;
        return QStringLiteral("@DateTime(") + QString::fromLatin1(streamed(value, kThisQtsStreamVersion)) + u')';
    default:
        *binary = true;
        return QStringLiteral("@Variant(") + QString::fromLatin1(streamed(value, kValueStreamVersion)) + u')';
    }
}

// Quotes, backslashes and control characters escaped (a hex digit right after a hex escape is
// escaped too, as it would lengthen it); other text as UTF-8, or, for a binary value, bytes from
// 0x7F up escaped. Quoted when it holds ";,=" or begins or ends with a space.
void appendEscaped(const QString& text, bool binary, QByteArray& out)
{
    const qsizetype start = out.size();
    bool needsQuotes = false;
    bool afterHexEscape = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u == ';' || u == ',' || u == '=')
            needsQuotes = true;
        if (afterHexEscape && isAsciiHexDigit(u)) {
            out += "\\x";
            appendHex(u, 2, out);
            continue;
        }
        afterHexEscape = false;
        if (u == '"' || u == '\\') {
            out += '\\';
            out += char(u);
        } else if (u <= 0x1F || (binary && u >= 0x7F)) {
            out += "\\x";
            appendHex(u, u > 0xFF ? 4 : 2, out);
            afterHexEscape = true;
        } else if (u < 0x80) {
            out += char(u);
        } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += QStringView(text).mid(i, 2).toUtf8();
            ++i;
        } else {
            out += QStringView(text).mid(i, 1).toUtf8();
        }
    }
    if (needsQuotes || (out.size() > start && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

void appendValue(const QVariant& value, QByteArray& out)
{
    bool binary = false;
    const int type = value.typeId();
    // A list of one reads back as its one value, so it is kept whole in the binary form.
    if (type == QMetaType::QStringList || (type == QMetaType::QVariantList && value.toList().size() != 1)) {
        const QVariantList items = value.toList();
        if (items.isEmpty()) {
            out += "@Invalid()";
            return;
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i != 0)
                out += ", ";
            const QString text = valueText(items.at(i), &binary);
            appendEscaped(text, binary, out);
        }
        return;
    }
    const QString text = valueText(value, &binary);
    appendEscaped(text, binary, out);
}

// ---- Reading ----

// Whether a section name is one appendKey() could have written: anything else was garbled.
bool isWrittenKey(QStringView name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
                           || u == '-' || u == '.' || u == '%' || u == '\\';
        if (!plain)
            return false;
    }
    return true;
}

QString unescapedKey(QStringView text)
{
    QString key;
    key.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u == '\\') {
            key += u'/';
            continue;
        }
        if (u == '%') {
            const bool wide = i + 1 < text.size() && text.at(i + 1) == u'U';
            const qsizetype digits = wide ? 4 : 2;
            const qsizetype from = i + (wide ? 2 : 1);
            bool allHex = from + digits <= text.size();
            for (qsizetype k = from; allHex && k < from + digits; ++k)
                allHex = isAsciiHexDigit(text.at(k).unicode());
            if (allHex) {
                char16_t value = 0;
                for (qsizetype k = from; k < from + digits; ++k)
                    value = char16_t(value * 16 + hexValue(text.at(k).unicode()));
                key += QChar(value);
                i = from + digits - 1;
                continue;
            }
        }
        key += QChar(u);
    }
    return key;
}

std::optional<QVariant> fromStream(const QByteArray& bytes, QDataStream::Version version)
{
    QDataStream stream(bytes);
    stream.setVersion(version);
    QVariant value;
    stream >> value;
    if (stream.status() != QDataStream::Ok)
        return std::nullopt;
    return value;
}

// The value one item of text stands for; none for a binary value that does not decode.
std::optional<QVariant> itemValue(const QString& text)
{
    if (!text.startsWith(u'@'))
        return QVariant(text);
    if (text.startsWith(QLatin1String("@@")))
        return QVariant(text.mid(1));
    if (text.endsWith(u')')) {
        auto inside = [&](QLatin1String prefix) { return text.mid(prefix.size(), text.size() - prefix.size() - 1); };
        if (text.startsWith(QLatin1String("@ByteArray(")))
            return QVariant(inside(QLatin1String("@ByteArray(")).toLatin1());
        if (text.startsWith(QLatin1String("@String(")))
            return QVariant(inside(QLatin1String("@String(")));
        if (text.startsWith(QLatin1String("@Variant(")))
            return fromStream(inside(QLatin1String("@Variant(")).toLatin1(), kValueStreamVersion);
        if (text.startsWith(QLatin1String("@DateTime(")))
            return fromStream(inside(QLatin1String("@DateTime(")).toLatin1(), kThisQtsStreamVersion);
        if (text == QLatin1String("@Invalid()"))
            return QVariant();
    }
    return QVariant(text);
}

// The items of a value's text: comma-separated outside quotes, spaces around each left out,
// escapes undone. A ";" outside quotes begins a comment.
QStringList valueItems(QStringView text)
{
    QStringList items;
    QString current;
    qsizetype kept = 0;  // characters of `current` that are not unquoted trailing spaces
    bool quoted = false;
    auto finish = [&] {
        current.truncate(kept);
        items.append(current);
        current.clear();
        kept = 0;
    };
    auto keep = [&](QChar c) {
        current += c;
        kept = current.size();
    };
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && (c == u',' || c == u';')) {
            finish();
            if (c == u';')
                return items;
            continue;
        }
        if (c == u'\\' && i + 1 < text.size()) {
            const char16_t next = text.at(++i).unicode();
            if (next == 'x') {
                char16_t value = 0;
                while (i + 1 < text.size() && isAsciiHexDigit(text.at(i + 1).unicode()))
                    value = char16_t(value * 16 + hexValue(text.at(++i).unicode()));
                keep(QChar(value));
            } else if (next >= '0' && next <= '7') {
                char16_t value = next - '0';
                for (int more = 0; more < 2 && i + 1 < text.size() && text.at(i + 1) >= u'0' && text.at(i + 1) <= u'7'; ++more)
                    value = char16_t(value * 8 + (text.at(++i).unicode() - '0'));
                keep(QChar(value));
            } else {
                static const QLatin1String kNamed("a\ab\bf\fn\nr\rt\tv\v");
                const qsizetype at = kNamed.indexOf(QChar(next));
                keep(at >= 0 && at % 2 == 0 ? kNamed.at(at + 1) : QChar(next));
            }
            continue;
        }
        if (!quoted && c.isSpace()) {
            if (!current.isEmpty())
                current += c;
            continue;
        }
        keep(c);
    }
    finish();
    return items;
}

std::optional<QVariant> parsedValue(QStringView text)
{
    const QStringList items = valueItems(text);
    if (items.size() == 1)
        return itemValue(items.first());
    bool plain = true;
    for (const QString& item : items)
        plain = plain && !item.startsWith(u'@');
    if (plain)
        return QVariant(items);
    QVariantList values;
    for (const QString& item : items) {
        const std::optional<QVariant> value = itemValue(item);
        if (!value)
            return std::nullopt;
        values.append(*value);
    }
    return QVariant(values);
}

} // namespace

Reading read(const QByteArray& bytes)
{
    Reading reading;
    QString section;
    // Entries after a garbled header are lost with it: their keys would land in another section.
    bool inLostSection = false;
    bool anyHeader = false;
    qsizetype lineStart = 0;
    while (lineStart < bytes.size()) {
        const qsizetype lineEnd = bytes.indexOf('\n', lineStart);
        if (lineEnd < 0) {
            // Cut short: every entry after it is lost too, and nothing tells how many there were.
            reading.cutShort = true;
            break;
        }
        const QByteArrayView lineBytes = QByteArrayView(bytes).sliced(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder(lineBytes);
        const bool isText = !lineBytes.contains('\0') && !decoder.hasError();
        QStringView line(text);
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (!isText && !trimmed.startsWith(u'[')) {
            ++reading.lostLines;
            continue;
        }
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[')) {
            const bool firstHeader = !std::exchange(anyHeader, true);
            const QStringView name = trimmed.endsWith(u']') ? trimmed.mid(1, trimmed.size() - 2).trimmed() : QStringView();
            if (!isText || !isWrittenKey(name)) {
                ++reading.lostLines;
                // The first is the [General] every file begins with when it holds a key outside a
                // section: its entries stay there.
                section.clear();
                inLostSection = !firstHeader;
                continue;
            }
            inLostSection = false;
            if (name.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare(QLatin1String("%general"), Qt::CaseInsensitive) == 0)
                section = QStringLiteral("General/");
            else
                section = unescapedKey(name) + u'/';
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        if (inLostSection) {
            ++reading.lostLines;
            continue;
        }
        const QString key = unescapedKey(line.left(equals).trimmed());
        if (key.isEmpty())
            continue;
        if (const std::optional<QVariant> value = parsedValue(line.mid(equals + 1)))
            reading.values.insert(section + key, *value);
        else
            ++reading.lostLines;
    }
    return reading;
}

QByteArray write(const QVariantMap& values)
{
    // Keys by section, the keys without one in [General], which comes first.
    QMap<QString, QList<QVariantMap::const_iterator>> sections;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        sections[slash < 0 ? QString() : it.key().left(slash)].append(it);
    }
    QByteArray out;
    for (auto section = sections.constBegin(); section != sections.constEnd(); ++section) {
        if (!out.isEmpty())
            out += '\n';
        QByteArray header;
        appendKey(section.key(), header);
        if (header.isEmpty())
            out += "[General]\n";
        else if (header.compare("general", Qt::CaseInsensitive) == 0)
            out += "[%General]\n";
        else
            out += '[' + header + "]\n";
        const qsizetype keyStart = section.key().isEmpty() ? 0 : section.key().size() + 1;
        for (const auto& it : section.value()) {
            appendKey(QStringView(it.key()).mid(keyStart), out);
            out += '=';
            appendValue(it.value(), out);
            out += '\n';
        }
    }
    return out;
}

} // namespace PreferencesText
