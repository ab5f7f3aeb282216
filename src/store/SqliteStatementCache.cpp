#include "store/SqliteStatementCache.h"

#include <sqlite3.h>

#include <utility>

SqliteStatementCache::~SqliteStatementCache()
{
    for (const std::unique_ptr<Entry>& entry : m_entries)
        sqlite3_finalize(entry->idle);
}

SqliteStatementCache::Entry* SqliteStatementCache::find(const QString& sql)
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
    if (!entry)
        return nullptr;
    // The same text made anew (a table object per download builds its statements again): the
    // entry keeps this copy from now on, so its next uses are found by place again.
    if (entry->sql.constData() != sql.constData() && !sql.isEmpty()) {
        const auto atOldPlace = m_byCharacters.constFind(entry->sql.constData());
        if (atOldPlace != m_byCharacters.constEnd() && *atOldPlace == entry)
            m_byCharacters.erase(atOldPlace);
        entry->sql = sql;
        m_byCharacters.insert(entry->sql.constData(), entry);
    }
    return m_last = entry;
}

sqlite3_stmt* SqliteStatementCache::take(const QString& sql, quint64* valued)
{
    Entry* entry = find(sql);
    sqlite3_stmt* statement = entry ? std::exchange(entry->idle, nullptr) : nullptr;
    *valued = statement ? entry->valued : 0;
    return statement;
}

void SqliteStatementCache::giveBack(const QString& sql, sqlite3_stmt* statement, std::optional<quint64> valued)
{
    if (!statement)
        return;
    // A reset statement holds no read lock. Texts bound without a copy point into memory that is
    // gone once the statement has run: they stay bound only where the next user is told to bind
    // or clear them before the statement runs again.
    sqlite3_reset(statement);
    if (!valued)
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
    if (entry->idle) {
        sqlite3_finalize(statement);
    } else {
        entry->idle = statement;
        entry->valued = valued.value_or(0);
    }
}
