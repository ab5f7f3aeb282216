#include "store/StoreTransaction.h"

#include "store/QuenvarDBManager.h"

StoreTransaction::StoreTransaction() : StoreTransaction(QuenvarDBManager::defaultDBManager()->dataBase()) {}

StoreTransaction::StoreTransaction(std::shared_ptr<SqliteDatabase> database) : m_db(std::move(database))
{
    // Without a transaction of its own every statement still commits by itself.
    if (m_db && m_db->isOpen() && !m_db->inTransaction())
        m_began = m_db->beginTransaction();
}

StoreTransaction::StoreTransaction(std::shared_ptr<SqliteDatabase> database, ToTheDisk) : m_db(std::move(database))
{
    if (m_db && m_db->isOpen() && !m_db->inTransaction())
        m_began = m_db->beginTransactionToTheDisk();
}

StoreTransaction::~StoreTransaction()
{
    if (m_began && m_db->inTransaction())
        m_db->commit();
}
