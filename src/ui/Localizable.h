#pragma once

#include <QHash>
#include <QString>

// The app's texts behind localisation keys, from the bundle's key-to-text tables
// (":/strings/*.strings", lines of "key" = "text";), each read once when a lookup first needs
// it. Localizable.strings wins for a key that several tables hold, then the tables by name.
// Safe on any thread.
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
