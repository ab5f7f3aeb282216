#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// What makes one list of posts: the topic class the server is asked for, who asks, the id it
// lists, the cache entry of its first page, the marks its posts get and the words of an empty
// page.
struct PostListKind {
    QString topicClass;
    // Sent as "user_id"; null: the account owner's server id at the time of the request.
    QString userId;
    // The kind's id parameter, added to every request ("view_id", "club_id", "expert_id").
    QVariantMap idParameter;
    QString cacheKey;
    // The title the list screen sets; empty keeps the opener's.
    QString title;
    std::optional<int> delFlag;
    std::optional<int> clubNameFlag;
    // What an empty page from the server says (may be empty).
    QString emptyText;

    // The general post list: "friend", "my_collect", "hot", "user_topic", "member_topic",
    // "club_essence", "expert_essence", "my_topic"; any other kind is bare. A null id reads
    // "(null)" in the cache key.
    static PostListKind forCategory(const QString& listCategory, const QString& viewId);
    // The posts a user took part in, for that user.
    static PostListKind participated(const QString& listCategory, const QString& userId);
    // The posts a user published, with their delete control under "my_topic".
    static PostListKind published(const QString& listCategory, const QString& userId);
    // A circle's product-experience board.
    static PostListKind board(const QString& clubId);
};
