#pragma once

#include <QHash>
#include <QString>

struct sqlite3_stmt;

// Prepared statements of one connection kept between uses, keyed by their SQL text: the store
// runs the same few statements thousands of times, and preparing costs more than running them.
// A statement is taken out while in use, so two live result sets never share one.
class SqliteStatementCache
{
public:
    SqliteStatementCache() = default;
    ~SqliteStatementCache();
    SqliteStatementCache(const SqliteStatementCache&) = delete;
    SqliteStatementCache& operator=(const SqliteStatementCache&) = delete;

    // An idle statement of that text, now owned by the caller; nullptr when there is none.
    sqlite3_stmt* take(const QString& sql);
    // Resets and keeps the statement for the next use of that text, or finalizes it.
    void giveBack(const QString& sql, sqlite3_stmt* statement);

private:
    // Statements built from column names are few; this only stops a runaway.
    static constexpr int kLimit = 96;
    QHash<QString, sqlite3_stmt*> m_idle;
};
