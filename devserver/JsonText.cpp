#include "JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <charconv>

namespace {

char hexDigit(uint value)
{
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

} // namespace

void JsonText::beforeValue()
{
    if (m_afterValue)
        m_bytes += ',';
    m_afterValue = true;
}

void JsonText::beginObject()
{
    beforeValue();
    m_bytes += '{';
    m_afterValue = false;
}

void JsonText::endObject()
{
    m_bytes += '}';
    m_afterValue = true;
}

void JsonText::beginArray()
{
    beforeValue();
    m_bytes += '[';
    m_afterValue = false;
}

void JsonText::endArray()
{
    m_bytes += ']';
    m_afterValue = true;
}

void JsonText::key(QLatin1StringView name)
{
    beforeValue();
    m_bytes += '"';
    m_bytes.append(name.data(), size_t(name.size()));
    m_bytes += "\":";
    m_afterValue = false;
}

void JsonText::number(qint64 value)
{
    beforeValue();
    char digits[24];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    m_bytes.append(digits, size_t(written.ptr - digits));
}

void JsonText::json(QByteArrayView value)
{
    beforeValue();
    m_bytes.append(value.data(), size_t(value.size()));
}

void JsonText::key(QStringView name)
{
    text(name);
    m_bytes += ':';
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
    case '"': m_bytes += "\\\""; return;
    case '\\': m_bytes += "\\\\"; return;
    case '\b': m_bytes += "\\b"; return;
    case '\f': m_bytes += "\\f"; return;
    case '\n': m_bytes += "\\n"; return;
    case '\r': m_bytes += "\\r"; return;
    case '\t': m_bytes += "\\t"; return;
    default:
        m_bytes += "\\u00";
        m_bytes += hexDigit(uchar(c) >> 4);
        m_bytes += hexDigit(uchar(c) & 0xf);
    }
}

void JsonText::utf8Text(QByteArrayView value)
{
    beforeValue();
    m_bytes += '"';
    // Runs without an escape go in whole. The database holds only what QString gave it as UTF-8,
    // so the other bytes form whole characters.
    const char* run = value.data();
    const char* const end = value.data() + value.size();
    for (const char* at = run; at != end; ++at) {
        const uchar c = uchar(*at);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        m_bytes.append(run, size_t(at - run));
        escapeAscii(char(c));
        run = at + 1;
    }
    m_bytes.append(run, size_t(end - run));
    m_bytes += '"';
}

void JsonText::text(QStringView value)
{
    utf8Text(value.toUtf8());
}
