#pragma once

struct sqlite3;

// SQLite's own verdict on a database file with its log, asked on a connection open to it: its
// check of every page (PRAGMA quick_check). Where it cannot answer, what stopped it tells damage
// (no database, a damaged page) from a read that failed now, which loses nothing and may succeed
// the next time. The one check every store of the app is opened with.
namespace SqliteVerdict {

enum class Reading { Sound, Damaged, Failed };

Reading of(sqlite3* connection);
// Whether an SQLite result code says the file is no database or a damaged one.
bool isDamage(int code);

} // namespace SqliteVerdict
