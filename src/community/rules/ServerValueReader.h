#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// Reads a value out of a server dictionary as the community's models expect it: a missing key,
// a JSON null or a value of the wrong kind gives the default.
class ServerValueReader
{
public:
    // Text: numbers as the server wrote them; missing, null, a list or a dictionary give `missing`.
    static QString textFrom(const QVariantMap& dic, const char* key, const QString& missing = QStringLiteral(""));
    static QString text(const QVariant& value, const QString& missing = QStringLiteral(""));
    // The leading integer of a number or text; anything else 0.
    static int intFrom(const QVariantMap& dic, const char* key);
    static int integer(const QVariant& value);
    static QVariantMap mapFrom(const QVariantMap& dic, const char* key);
    static QVariantList listFrom(const QVariantMap& dic, const char* key);
    static bool isTextOrNumber(const QVariant& value);
};
