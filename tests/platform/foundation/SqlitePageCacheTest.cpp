#include "platform/foundation/SqlitePageCache.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// The heap SQLite holds after opening a database of a few pages and reading every row of it,
// and the rows' sum.
struct Opened {
    sqlite3_int64 bytes = 0;
    sqlite3_int64 sum = -1;
};

Opened openAndRead(const QByteArray& path)
{
    Opened opened;
    const sqlite3_int64 before = sqlite3_memory_used();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return opened;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT sum(value) FROM Reading", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        opened.sum = sqlite3_column_int64(statement, 0);
    opened.bytes = sqlite3_memory_used() - before;
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return opened;
}

// A database opened after the setting reads as before, and holds about the pages it read (a
// first block of twenty pages would be 87 KB on its own). Once SQLite is in use, the setting is
// refused and SQLite goes on as it is.
TEST(SqlitePageCacheTest, ADatabaseHoldsOnlyThePagesItReads)
{
    QTemporaryDir folder;
    const QByteArray path = folder.filePath(QStringLiteral("readings.sqlite")).toUtf8();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE Reading(value INTEGER, note TEXT);"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
                               " INSERT INTO Reading SELECT i, printf('%.*c', 40, 'x') FROM n;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // Every connection of the tests before is closed: SQLite starts again with the setting.
    ASSERT_EQ(sqlite3_shutdown(), SQLITE_OK);
    ASSERT_TRUE(SqlitePageCache::takePagesAsRead());

    const Opened opened = openAndRead(path);
    EXPECT_EQ(opened.sum, 200 * 201 / 2);
    EXPECT_GT(opened.bytes, 0);
    EXPECT_LT(opened.bytes, 48 * 1024);

    ASSERT_EQ(sqlite3_initialize(), SQLITE_OK);
    EXPECT_FALSE(SqlitePageCache::takePagesAsRead()) << "SQLite in use keeps its setting";
    EXPECT_EQ(openAndRead(path).sum, 200 * 201 / 2);
}

} // namespace
