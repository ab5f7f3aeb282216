#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sqlite3_stmt;
class SqliteStatementCache;

// The rows of one query. Owns its statement; move-only. Reads never fail loudly: a missing
// column or an SQL NULL reads as a null QString / empty data.
class SqliteResultSet
{
public:
    SqliteResultSet() = default;
    explicit SqliteResultSet(sqlite3_stmt* statement);
    // A statement of that cache goes back to it on close(), while the cache lives.
    SqliteResultSet(sqlite3_stmt* statement, std::weak_ptr<SqliteStatementCache> cache, const QString& sql);
    ~SqliteResultSet();
    SqliteResultSet(SqliteResultSet&& other) noexcept;
    SqliteResultSet& operator=(SqliteResultSet&& other) noexcept;
    SqliteResultSet(const SqliteResultSet&) = delete;
    SqliteResultSet& operator=(const SqliteResultSet&) = delete;

    // Steps to the next row; false at the end, on an error and for a failed query.
    bool next();
    // Whether the query could not be run or a step ended in an error rather than at the end of
    // the rows: a read that failed, not one that found nothing.
    bool failed() const { return m_failed; }
    void close();

    int columnCount() const;
    int columnIndexForName(const QString& name) const;  // -1 when absent; case-insensitive

    QString stringForColumn(const QString& name) const;
    QString stringForColumnIndex(int index) const;
    // The column's text as SQLite holds it, UTF-8, valid until the next step; empty for NULL.
    QByteArrayView utf8ForColumnIndex(int index) const;
    QByteArray dataForColumn(const QString& name) const;
    // The same text as stringForColumnIndex, sharing the last row's QString when the value is the
    // same: rows repeat most of their values, and many rows are mostly allocations otherwise.
    QString sharedTextForColumnIndex(int index) const;
    qint64 longLongForColumnIndex(int index) const;
    int intForColumnIndex(int index) const { return int(longLongForColumnIndex(index)); }
    bool columnIsNull(const QString& name) const;

    // The value as SQLite holds it: qint64, double, QString, QByteArray, or the null marker.
    QVariant objectForColumnIndex(int index) const;
    // Column name to value, SQL NULL as the null marker.
    QVariantMap resultDictionary() const;

private:
    bool hasRow(int index) const;
    // The text of a column that holds one (not NULL), shared as above.
    QString repeatedTextForColumnIndex(int index) const;
    QString repeatedText(int index, const char* text, int bytes) const;

    sqlite3_stmt* m_statement = nullptr;
    std::weak_ptr<SqliteStatementCache> m_cache;
    QString m_sql;
    bool m_onRow = false;
    bool m_failed = false;
    mutable QHash<QString, int> m_columnIndex;
    // Column names with their index, in name order, read once for every row's dictionary.
    mutable std::vector<std::pair<QString, int>> m_sortedColumns;
    mutable QVariantMap m_emptyRow;  // those names, every value nothing
    struct LastText {
        std::string bytes;
        QString text;
    };
    mutable std::vector<LastText> m_lastTexts;  // per column
};
