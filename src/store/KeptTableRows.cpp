#include "store/KeptTableRows.h"

#include <QHash>

#include <mutex>

namespace {

struct Kept {
    SqliteDatabase::WriteStamp stamp;
    std::shared_ptr<const KeptTableRows::Rows> rows;
};

std::mutex& lock()
{
    static std::mutex mutex;
    return mutex;
}

QHash<QString, Kept>& kept()
{
    static QHash<QString, Kept> byTable;
    return byTable;
}

} // namespace

std::shared_ptr<const KeptTableRows::Rows> KeptTableRows::find(const QString& table,
                                                               const SqliteDatabase::WriteStamp& stamp)
{
    const std::lock_guard<std::mutex> guard(lock());
    const auto it = kept().constFind(table);
    return it != kept().constEnd() && it->stamp == stamp ? it->rows : nullptr;
}

void KeptTableRows::keep(const QString& table, const SqliteDatabase::WriteStamp& stamp, std::shared_ptr<const Rows> rows)
{
    const std::lock_guard<std::mutex> guard(lock());
    kept().insert(table, Kept{stamp, std::move(rows)});
}

void KeptTableRows::forget(const QString& table)
{
    const std::lock_guard<std::mutex> guard(lock());
    kept().remove(table);
}
