#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QLatin1StringView>
#include <QStringView>

#include <string>

// Compact JSON written straight into bytes, the same bytes QJsonDocument::toJson(Compact) gives
// for the same document: for a long answer read row by row from the database, without building
// a QJsonObject of it first. The caller writes each object's keys in ascending order, as
// QJsonObject keeps them. Texts are whole characters (no lone half of a surrogate pair).
class JsonText
{
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(QLatin1StringView name);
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
    void field(QLatin1StringView name, qint64 value)
    {
        key(name);
        number(value);
    }
    void textField(QLatin1StringView name, QStringView value)
    {
        key(name);
        text(value);
    }
    void utf8Field(QLatin1StringView name, QByteArrayView value)
    {
        key(name);
        utf8Text(value);
    }

    QByteArray take() const { return QByteArray(m_bytes.data(), qsizetype(m_bytes.size())); }

private:
    void beforeValue();
    void escapeAscii(char c);

    std::string m_bytes;
    bool m_afterValue = false;
};
