#include "CommunityTopics.h"

#include "CircleModes.h"
#include "DevServerContext.h"
#include "DevServerDatabase.h"

#include <QDateTime>
#include <QJsonArray>

CommunityTopics::CommunityTopics(DevServerContext& context) : m_database(context.database), m_context(&context) {}

QJsonArray CommunityTopics::pictureList(const QList<QVariantMap>& rows) const
{
    QJsonArray pictures;
    for (const QVariantMap& row : rows) {
        const QString stored = row.value(QStringLiteral("address")).toString();
        const QString address = m_context ? m_context->addressOf(stored) : stored;
        pictures.append(QJsonObject{{QStringLiteral("thumb"), address}, {QStringLiteral("enlarge"), address}});
    }
    return pictures;
}

QString CommunityTopics::now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString CommunityTopics::nameOf(qint64 userId)
{
    const QVariantMap profile = m_database.row(QStringLiteral("SELECT account_name FROM profiles WHERE user_id = ?"), {userId});
    if (!profile.isEmpty())
        return profile.value(QStringLiteral("account_name")).toString();
    const QVariantMap expert = m_database.row(QStringLiteral("SELECT name FROM community_experts WHERE id = ?"), {userId});
    if (!expert.isEmpty())
        return expert.value(QStringLiteral("name")).toString();
    return m_database.row(QStringLiteral("SELECT name FROM community_clubs WHERE id = ?"), {userId})
        .value(QStringLiteral("name"))
        .toString();
}

int CommunityTopics::roleOf(qint64 userId)
{
    if (!m_database.row(QStringLiteral("SELECT 1 AS found FROM community_experts WHERE id = ?"), {userId}).isEmpty())
        return 1;
    if (!m_database.row(QStringLiteral("SELECT 1 AS found FROM community_clubs WHERE id = ?"), {userId}).isEmpty())
        return 2;
    return m_database.row(QStringLiteral("SELECT role_type FROM users WHERE id = ?"), {userId})
        .value(QStringLiteral("role_type"))
        .toInt();
}

qint64 CommunityTopics::addTopic(const NewTopic& topic)
{
    qint64 id = 0;
    const QString stamp = now();
    const QString name = topic.authorName.isEmpty() ? nameOf(topic.authorId) : topic.authorName;
    m_database.transaction([&] {
        if (!m_database.execute(QStringLiteral("INSERT INTO community_topics (club_id, author_id, author_name, content,"
                                               " like_count, collect_count, review_count, created_at, updated_at,"
                                               " topic_type, measurement_id) VALUES (?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?)"),
                                {topic.clubId, topic.authorId, name, topic.content, stamp, stamp, topic.topicType,
                                 topic.measurementId}))
            return false;
        id = m_database.lastInsertId();
        for (int i = 0; i < topic.pictures.size(); ++i)
            if (!m_database.execute(QStringLiteral("INSERT INTO community_topic_pictures VALUES (?, ?, ?)"),
                                    {id, i, topic.pictures.at(i)}))
                return false;
        return true;
    });
    return exists(id) ? id : 0;
}

qint64 CommunityTopics::addReview(const NewReview& review)
{
    if (!exists(review.topicId))
        return 0;
    qint64 id = 0;
    const bool stored = m_database.transaction([&] {
        if (!m_database.execute(QStringLiteral("INSERT INTO community_topic_reviews (topic_id, re_id, re_id_second,"
                                               " user_id, content, topic_to, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                {review.topicId, review.reId, review.reIdSecond, review.userId, review.content,
                                 review.topicTo, now()}))
            return false;
        id = m_database.lastInsertId();
        for (int i = 0; i < review.pictures.size(); ++i)
            if (!m_database.execute(QStringLiteral("INSERT INTO community_review_pictures VALUES (?, ?, ?)"),
                                    {id, i, review.pictures.at(i)}))
                return false;
        // A review leaves the post's own time alone: the lists show it, as the details do.
        return m_database.execute(QStringLiteral("UPDATE community_topics SET review_count = review_count + 1 WHERE id = ?"),
                                  {review.topicId});
    });
    return stored ? id : 0;
}

bool CommunityTopics::exists(qint64 topicId)
{
    return !m_database.row(QStringLiteral("SELECT 1 AS found FROM community_topics WHERE id = ?"), {topicId}).isEmpty();
}

qint64 CommunityTopics::authorOf(qint64 topicId)
{
    return m_database.row(QStringLiteral("SELECT author_id FROM community_topics WHERE id = ?"), {topicId})
        .value(QStringLiteral("author_id"))
        .toLongLong();
}

std::optional<qint64> CommunityTopics::clubOf(qint64 topicId)
{
    const QVariantMap row = m_database.row(QStringLiteral("SELECT club_id FROM community_topics WHERE id = ?"), {topicId});
    if (row.isEmpty())
        return std::nullopt;
    return row.value(QStringLiteral("club_id")).toLongLong();
}

bool CommunityTopics::remove(qint64 topicId)
{
    if (!exists(topicId))
        return false;
    return m_database.transaction([&] { return removeWhere(m_database, QStringLiteral("id = ?"), {topicId}); });
}

bool CommunityTopics::removeWhere(DevServerDatabase& database, const QString& condition, const QVariantList& arguments)
{
    const QString chosen = QStringLiteral("(SELECT id FROM community_topics WHERE %1)").arg(condition);
    for (const char* sql :
         {"DELETE FROM community_review_pictures WHERE review_id IN"
          " (SELECT id FROM community_topic_reviews WHERE topic_id IN %1)",
          "DELETE FROM community_topic_reviews WHERE topic_id IN %1", "DELETE FROM community_topic_pictures WHERE topic_id IN %1",
          "DELETE FROM community_topic_likes WHERE topic_id IN %1", "DELETE FROM community_topic_collects WHERE topic_id IN %1",
          "DELETE FROM community_notices WHERE topic_id IN %1", "DELETE FROM community_topics WHERE id IN %1"})
        if (!database.execute(QString::fromLatin1(sql).arg(chosen), arguments))
            return false;
    return true;
}

bool CommunityTopics::setLiked(qint64 topicId, qint64 userId, bool liked)
{
    return setMarked(QStringLiteral("community_topic_likes"), QStringLiteral("like_count"), topicId, userId, liked);
}

bool CommunityTopics::setCollected(qint64 topicId, qint64 userId, bool collected)
{
    return setMarked(QStringLiteral("community_topic_collects"), QStringLiteral("collect_count"), topicId, userId,
                     collected);
}

bool CommunityTopics::setMarked(const QString& table, const QString& countColumn, qint64 topicId, qint64 userId, bool on)
{
    if (!exists(topicId))
        return false;
    return m_database.transaction([&] {
        const QString change = on ? QStringLiteral("INSERT OR IGNORE INTO %1 VALUES (?, ?, ?)").arg(table)
                                  : QStringLiteral("DELETE FROM %1 WHERE topic_id = ? AND user_id = ?").arg(table);
        const QVariantList arguments = on ? QVariantList{topicId, userId, now()} : QVariantList{topicId, userId};
        if (!m_database.execute(change, arguments))
            return false;
        // Marking twice, or taking back a missing mark, leaves the count alone.
        if (m_database.changes() == 0)
            return true;
        return m_database.execute(QStringLiteral("UPDATE community_topics SET %1 = MAX(0, %1 + ?) WHERE id = ?").arg(countColumn),
                                  {on ? 1 : -1, topicId});
    });
}

bool CommunityTopics::setMarks(qint64 topicId, int hot, int essence, int top)
{
    return exists(topicId)
           && m_database.execute(QStringLiteral("UPDATE community_topics SET hot = ?, essence = ?, top = ? WHERE id = ?"),
                                 {hot, essence, top, topicId});
}

QList<qint64> CommunityTopics::topicIds(const Query& query)
{
    QList<qint64> ids;
    QStringList where;
    QVariantList arguments;
    const auto require = [&](const QString& condition, const QVariant& value) {
        where << condition;
        arguments << value;
    };
    if (query.clubId)
        require(QStringLiteral("t.club_id = ?"), *query.clubId);
    if (query.authorId)
        require(QStringLiteral("t.author_id = ?"), *query.authorId);
    if (query.collectedBy)
        require(QStringLiteral("t.id IN (SELECT topic_id FROM community_topic_collects WHERE user_id = ?)"), *query.collectedBy);
    if (query.reviewedBy)
        require(QStringLiteral("t.id IN (SELECT topic_id FROM community_topic_reviews WHERE user_id = ?)"), *query.reviewedBy);
    if (query.memberOf)
        require(QStringLiteral("t.club_id IN (SELECT club_id FROM community_club_members WHERE user_id = ?)"), *query.memberOf);
    if (query.visibleTo)
        require(CircleModes::visiblePostCondition(QStringLiteral("t")), *query.visibleTo);
    if (query.authorsIn) {
        QStringList marks;
        for (qint64 author : *query.authorsIn) {
            marks << QStringLiteral("?");
            arguments << author;
        }
        where << (marks.isEmpty() ? QStringLiteral("0") : QStringLiteral("t.author_id IN (%1)").arg(marks.join(',')));
    }
    if (query.essenceOnly)
        where << QStringLiteral("t.essence = 1");
    if (query.hotOnly)
        where << QStringLiteral("t.hot = 1");
    if (!query.updatedBefore.isEmpty()) {
        // A later page holds no pinned posts: they all came first.
        if (query.pinnedFirst)
            where << QStringLiteral("t.top = 0");
        require(QStringLiteral("t.updated_at < ?"), query.updatedBefore);
    }
    QString sql = QStringLiteral("SELECT t.id FROM community_topics t");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += query.pinnedFirst ? QStringLiteral(" ORDER BY t.top DESC, t.updated_at DESC, t.id DESC")
                             : QStringLiteral(" ORDER BY t.updated_at DESC, t.id DESC");
    sql += QStringLiteral(" LIMIT ?");
    arguments << qBound(1, query.limit, 100);
    for (const QVariantMap& row : m_database.rows(sql, arguments))
        ids << row.value(QStringLiteral("id")).toLongLong();
    return ids;
}

QList<qint64> CommunityTopics::mostLiked(qint64 viewerId, int limit)
{
    QList<qint64> ids;
    for (const QVariantMap& row : m_database.rows(
             QStringLiteral("SELECT t.id AS id FROM community_topics t WHERE ") + CircleModes::visiblePostCondition(QStringLiteral("t"))
                 + QStringLiteral(" ORDER BY (SELECT COUNT(*) FROM community_topic_likes l WHERE l.topic_id = t.id) DESC, t.id LIMIT ?"),
             {viewerId, qBound(1, limit, 100)}))
        ids << row.value(QStringLiteral("id")).toLongLong();
    return ids;
}

QJsonObject CommunityTopics::reviewDictionary(const QVariantMap& row)
{
    const qint64 id = row.value(QStringLiteral("id")).toLongLong();
    const qint64 userId = row.value(QStringLiteral("user_id")).toLongLong();
    const qint64 topicTo = row.value(QStringLiteral("topic_to")).toLongLong();
    return {{QStringLiteral("id"), id},
            {QStringLiteral("re_id"), row.value(QStringLiteral("re_id")).toLongLong()},
            {QStringLiteral("re_id_second"), row.value(QStringLiteral("re_id_second")).toLongLong()},
            {QStringLiteral("user_id"), userId},
            {QStringLiteral("account_name"), nameOf(userId)},
            {QStringLiteral("role_type"), roleOf(userId)},
            {QStringLiteral("content"), row.value(QStringLiteral("content")).toString()},
            {QStringLiteral("img_list"),
             pictureList(m_database.rows(
                 QStringLiteral("SELECT address FROM community_review_pictures WHERE review_id = ? ORDER BY position"), {id}))},
            {QStringLiteral("created_at"), row.value(QStringLiteral("created_at")).toString()},
            {QStringLiteral("topic_to"), topicTo},
            {QStringLiteral("topic_to_name"), topicTo ? nameOf(topicTo) : QString()},
            {QStringLiteral("topic_to_role_type"), topicTo ? roleOf(topicTo) : 0}};
}

QJsonObject CommunityTopics::postDictionary(qint64 topicId, qint64 viewerId)
{
    const QVariantMap row = m_database.row(QStringLiteral("SELECT * FROM community_topics WHERE id = ?"), {topicId});
    if (row.isEmpty())
        return {};
    const qint64 authorId = row.value(QStringLiteral("author_id")).toLongLong();
    const QJsonArray pictures = pictureList(m_database.rows(
        QStringLiteral("SELECT address FROM community_topic_pictures WHERE topic_id = ? ORDER BY position"), {topicId}));
    QJsonArray likers;
    for (const QVariantMap& like : m_database.rows(
             QStringLiteral("SELECT user_id FROM community_topic_likes WHERE topic_id = ? ORDER BY liked_at, user_id"),
             {topicId})) {
        const qint64 liker = like.value(QStringLiteral("user_id")).toLongLong();
        likers.append(QJsonObject{{QStringLiteral("user_id"), liker}, {QStringLiteral("account_name"), nameOf(liker)}});
    }
    // Threads: each comment, then the replies that belong to it, oldest first.
    QJsonArray threads;
    for (const QVariantMap& comment : m_database.rows(
             QStringLiteral("SELECT * FROM community_topic_reviews WHERE topic_id = ? AND re_id = 0 ORDER BY id DESC"),
             {topicId})) {
        QJsonArray thread{reviewDictionary(comment)};
        for (const QVariantMap& reply : m_database.rows(
                 QStringLiteral("SELECT * FROM community_topic_reviews WHERE topic_id = ? AND re_id = ? ORDER BY id"),
                 {topicId, comment.value(QStringLiteral("id"))}))
            thread.append(reviewDictionary(reply));
        threads.append(thread);
    }
    const auto marked = [&](const char* table) {
        return !m_database
                    .row(QStringLiteral("SELECT 1 AS found FROM %1 WHERE topic_id = ? AND user_id = ?").arg(QLatin1String(table)),
                         {topicId, viewerId})
                    .isEmpty();
    };
    // Every count is what the marks and reviews add up to, the same figure every list and page reads.
    const auto counted = [&](const char* table) {
        return m_database
            .row(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE topic_id = ?").arg(QLatin1String(table)), {topicId})
            .value(QStringLiteral("n"))
            .toInt();
    };
    const qint64 clubId = row.value(QStringLiteral("club_id")).toLongLong();
    const QString clubName =
        m_database.row(QStringLiteral("SELECT name FROM community_clubs WHERE id = ?"), {clubId}).value(QStringLiteral("name")).toString();
    return {{QStringLiteral("topic_id"), topicId},
            {QStringLiteral("club_id"), clubId},
            {QStringLiteral("club_name"), clubName},
            {QStringLiteral("title"), QStringLiteral("")},
            {QStringLiteral("content"), row.value(QStringLiteral("content")).toString()},
            {QStringLiteral("like_count"), likers.size()},
            {QStringLiteral("collect_count"), counted("community_topic_collects")},
            {QStringLiteral("review_count"), counted("community_topic_reviews")},
            {QStringLiteral("like_flag"), marked("community_topic_likes") ? 1 : 0},
            {QStringLiteral("collect_flag"), marked("community_topic_collects") ? 1 : 0},
            {QStringLiteral("hot"), row.value(QStringLiteral("hot")).toInt()},
            {QStringLiteral("essence"), row.value(QStringLiteral("essence")).toInt()},
            {QStringLiteral("top"), row.value(QStringLiteral("top")).toInt()},
            {QStringLiteral("img_flag"), pictures.isEmpty() ? 0 : 1},
            {QStringLiteral("topic_flag"), 0},
            {QStringLiteral("topic_type"), row.value(QStringLiteral("topic_type")).toInt()},
            {QStringLiteral("measurement_id"), row.value(QStringLiteral("measurement_id")).toString()},
            {QStringLiteral("created_at"), row.value(QStringLiteral("created_at")).toString()},
            {QStringLiteral("updated_at"), row.value(QStringLiteral("updated_at")).toString()},
            {QStringLiteral("img_list"), pictures},
            {QStringLiteral("like_list"), likers},
            {QStringLiteral("review_list"), threads},
            {QStringLiteral("user_info"), authorInfo(authorId, row.value(QStringLiteral("author_name")).toString())}};
}

QJsonObject CommunityTopics::authorInfo(qint64 authorId, const QString& shownName)
{
    const QVariantMap profile =
        m_database.row(QStringLiteral("SELECT avatar, gender FROM profiles WHERE user_id = ?"), {authorId});
    const bool profiled = !profile.isEmpty();
    return {{QStringLiteral("user_id"), authorId},
            {QStringLiteral("account_name"), shownName},
            {QStringLiteral("role_type"), roleOf(authorId)},
            {QStringLiteral("avatar"),
             profiled ? m_context->addressOf(profile.value(QStringLiteral("avatar")).toString()) : QString()},
            {QStringLiteral("gender"), profiled ? profile.value(QStringLiteral("gender")).toString().toInt() : 1}};
}
