#include "store/PostsCache.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Json.h"
#include "store/DBUser.h"
#include "store/SqliteQueue.h"

namespace {

const QString kCreateTable =
    QStringLiteral("create table if not exists t_posts (id integer primary key autoincrement, key text, dic blob);");

// Opens the cache file, making sure the table exists.
std::unique_ptr<SqliteQueue> openQueue(const QString& path)
{
    auto queue = std::make_unique<SqliteQueue>(path);
    queue->inDatabase([](SqliteDatabase& db) {
        db.executeUpdate(kCreateTable);
        // Files of earlier versions have no owner: their rows belong to nobody and are never read.
        if (!db.hasRow(QStringLiteral("select 1 from pragma_table_info('t_posts') where name = 'owner';"), {}))
            db.executeUpdate(QStringLiteral("alter table t_posts add column owner text;"));
    });
    return queue;
}

// Whose pages are read and written: the signed-in account's server id ("" for nobody).
QString cacheOwner()
{
    const QString owner = DBUser().getUserServerID();
    return owner.isNull() ? QStringLiteral("") : owner;
}

} // namespace

PostsCache& PostsCache::shareCache()
{
    static PostsCache cache;
    return cache;
}

PostsCache::PostsCache()
{
    openQueue(path())->close();
}

QString PostsCache::path()
{
    return AppHome::documentFilePath(QStringLiteral("postCache.sqlite"));
}

void PostsCache::setDic(const QVariantMap& dictionary, const QString& key)
{
    // JSON keeps every kind of value a server reply holds, the null marker included.
    const QByteArray bytes = Json::serialize(dictionary);
    const QString owner = cacheOwner();
    auto queue = openQueue(path());
    queue->inTransaction([&](SqliteDatabase& db, bool&) {
        // One row per key: a page of another account under the same key goes.
        db.executeUpdate(QStringLiteral("delete from t_posts where key = ?;"), {key});
        db.executeUpdate(QStringLiteral("insert into t_posts (key, dic, owner) values(?, ?, ?)"), {key, bytes, owner});
    });
    queue->close();
}

QVariantMap PostsCache::dicWithKey(const QString& key)
{
    QVariant result;
    const QString owner = cacheOwner();
    auto queue = openQueue(path());
    queue->inDatabase([&](SqliteDatabase& db) {
        SqliteResultSet rs =
            db.executeQuery(QStringLiteral("select dic from t_posts where key = ? and owner = ?;"), {key, owner});
        while (rs.next())
            result = Json::parse(rs.dataForColumn(QStringLiteral("dic")));
    });
    queue->close();
    return result.toMap();
}

void PostsCache::deleteForkey(const QString& key)
{
    auto queue = openQueue(path());
    queue->inDatabase([&](SqliteDatabase& db) {
        db.executeUpdate(QStringLiteral("delete from t_posts where key = ?;"), {key});
    });
    queue->close();
}

void PostsCache::deleteAllDicCache()
{
    auto queue = openQueue(path());
    queue->inDatabase([](SqliteDatabase& db) { db.executeUpdate(QStringLiteral("delete from t_posts;")); });
    queue->close();
}
