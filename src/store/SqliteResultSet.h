#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

struct sqlite3_stmt;

// The rows of one query. Owns its statement; move-only. Reads never fail loudly: a missing
// column or an SQL NULL reads as a null QString / empty data.
class SqliteResultSet
{
public:
    SqliteResultSet() = default;
    explicit SqliteResultSet(sqlite3_stmt* statement);
    ~SqliteResultSet();
    SqliteResultSet(SqliteResultSet&& other) noexcept;
    SqliteResultSet& operator=(SqliteResultSet&& other) noexcept;
    SqliteResultSet(const SqliteResultSet&) = delete;
    SqliteResultSet& operator=(const SqliteResultSet&) = delete;

    // Steps to the next row; false at the end, on an error and for a failed query.
    bool next();
    void close();

    int columnCount() const;
    int columnIndexForName(const QString& name) const;  // -1 when absent; case-insensitive

    QString stringForColumn(const QString& name) const;
    QString stringForColumnIndex(int index) const;
    QByteArray dataForColumn(const QString& name) const;
    qint64 longLongForColumnIndex(int index) const;
    int intForColumnIndex(int index) const { return int(longLongForColumnIndex(index)); }
    bool columnIsNull(const QString& name) const;

    // The value as SQLite holds it: qint64, double, QString, QByteArray, or the null marker.
    QVariant objectForColumnIndex(int index) const;
    // Column name to value, SQL NULL as the null marker.
    QVariantMap resultDictionary() const;

private:
    bool hasRow(int index) const;

    sqlite3_stmt* m_statement = nullptr;
    bool m_onRow = false;
    mutable QHash<QString, int> m_columnIndex;
};
