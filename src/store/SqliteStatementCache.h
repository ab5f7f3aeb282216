#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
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

    // An idle statement of that text, now owned by the caller; nullptr when there is none. Its
    // parameters are NULL but those set in `valued` (bit i for parameter i + 1), which may still
    // hold a value; a newly prepared statement has none.
    sqlite3_stmt* take(const QString& sql, quint64* valued);
    // Resets and keeps the statement for the next use of that text, or finalizes it. Its
    // parameters are cleared, unless `valued` names those that may hold a value: the next user
    // binds those again or sets them NULL, which is cheaper than clearing all of them.
    void giveBack(const QString& sql, sqlite3_stmt* statement, std::optional<quint64> valued = std::nullopt);

private:
    struct Entry {
        QString sql;  // a copy: its characters stay where they are while it lives
        sqlite3_stmt* idle = nullptr;
        quint64 valued = 0;  // of the idle statement
    };
    Entry* find(const QString& sql);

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
