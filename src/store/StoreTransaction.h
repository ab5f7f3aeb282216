#pragma once

#include "store/SqliteDatabase.h"

#include <memory>

// Many rows written as one transaction: one commit instead of one per statement. Committed when
// the scope ends; a statement that fails inside loses only its own row, as it would alone.
// Within a transaction already open it does nothing, so scopes nest.
class StoreTransaction
{
public:
    // The shared connection of the main database.
    StoreTransaction();
    explicit StoreTransaction(std::shared_ptr<SqliteDatabase> database);
    // One whose commit waits until the rows are on the disk: what comes after it (a file
    // rewritten, a request sent) may rely on them outliving a power loss.
    struct ToTheDisk {};
    StoreTransaction(std::shared_ptr<SqliteDatabase> database, ToTheDisk);
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

private:
    std::shared_ptr<SqliteDatabase> m_db;
    bool m_began = false;
};
