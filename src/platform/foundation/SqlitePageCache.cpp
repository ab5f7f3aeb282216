#include "platform/foundation/SqlitePageCache.h"

#include <sqlite3.h>

bool SqlitePageCache::takePagesAsRead()
{
    // No memory of its own and no first block: every page comes from the heap as it is needed.
    return sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK;
}
