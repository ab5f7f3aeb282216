#pragma once

#include <QHash>
#include <QString>

// The app's texts behind localisation keys, read once from the bundle's key-to-text tables
// (":/strings/*.strings", lines of "key" = "text";). Localizable.strings wins for a key that
// several tables hold.
class Localizable
{
public:
    // The key itself when the table has no entry for it.
    static QString text(const QString& key);
    // `missing` when the table has no entry for the key.
    static QString text(const QString& key, const QString& missing);

    // Reads the table format; unreadable lines are skipped.
    static QHash<QString, QString> parse(const QString& source);
};
