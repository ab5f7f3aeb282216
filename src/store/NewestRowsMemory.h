#pragma once

#include "store/SqliteDatabase.h"

#include <QString>
#include <QVariantMap>

#include <vector>

// People's newest measurement rows as the measurement table gave them, kept while nothing is
// written to it, and the row a save has just stored as someone's newest: the measuring screen
// asks for the two newest rows right after its save wrote the newest one.
// Rows are known by the user id as the query names it, and by place (1: the newest).
class NewestRowsMemory
{
public:
    // The row as reading it back gives it, made from the record that was stored; an empty map
    // when that cannot be told without reading.
    using RowOfRecord = QVariantMap (*)(const QVariantMap& record, const QString& userId);

    // Fills `rows` with that person's `count` rows from place `first` on when every one of them
    // is known at `stamp` (the table's write stamp now).
    bool find(const SqliteDatabase::WriteStamp& stamp, const QString& userId, int first, int count,
              QVariantMap* rows, RowOfRecord rowOfRecord);
    // Rows just read at `stamp`.
    void remember(const SqliteDatabase::WriteStamp& stamp, const QString& userId, int first, int count,
                  const QVariantMap* rows);
    // `record` was stored as that person's newest row (their user id as stored) by the one write
    // that took the table from `before` to `after`: the person's rows known move one place down,
    // and while any rows are known the record is kept as the newest.
    void newestStored(const SqliteDatabase::WriteStamp& before, const SqliteDatabase::WriteStamp& after,
                      const QString& userId, const QVariantMap& record);

private:
    struct Row {
        QString userId;
        int place = 0;
        QVariantMap row;
    };
    // A few people and places at most: looked through one by one.
    static constexpr size_t kMostRows = 8;

    void startAt(const SqliteDatabase::WriteStamp& stamp);
    std::vector<Row>::iterator at(const QString& userId, int place);
    // Whether that place is the stored record's, still to be made into its row.
    bool isStoredNewest(const QString& userId, int place) const;

    SqliteDatabase::WriteStamp m_stamp;
    std::vector<Row> m_rows;
    QString m_storedUserId;
    QVariantMap m_storedRecord;  // empty once made into its row
};
