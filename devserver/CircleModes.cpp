#include "CircleModes.h"

#include "DevServerDatabase.h"

QString CircleModes::modeExpression(const QString& clubColumn)
{
    // Column names come from this server's own queries, never from a request.
    return QStringLiteral("COALESCE((SELECT purview FROM circle_profiles WHERE club_id = %1),"
                          " (SELECT purview FROM admin_circles WHERE club_id = %1), %2)")
        .arg(clubColumn)
        .arg(int(Open));
}

QString CircleModes::seenCircleCondition(const QString& clubColumn)
{
    return QStringLiteral("(%1 <> %2 OR EXISTS (SELECT 1 FROM community_club_members m WHERE m.club_id = %3 AND m.user_id = ?))")
        .arg(modeExpression(clubColumn))
        .arg(int(NotPublic))
        .arg(clubColumn);
}

QString CircleModes::visiblePostCondition(const QString& post)
{
    return QStringLiteral("(%1 OR %2.author_id = ?)").arg(seenCircleCondition(post + QStringLiteral(".club_id")), post);
}

int CircleModes::modeOf(qint64 clubId) const
{
    return m_database.row(QStringLiteral("SELECT ") + modeExpression(QStringLiteral("?")) + QStringLiteral(" AS mode"),
                          {clubId, clubId})
        .value(QStringLiteral("mode"))
        .toInt();
}

bool CircleModes::isMember(qint64 clubId, qint64 userId) const
{
    return !m_database
                .row(QStringLiteral("SELECT 1 AS found FROM community_club_members WHERE club_id = ? AND user_id = ?"),
                     {clubId, userId})
                .isEmpty();
}

bool CircleModes::maySee(qint64 clubId, qint64 userId) const
{
    return modeOf(clubId) != NotPublic || isMember(clubId, userId);
}

bool CircleModes::maySeePost(qint64 topicId, qint64 userId) const
{
    const QVariantMap post =
        m_database.row(QStringLiteral("SELECT club_id, author_id FROM community_topics WHERE id = ?"), {topicId});
    if (post.isEmpty())
        return false;
    return post.value(QStringLiteral("author_id")).toLongLong() == userId
           || maySee(post.value(QStringLiteral("club_id")).toLongLong(), userId);
}
