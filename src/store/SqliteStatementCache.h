#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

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
    // Resets and keeps the statement for the next use of that text, or finalizes it. A kept
    // statement, like a newly prepared one, has every parameter NULL.
    void giveBack(const QString& sql, sqlite3_stmt* statement);

private:
    struct Entry {
        QString sql;  // a copy: its characters stay where they are while it lives
        sqlite3_stmt* idle = nullptr;
    };
    Entry* find(const QString& sql) const;

    // Statements built from column names are few; this only stops a runaway.
    static constexpr size_t kLimit = 96;
    std::vector<std::unique_ptr<Entry>> m_entries;
    QHash<QString, Entry*> m_byText;
    // The same entries by where their kept text's characters lie. A text kept in a static or
    // held by its caller arrives with those very characters, found without hashing it (some are
    // hundreds of characters long and run for every row).
    QHash<const QChar*, Entry*> m_byCharacters;
    mutable Entry* m_last = nullptr;  // the entry found last
};
