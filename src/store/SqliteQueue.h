#pragma once

#include "store/SqliteDatabase.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>

// One database file reached one block at a time, from any thread; the caller waits for its
// block. The file is opened on first use and again after close().
class SqliteQueue
{
public:
    explicit SqliteQueue(const QString& path);
    ~SqliteQueue();
    SqliteQueue(const SqliteQueue&) = delete;
    SqliteQueue& operator=(const SqliteQueue&) = delete;

    void inDatabase(const std::function<void(SqliteDatabase&)>& block);
    // Committed when the block returns, unless it sets `rollback`.
    void inTransaction(const std::function<void(SqliteDatabase&, bool& rollback)>& block);
    void close();

private:
    SqliteDatabase& openDatabase();

    std::mutex m_mutex;
    QString m_path;
    std::unique_ptr<SqliteDatabase> m_database;
};
