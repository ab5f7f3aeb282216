#pragma once

#include "store/SqliteDatabase.h"

#include <QString>

#include <memory>
#include <vector>

// The rows of a table as they were last read or written through a connection, kept while the
// connection's write stamp for the table is unchanged: the my page reads the whole friend list
// again after every download that has just written it. Shared by all threads.
class KeptTableRows
{
public:
    struct Rows {
        // Each row's values as texts, in the table class's column order; NULL is a null QString.
        std::vector<std::vector<QString>> texts;
        // Per row: whether its key is a text (not NULL or data), which `key = ?` can find.
        std::vector<char> keyIsText;
    };

    // The rows kept for the table while the stamp is still `stamp`; null when none are.
    static std::shared_ptr<const Rows> find(const QString& table, const SqliteDatabase::WriteStamp& stamp);
    static void keep(const QString& table, const SqliteDatabase::WriteStamp& stamp, std::shared_ptr<const Rows> rows);
    // Before a writer changes the rows it was given.
    static void forget(const QString& table);
};
