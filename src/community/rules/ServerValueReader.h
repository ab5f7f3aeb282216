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
    // The values of `keys` in one walk over the dictionary, for a reader of many fields of many
    // dictionaries: `keys` in the dictionary's own order (sorted as QString sorts); a missing
    // key's value is a null pointer. Valid while the dictionary is unchanged.
    static void pick(const QVariantMap& dic, const QString* keys, const QVariant** values, int count);
    static QVariantList listFrom(const QVariantMap& dic, const char* key);
    static bool isTextOrNumber(const QVariant& value);
};
