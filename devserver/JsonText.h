#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QLatin1StringView>
#include <QStringView>
#include <QtGlobal>

#include <cstring>

// Compact JSON written straight into bytes, the same bytes QJsonDocument::toJson(Compact) gives
// for the same document: for a long answer read row by row from the database, without building
// a QJsonObject of it first. The caller writes each object's keys in ascending order, as
// QJsonObject keeps them. Texts are whole characters (no lone half of a surrogate pair).
class JsonText
{
public:
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    // A key written as it is: the caller's own names need no escape.
    void key(QLatin1StringView name) { plainKey(name.data(), name.size()); }
    // The same for a name written in the code, copied without measuring it.
    template <size_t N>
    Q_ALWAYS_INLINE void key(const char (&name)[N])
    {
        plainKey(name, N - 1);
    }
    // A key that may need escaping.
    void key(QStringView name);

    void number(qint64 value);
    void text(QStringView value);
    // A text held as UTF-8 (the database's own), written as it is but for the escapes.
    void utf8Text(QByteArrayView value);
    // A value written elsewhere as JSON.
    void json(QByteArrayView value);
    // An object of `fields` and one more member, `name`, whose value is written already as JSON:
    // an answer of a few fields around one long list.
    void objectWith(const QJsonObject& fields, QLatin1StringView name, QByteArrayView value);

    // key() and a value at once.
    template <typename Name>
    Q_ALWAYS_INLINE void field(const Name& name, qint64 value)
    {
        key(name);
        number(value);
    }
    template <typename Name>
    void textField(const Name& name, QStringView value)
    {
        key(name);
        text(value);
    }
    template <typename Name>
    Q_ALWAYS_INLINE void utf8Field(const Name& name, QByteArrayView value)
    {
        key(name);
        utf8Text(value);
    }

    // The bytes written since the start or since forgetWritten(), for an answer that goes out in
    // pieces as it is written.
    QByteArrayView written() const { return QByteArrayView(m_bytes.constData(), m_size); }
    // Lets the bytes written go, where they went out already: what is written next follows them
    // as it would have (its separator included), in the room they leave.
    void forgetWritten() { m_size = 0; }

    // The bytes written, taken out of the writer.
    QByteArray take()
    {
        m_bytes.truncate(m_size);
        m_size = 0;
        m_afterValue = false;
        return std::move(m_bytes);
    }

private:
    // Inline, so that a name written in the code is copied as the few bytes it is.
    Q_ALWAYS_INLINE void plainKey(const char* name, qsizetype length)
    {
        char* at = room(length + 4);
        if (m_afterValue)
            *at++ = ',';
        *at++ = '"';
        std::memcpy(at, name, size_t(length));
        at += length;
        *at++ = '"';
        *at++ = ':';
        m_size = at - m_bytes.data();
        m_afterValue = false;
    }
    // Room for `bytes` more after what is written, where the next ones go.
    Q_ALWAYS_INLINE char* room(qsizetype bytes)
    {
        if (m_size + bytes > m_bytes.size())
            grow(bytes);
        return m_bytes.data() + m_size;
    }
    void grow(qsizetype bytes);
    void open(char bracket)
    {
        char* at = room(2);
        if (m_afterValue)
            *at++ = ',';
        *at++ = bracket;
        m_size = at - m_bytes.data();
        m_afterValue = false;
    }
    void close(char bracket)
    {
        *room(1) = bracket;
        ++m_size;
        m_afterValue = true;
    }
    // The separator before a value, where one is due.
    void beforeValue()
    {
        if (m_afterValue)
            append(",", 1);
        m_afterValue = true;
    }
    void append(const char* bytes, qsizetype length)
    {
        if (length == 0)
            return;
        std::memcpy(room(length), bytes, size_t(length));
        m_size += length;
    }
    void escapeAscii(char c);

    // The bytes written are the first m_size; the rest is room, never filled.
    QByteArray m_bytes;
    qsizetype m_size = 0;
    bool m_afterValue = false;
};
