#include "platform/foundation/SqliteVerdict.h"

#include <sqlite3.h>

#include <cstring>

bool SqliteVerdict::isDamage(int code)
{
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

SqliteVerdict::Reading SqliteVerdict::of(sqlite3* connection)
{
    if (!connection)
        return Reading::Failed;
    sqlite3_stmt* check = nullptr;
    // Its first row says "ok" or names the first damage found.
    if (sqlite3_prepare_v2(connection, "PRAGMA quick_check(1)", -1, &check, nullptr) != SQLITE_OK || !check) {
        sqlite3_finalize(check);
        return isDamage(sqlite3_errcode(connection)) ? Reading::Damaged : Reading::Failed;
    }
    Reading reading = Reading::Failed;
    if (sqlite3_step(check) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        reading = text && std::strcmp(text, "ok") == 0 ? Reading::Sound : Reading::Damaged;
    } else if (isDamage(sqlite3_errcode(connection))) {
        reading = Reading::Damaged;
    }
    sqlite3_finalize(check);
    return reading;
}
