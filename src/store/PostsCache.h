#pragma once

#include <QString>
#include <QVariantMap>

// The first page of each community list, kept by list key in "postCache.sqlite" so a list can
// show it at once. Every operation opens the file through its own SqliteQueue, works and closes
// it again, so a moved app home or a wiped Documents folder simply starts an empty cache.
class PostsCache
{
public:
    static PostsCache& shareCache();

    void setDic(const QVariantMap& dictionary, const QString& key);
    // Empty when nothing (readable) is stored under the key.
    QVariantMap dicWithKey(const QString& key);
    void deleteForkey(const QString& key);
    void deleteAllDicCache();

private:
    PostsCache();
    static QString path();
};
