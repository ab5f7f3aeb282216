#pragma once

// How SQLite takes memory for the pages it reads. By default each database's cache starts with a
// block of twenty pages (87 KB), written through at once, though opening the app's database and
// reading its schema needs a few: two such blocks were most of SQLite's heap at start-up. Called
// before SQLite is first used (or after it is shut down), pages are then taken one by one as they
// are read; the cache's limit and what it keeps are as before.
namespace SqlitePageCache {

// False when SQLite is in use already and keeps its setting.
bool takePagesAsRead();

} // namespace SqlitePageCache
