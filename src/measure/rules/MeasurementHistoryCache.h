#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The per-user measurement-history cache the history screen shows day by day, kept in a file of
// its own under "Default_HaveHistoryMeasurement" + the user's server id: a dictionary from day
// ("yyyy-MM-dd") to rows, the most recently added first. A row is 26 texts in a fixed order
// (rowKeys()); slot 0 is the server's "data_id" ("0" until the upload confirmed it), slot 1 the
// measurement's "local_updated_at", which identifies it in the cache.
class MeasurementHistoryCache
{
public:
    static QString keyForUser(int serverId);
    // The record keys of slots 2 to 25.
    static const QStringList& rowKeys();

    // Adds saved records (each paired with {"data_id"} "0") as provisional rows, and replaces
    // provisional rows by confirmed ones once the upload reply gave {"data_id",
    // "local_updated_at"}. Records without a partner in `dataIds` are left alone.
    static void toSaveTheDataToTheLocalProvideForTheUseOfHistory(const QVariantList& records,
                                                                 const QVariantList& dataIds);

    // Whether the record's person has a cached row of the record's "local_updated_at".
    static bool holdsRowOf(const QVariantMap& record);
    // Whether the record's person has the confirmed row the upload reply's answer gave.
    static bool holdsConfirmedRowOf(const QVariantMap& record, const QVariantMap& answer);
    // The files that hold the record's day, and the answer's day when one is given, in its
    // person's cache.
    static QStringList filesOf(const QVariantMap& record, const QVariantMap& answer = {});

    // The user's cached days, for readers and tests.
    static QVariantMap daysOfUser(int serverId);

    // A row of 26 texts; a value the record lacks is "".
    static QStringList rowOf(const QVariantMap& record, const QString& dataId, const QString& timestamp);
};
