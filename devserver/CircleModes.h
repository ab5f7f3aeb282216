#pragma once

#include <QString>

class DevServerDatabase;

// The joining mode of any circle and who may see it. The server's own circles keep their mode
// in circle_profiles, the circles users make in admin_circles (a circle may have both rows: the
// profile's mode holds); a circle with neither admits anyone. A circle that is not public shows
// its details, feed and posts to its members only (and a post to its author). Each post keeps
// whether its circle's mode shows it to everyone (community_topics.in_public_circle), which the
// schema's triggers keep equal to this class's reading whoever writes a mode or a post.
class CircleModes
{
public:
    enum Mode { Open = 1, ByRequest = 2, NoJoining = 3, NotPublic = 4 };

    explicit CircleModes(DevServerDatabase& database) : m_database(database) {}

    int modeOf(qint64 clubId) const;
    bool isMember(qint64 clubId, qint64 userId) const;
    // The circle's details, feed and posts.
    bool maySee(qint64 clubId, qint64 userId) const;
    // A post: its circle may be seen, or the user wrote it.
    bool maySeePost(qint64 topicId, qint64 userId) const;

    // The mode as an SQL expression of the circle id in `clubColumn`.
    static QString modeExpression(const QString& clubColumn);
    // An SQL condition, true for a circle (its id in `clubColumn`) whose details, feed and posts
    // the user bound at its one `?` may see.
    static QString seenCircleCondition(const QString& clubColumn);
    // An SQL condition, true for a post (alias `post`) the user bound at both of its `?` may see.
    // Each post costs two look-ups by key, whatever the size of its circle.
    static QString visiblePostCondition(const QString& post);

private:
    DevServerDatabase& m_database;
};
