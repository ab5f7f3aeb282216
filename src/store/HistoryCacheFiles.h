#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

// The per-user measurement-history caches, each in a folder of Documents/"HistoryMeasurementCache"
// named by the key "Default_HaveHistoryMeasurement" + the user's server id, with one
// property-list file per month ("yyyy-MM") holding that month's days. Ten years of rows would make
// every preference save rewrite megabytes, so the caches stay out of preferences.ini, and a
// weighing rewrites only its month. The sign-out wipe removes them with the rest of Documents.
// Caches an older version left in preferences.ini move into their files on first use. Main
// thread only.
class HistoryCacheFiles
{
public:
    static QString keyForUser(const QString& serverId);
    static QString keyForUser(int serverId);

    // Empty when the user has no cache.
    static QVariantMap days(const QString& key);
    static bool contains(const QString& key);
    // Replaces the user's cache; an invalid value removes it. False when a file could not be
    // written (that month's old file then stays).
    //
    // A month whose file is there but cannot be read now is never written over: its days are
    // missing from days() until it reads, and a change to it is held and made again on what the
    // file holds once a later call reads it (false is returned meanwhile).
    static bool setDays(const QVariant& days, const QString& key);
    // As setDays with the user's days and these changed: each value replaces its day, an invalid
    // one removes it. Only what changes is compared, where setDays compares every day.
    static bool changeDays(const QVariantMap& changes, const QString& key);
    // As changeDays with the changes `changesOf` makes from the user's days, which it must not
    // keep: the cache then changes them in place. `changesOf` itself is kept while a month it
    // changes cannot be read, and called again on the days as read then: it holds what it uses.
    static bool changeDays(const QString& key, const std::function<QVariantMap(const QVariantMap& days)>& changesOf);

    // Moves every cache still in preferences.ini into its file and removes it there. A kill
    // half-way leaves the key in place, and the next call moves it again.
    static void moveOutOfPreferences();

    static QString folderPath();
    // The file that holds the day ("yyyy-MM-dd") of the user's cache, whether or not it exists.
    static QString monthFilePath(const QString& key, const QString& day);
};
