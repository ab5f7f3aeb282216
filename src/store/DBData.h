#pragma once

#include "store/MeasurementRow.h"
#include "store/SqliteDatabase.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QVarLengthArray>

#include <memory>
#include <utility>
#include <vector>

// The measurement table `Data`: one row per measurement of every person on the phone, exchanged
// as MeasurementRecord dictionaries keyed by the column names. The object also holds the fields
// of the last record it parsed or read (by column name), used only within one operation.
// Main thread only, on the shared connection.
class NewestRowsMemory;
class NewestStoredTime;

class DBData
{
public:
    DBData();

    static const QStringList& columns();  // the 29 columns, in table order

    QVariant field(const QString& column) const { return fields().value(column); }
    void setField(const QString& column, const QVariant& value);
    const QVariantMap& UserData() const { return m_userData; }

    void parseFromDictionary(const QVariantMap& record);
    // The 29 field values in column order; an empty field binds as NULL.
    QVariantList parameters() const;

    // Writes.
    bool isExitTheDATA(const QString& userId, const QVariant& date);
    // The first second from `from` on at which the person has no row yet: a reading that
    // carries no date of its own is dated there, so that two weighings within one second (a
    // reading the scale kept, sent just before a live one) are two rows.
    QDateTime firstFreeSecond(const QString& userId, const QDateTime& from);
    // The new row's id; 0 when the record is already stored for that user, is dated before any
    // measurement can be (MeasurementDay) or the insert failed.
    int saveUserData(const QVariantMap& record, const QString& userId);
    void saveUserDataForScore(const QVariant& score, const QString& dataId);
    void saveBodyAgeForScore(const QVariant& bodyAge, const QString& dataId);
    void updateUserDataFor0Score(const QString& dataId);
    // Only that user's rows of that exact time go.
    void deleteDataWithDataTime(const QString& date, const QString& userId);
    void deleteDataWithId(const QString& serverId);
    void deleteDataWithTheLastDataTime(const QString& date, const QString& userId);
    // The rows never uploaded, oldest first, read as typed rows: the list can be years long.
    MeasurementRows WantToUpdateData();
    // The server's ids and times of uploaded rows ("id", "serverID", "date" each), committed
    // to the disk before it returns, or within the caller's transaction when one is open (its
    // commit decides): the upload identifiers of those rows are let go after it.
    // An entry whose id or time is not in its form (ServerMeasurementForm) leaves its row as it
    // was. Returns the last server id written.
    qint64 DoUpdateData(const QVariantList& entries);
    // Of these row ids, those whose rows the server has given an id.
    QSet<qint64> rowsWithServerIds(const QList<qint64>& rowIds);
    bool ValidDayUData(const QString& day, const QString& userId);
    void DoValidDayUData(const QString& day, const QString& userId);

    // Queries.
    // The person's n-th newest measurement (n <= 1: the newest); empty when there is none.
    QVariantMap findTheLastData(const QString& userId, int n);
    // The newest and the one before, as the two reads give them, in one read.
    std::pair<QVariantMap, QVariantMap> findTheLastTwo(const QString& userId);
    QVariantList findAllUsersCloseWeight(double weight, int resistance, int multipleFlag,
                                         int needScaleCalculation);
    static QVariantList arraySort(const QVariantList& entries);
    QVariantList findUserDataWithFieldForTable(const QString& startDay, const QString& endDay,
                                               const QString& column, const QString& userId);
    QStringList findUserDataWithFieldForChart(const QString& startDay, const QString& endDay,
                                              const QString& column, const QString& userId);
    QVariantList findUserDataForHistory(const QString& userId);
    // How many measurements the store holds that were never uploaded; -1 when it could not be read.
    int countNotUploaded();
    static QString getTheFloat(const QString& number);

private:
    // How a record's value is stored in its column.
    enum class Stored { AsGiven, ZeroWhenMissing, OneDecimal };
    struct Column {
        QString name;
        int place;  // in the table
        Stored stored;
    };
    static const std::vector<Column>& columnsByName();
    // The column's place in the table; -1 for a name that is not a column.
    static int placeOfColumn(const QString& name);
    // The record's 29 values in column order, with the defaults the table keeps.
    static QVariantList fieldsInColumnOrder(const QVariantMap& record);
    // The values an insert binds, lent from the record where it is stored as given.
    struct BoundRow {
        QVarLengthArray<const QVariant*, 32> values;  // null where the record has none: NULL
        QVarLengthArray<QVariant, 4> made;  // the values made from the record's
        const QVariant* serverTime = nullptr;  // "local_updated_at", no column of its own
    };
    static void lendBoundValues(const QVariantMap& record, BoundRow& row);
    // The same with every missing value as NULL: what an insert binds.
    static QVariantList boundValues(const QVariantMap& record);
    static void fillNulls(QVariantList& values);
    const QVariantMap& fields() const;
    // The user id as the duplicate check compares it with the stored rows.
    static const QString& storedUserId(const QString& userId);
    // Whether that person has a row of that "yyyy-MM-dd HH:mm:ss" time; never for a null time.
    // With the newest time known, a later time is told new without a look-up.
    bool isStoredAt(const QString& storedUserId, const QString& time, bool newestKnown = false);
    static NewestStoredTime& newestStoredTime();
    QVariantList findUserDataWithFieldForChartRows(const QString& startDay, const QString& endDay,
                                                   const QString& column, const QString& userId);
    void setColumnOfRow(const QString& column, const QVariant& value, const QString& dataId);
    // The person's `count` rows from the `first` newest on into `rows`, as remembered since the
    // last write or read now; those missing stay empty.
    void lastRows(const QString& userId, int first, int count, QVariantMap* rows);
    static NewestRowsMemory& newestRows();
    // A stored record as readTheLastData gives its row back; empty when only a read can tell.
    static QVariantMap rowOfStoredRecord(const QVariantMap& record, const QString& userId);
    void readTheLastData(const QString& userId, int first, int count, QVariantMap* rows);
    // A row read is this object's fields and record, as a parse leaves them.
    const QVariantMap& keepAsLastRead(const QVariantMap& row);

    std::shared_ptr<SqliteDatabase> m_db;
    mutable QVariantMap m_fields;
    mutable bool m_fieldsFromUserData = false;
    QVariantMap m_userData;
};
