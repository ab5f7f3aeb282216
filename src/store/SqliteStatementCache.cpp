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
    // A reset statement holds no read lock. Its values stay bound, buffers and all, until the
    // next use binds every one of them again.
    sqlite3_reset(statement);
    if (m_idle.contains(sql) || m_idle.size() >= kLimit) {
        sqlite3_finalize(statement);
        return;
    }
    m_idle.insert(sql, statement);
}
