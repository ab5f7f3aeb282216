#include "store/SqliteStatementCache.h"

#include <sqlite3.h>

SqliteStatementCache::~SqliteStatementCache()
{
    for (sqlite3_stmt* statement : std::as_const(m_idle))
        sqlite3_finalize(statement);
}

sqlite3_stmt* SqliteStatementCache::take(const QString& sql)
{
    return m_idle.take(sql);
}

void SqliteStatementCache::giveBack(const QString& sql, sqlite3_stmt* statement)
{
    if (!statement)
        return;
    // A reset statement holds no read lock; cleared, it holds no value either: texts bound
    // without a copy point into memory that is gone once the statement has run.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (m_idle.size() >= kLimit && !m_idle.contains(sql)) {
        sqlite3_finalize(statement);
        return;
    }
    sqlite3_stmt*& idle = m_idle[sql];
    if (idle)
        sqlite3_finalize(statement);
    else
        idle = statement;
}
