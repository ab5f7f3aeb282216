#include "store/PostsCache.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Json.h"
#include "store/SqliteQueue.h"

namespace {

const QString kCreateTable =
    QStringLiteral("create table if not exists t_posts (id integer primary key autoincrement, key text, dic blob);");

// Opens the cache file, making sure the table exists.
std::unique_ptr<SqliteQueue> openQueue(const QString& path)
{
    auto queue = std::make_unique<SqliteQueue>(path);
    queue->inDatabase([](SqliteDatabase& db) { db.executeUpdate(kCreateTable); });
    return queue;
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
    auto queue = openQueue(path());
    queue->inTransaction([&](SqliteDatabase& db, bool&) {
        SqliteResultSet existing = db.executeQuery(QStringLiteral("select * from t_posts where key = ?;"), {key});
        const bool stored = existing.next();
        existing.close();
        if (stored)
            db.executeUpdate(QStringLiteral("update t_posts set dic = ? where key = ?;"), {bytes, key});
        else
            db.executeUpdate(QStringLiteral("insert into t_posts (key, dic) values(?, ?)"), {key, bytes});
    });
    queue->close();
}

QVariantMap PostsCache::dicWithKey(const QString& key)
{
    QVariant result;
    auto queue = openQueue(path());
    queue->inDatabase([&](SqliteDatabase& db) {
        SqliteResultSet rs = db.executeQuery(QStringLiteral("select *from t_posts where key = ?;"), {key});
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
