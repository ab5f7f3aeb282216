#include "store/SqliteStatementCache.h"

#include <sqlite3.h>

#include <utility>

SqliteStatementCache::~SqliteStatementCache()
{
    for (const std::unique_ptr<Entry>& entry : m_entries)
        sqlite3_finalize(entry->idle);
}

SqliteStatementCache::Entry* SqliteStatementCache::find(const QString& sql) const
{
    // A QString's characters stay valid and unchanged while any copy of it lives (for raw data
    // too, by its contract), and the entry keeps one: the same place and length is the same text.
    // A statement is taken and given back, and a long download runs one after the other: the
    // entry found last is asked first.
    if (m_last && m_last->sql.constData() == sql.constData() && m_last->sql.size() == sql.size())
        return m_last;
    const auto atPlace = m_byCharacters.constFind(sql.constData());
    if (atPlace != m_byCharacters.constEnd() && (*atPlace)->sql.size() == sql.size())
        return m_last = *atPlace;
    Entry* entry = m_byText.value(sql, nullptr);
    return entry ? m_last = entry : nullptr;
}

sqlite3_stmt* SqliteStatementCache::take(const QString& sql)
{
    Entry* entry = find(sql);
    return entry ? std::exchange(entry->idle, nullptr) : nullptr;
}

void SqliteStatementCache::giveBack(const QString& sql, sqlite3_stmt* statement)
{
    if (!statement)
        return;
    // A reset statement holds no read lock; cleared, it holds no value either: texts bound
    // without a copy point into memory that is gone once the statement has run.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    Entry* entry = find(sql);
    if (!entry) {
        if (m_entries.size() >= kLimit) {
            sqlite3_finalize(statement);
            return;
        }
        entry = m_entries.emplace_back(std::make_unique<Entry>(Entry{sql, nullptr})).get();
        m_byText.insert(entry->sql, entry);
        m_byCharacters.insert(entry->sql.constData(), entry);
    }
    if (entry->idle)
        sqlite3_finalize(statement);
    else
        entry->idle = statement;
}
