#include "JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace {

char hexDigit(uint value)
{
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

// Whether any of eight bytes needs an escape: a control character, a quote or a backslash. Each
// test sets a byte's high bit where that byte is below a bound (no byte of a multi-byte character
// is), or is zero once the sought byte is taken away.
bool needsEscape(const char* eight)
{
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 highs = 0x8080808080808080ULL;
    quint64 bytes;
    std::memcpy(&bytes, eight, sizeof bytes);
    const quint64 quotes = bytes ^ (ones * '"');
    const quint64 backslashes = bytes ^ (ones * '\\');
    return (((bytes - ones * 0x20) & ~bytes) | ((quotes - ones) & ~quotes) | ((backslashes - ones) & ~backslashes)) & highs;
}

// The bytes written as escapes.
constexpr std::array<bool, 256> kEscaped = [] {
    std::array<bool, 256> escaped{};
    for (int c = 0; c < 0x20; ++c)
        escaped[size_t(c)] = true;
    escaped['"'] = escaped['\\'] = true;
    return escaped;
}();

} // namespace

void JsonText::grow(qsizetype bytes)
{
    // Doubling, so that a long answer is moved a few times in all, not once per value.
    m_bytes.resize(std::max({m_size + bytes, 2 * m_bytes.size(), qsizetype(256)}));
}

void JsonText::number(qint64 value)
{
    char* at = room(22);
    if (m_afterValue)
        *at++ = ',';
    // Flags, roles and counts are mostly a digit.
    if (quint64(value) < 10)
        *at++ = char('0' + value);
    else
        at = std::to_chars(at, at + 21, value).ptr;
    m_size = at - m_bytes.data();
    m_afterValue = true;
}

void JsonText::json(QByteArrayView value)
{
    beforeValue();
    append(value.data(), value.size());
}

void JsonText::key(QStringView name)
{
    text(name);
    append(":", 1);
    m_afterValue = false;
}

void JsonText::objectWith(const QJsonObject& fields, QLatin1StringView name, QByteArrayView value)
{
    beginObject();
    bool placed = false;
    const auto place = [&] {
        key(name);
        json(value);
        placed = true;
    };
    for (auto field = fields.constBegin(); field != fields.constEnd(); ++field) {
        if (field.key() == name)
            continue;
        if (!placed && QStringView(field.key()).compare(name) > 0)
            place();
        key(QStringView(field.key()));
        // Any kind of value in the writer's own form: as the one element of an array, unwrapped.
        const QByteArray wrapped = QJsonDocument(QJsonArray{field.value()}).toJson(QJsonDocument::Compact);
        json(QByteArrayView(wrapped).sliced(1, wrapped.size() - 2));
    }
    if (!placed)
        place();
    endObject();
}

void JsonText::escapeAscii(char c)
{
    switch (c) {
    case '"': append("\\\"", 2); return;
    case '\\': append("\\\\", 2); return;
    case '\b': append("\\b", 2); return;
    case '\f': append("\\f", 2); return;
    case '\n': append("\\n", 2); return;
    case '\r': append("\\r", 2); return;
    case '\t': append("\\t", 2); return;
    default: {
        const char escaped[] = {'\\', 'u', '0', '0', hexDigit(uchar(c) >> 4), hexDigit(uchar(c) & 0xf)};
        append(escaped, sizeof escaped);
    }
    }
}

void JsonText::utf8Text(QByteArrayView value)
{
    // Room for the text as it is, its quotes and the separator: escapes, rare, make their own.
    char* at = room(value.size() + 3);
    if (m_afterValue)
        *at++ = ',';
    *at++ = '"';
    m_afterValue = true;
    // Runs without an escape go in whole. The database holds only what QString gave it as UTF-8,
    // so the other bytes form whole characters.
    const char* run = value.data();
    const char* const end = run + value.size();
    const char* c = run;
    for (;;) {
        while (end - c >= 8 && !needsEscape(c))
            c += 8;
        while (c != end && !kEscaped[uchar(*c)])
            ++c;
        if (c == end)
            break;
        const qsizetype length = c - run;
        std::memcpy(at, run, size_t(length));
        m_size = at + length - m_bytes.data();
        escapeAscii(*c++);
        // What is left of the text, its quote, and the escapes' own room.
        at = room(end - c + 1);
        run = c;
    }
    const qsizetype length = end - run;
    if (length > 0)
        std::memcpy(at, run, size_t(length));
    at[length] = '"';
    m_size = at + length + 1 - m_bytes.data();
}

void JsonText::text(QStringView value)
{
    utf8Text(value.toUtf8());
}
