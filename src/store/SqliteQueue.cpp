#include "store/SqliteQueue.h"

SqliteQueue::SqliteQueue(const QString& path) : m_path(path) {}

SqliteQueue::~SqliteQueue()
{
    close();
}

SqliteDatabase& SqliteQueue::openDatabase()
{
    if (!m_database)
        m_database = std::make_unique<SqliteDatabase>(m_path);
    m_database->open();
    return *m_database;
}

void SqliteQueue::inDatabase(const std::function<void(SqliteDatabase&)>& block)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    block(openDatabase());
}

void SqliteQueue::inTransaction(const std::function<void(SqliteDatabase&, bool&)>& block)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    SqliteDatabase& database = openDatabase();
    bool rollback = false;
    database.beginTransaction();
    block(database, rollback);
    if (rollback)
        database.rollback();
    else
        database.commit();
}

void SqliteQueue::close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_database.reset();
}
