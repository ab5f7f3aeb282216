#include "CommunityTopics.h"

#include "CircleModes.h"
#include "DevServerContext.h"
#include "DevServerDatabase.h"
#include "FileStore.h"
#include "PostDictionaries.h"

#include <QDateTime>
#include <QJsonArray>

#include <algorithm>
#include <vector>

CommunityTopics::CommunityTopics(DevServerContext& context) : m_database(context.database), m_context(&context) {}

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
    QStringList forgottenFiles;
    if (!m_database.transaction([&] { return removeWhere(m_database, QStringLiteral("id = ?"), {topicId}, &forgottenFiles); }))
        return false;
    if (m_context)
        m_context->files.removeForgotten(forgottenFiles);
    return true;
}

bool CommunityTopics::removeWhere(DevServerDatabase& database, const QString& condition, const QVariantList& arguments,
                                  QStringList* forgottenFiles)
{
    const QString chosen = QStringLiteral("(SELECT id FROM community_topics WHERE %1)").arg(condition);
    QStringList pictures;
    for (const QVariantMap& row : database.rows(
             QStringLiteral("SELECT address FROM community_topic_pictures WHERE topic_id IN %1"
                            " UNION SELECT address FROM community_review_pictures WHERE review_id IN"
                            " (SELECT id FROM community_topic_reviews WHERE topic_id IN %1)")
                 .arg(chosen),
             arguments + arguments))
        pictures << row.value(QStringLiteral("address")).toString();
    for (const char* sql :
         {"DELETE FROM community_review_pictures WHERE review_id IN"
          " (SELECT id FROM community_topic_reviews WHERE topic_id IN %1)",
          "DELETE FROM community_topic_reviews WHERE topic_id IN %1", "DELETE FROM community_topic_pictures WHERE topic_id IN %1",
          "DELETE FROM community_topic_likes WHERE topic_id IN %1", "DELETE FROM community_topic_collects WHERE topic_id IN %1",
          "DELETE FROM community_notices WHERE topic_id IN %1", "DELETE FROM community_topics WHERE id IN %1"})
        if (!database.execute(QString::fromLatin1(sql).arg(chosen), arguments))
            return false;
    const std::optional<QStringList> forgotten = FileStore::forgetUnnamed(database, pictures);
    if (!forgotten)
        return false;
    if (forgottenFiles)
        *forgottenFiles += *forgotten;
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
    const int limit = qBound(1, query.limit, 100);
    QList<qint64> ids = pageOf(query, limit, std::nullopt);
    // The next page is asked for by the time of this one's last post alone ("last_update_time"),
    // and comes from before that second: a page never ends inside a second, or the posts written
    // in the same second after its last would never be reached. A numbered page keeps its size.
    if (query.skip != 0 || ids.size() < limit)
        return ids;
    const QVariantMap last =
        m_database.row(QStringLiteral("SELECT updated_at, top FROM community_topics WHERE id = ?"), {ids.last()});
    // A pinned post's page is followed by the unpinned ones from the start.
    if (last.isEmpty() || (query.pinnedFirst && last.value(QStringLiteral("top")).toInt() != 0))
        return ids;
    ids += pageOf(query, mostOfOneSecond, SecondsRest{last.value(QStringLiteral("updated_at")).toString(), ids.last()});
    return ids;
}

QList<qint64> CommunityTopics::pageOf(const Query& query, int limit, const std::optional<SecondsRest>& rest)
{
    // Every post a viewer may see, or every post of the circles a user is in, newest activity
    // first: each source of them along its own index, so that posts hidden from him cost nothing.
    const bool bySourcesAlone = !query.clubId && !query.authorId && !query.collectedBy && !query.reviewedBy
                                && !query.authorsIn && !query.essenceOnly && !query.hotOnly && !query.pinnedFirst
                                && query.skip == 0;
    if (bySourcesAlone && query.memberOf && (!query.visibleTo || *query.visibleTo == *query.memberOf))
        return newestOf({false, memberCircles(*query.memberOf), std::nullopt}, query.updatedBefore, limit, rest);
    if (bySourcesAlone && !query.memberOf && query.visibleTo)
        return newestOf(seenBy(*query.visibleTo), query.updatedBefore, limit, rest);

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
    // Every post of a circle the viewer sees is his to see: asked once, not of every post.
    const bool seesTheCircle = query.clubId && query.visibleTo && CircleModes(m_database).maySee(*query.clubId, *query.visibleTo);
    if (query.visibleTo && !seesTheCircle) {
        require(CircleModes::visiblePostCondition(QStringLiteral("t")), *query.visibleTo);
        arguments << *query.visibleTo;
    }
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
    if (rest) {
        if (query.pinnedFirst)
            where << QStringLiteral("t.top = 0");
        require(QStringLiteral("t.updated_at = ?"), rest->second);
        require(QStringLiteral("t.id < ?"), rest->idBelow);
    }
    QString sql = QStringLiteral("SELECT t.id FROM community_topics t");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += query.pinnedFirst ? QStringLiteral(" ORDER BY t.top DESC, t.updated_at DESC, t.id DESC")
                             : QStringLiteral(" ORDER BY t.updated_at DESC, t.id DESC");
    // The posts passed over are stepped along the same index as the page's own.
    sql += QStringLiteral(" LIMIT ? OFFSET ?");
    arguments << limit << qMax(0, query.skip);
    for (SqliteResultSet rows = m_database.query(sql, arguments); rows.next();)
        ids << rows.longLongForColumnIndex(0);
    return ids;
}

CommunityTopics::Sources CommunityTopics::seenBy(qint64 userId)
{
    static const QString hidden =
        QStringLiteral("SELECT m.club_id FROM community_club_members m INDEXED BY community_club_members_by_user"
                       " WHERE m.user_id = ? AND %1 = %2")
            .arg(CircleModes::modeExpression(QStringLiteral("m.club_id")))
            .arg(int(CircleModes::NotPublic));
    Sources sources;
    sources.publicCircles = true;
    sources.author = userId;
    for (SqliteResultSet rows = m_database.query(hidden, {userId}); rows.next();)
        sources.circles << rows.longLongForColumnIndex(0);
    return sources;
}

QList<qint64> CommunityTopics::memberCircles(qint64 userId)
{
    static const QString sql =
        QStringLiteral("SELECT club_id FROM community_club_members INDEXED BY community_club_members_by_user WHERE user_id = ?");
    QList<qint64> circles;
    SqliteResultSet rows = m_database.query(sql, {userId});
    while (rows.next())
        circles << rows.longLongForColumnIndex(0);
    return circles;
}

namespace {

// A post as a list orders it: its place (a time as SQLite orders texts, or a count) and its id.
struct Placed
{
    QByteArray time;
    qint64 count = 0;
    qint64 id = 0;
};

// The first `limit` of posts gathered from several lists, in `before`'s order, each post once.
template <typename Before>
QList<qint64> firstOf(std::vector<Placed>& gathered, Before before, int limit)
{
    std::sort(gathered.begin(), gathered.end(), before);
    QList<qint64> ids;
    for (const Placed& post : gathered) {
        if (ids.size() == limit)
            break;
        if (!ids.contains(post.id))
            ids << post.id;
    }
    return ids;
}

// The sources' walks, each down an index that holds its posts in a list's order; the public
// circles' posts are those with in_public_circle 1.
enum Walk { PublicCircles, OneCircle, OneAuthor };
struct WalkIndex
{
    const char* index;
    const char* column;
};

// Calls `walk` for each source with the value its walk looks for.
template <typename Sources, typename Gather>
void walkSources(const Sources& sources, Gather walk)
{
    if (sources.publicCircles)
        walk(PublicCircles, 1);
    for (qint64 circle : sources.circles)
        walk(OneCircle, circle);
    if (sources.author)
        walk(OneAuthor, *sources.author);
}

} // namespace

QList<qint64> CommunityTopics::newestOf(const Sources& sources, const QString& updatedBefore, int limit,
                                        const std::optional<SecondsRest>& rest)
{
    // By each walk: from the first page, after a time, or the rest of a second after a post.
    enum From { First, Later, RestOfSecond };
    static const auto statement = [](WalkIndex walk, From from) {
        const QString condition = from == Later          ? QStringLiteral(" AND updated_at < ?")
                                  : from == RestOfSecond ? QStringLiteral(" AND updated_at = ? AND id < ?")
                                                         : QString();
        return QStringLiteral("SELECT id, updated_at FROM community_topics INDEXED BY %1 WHERE %2 = ?%3"
                              " ORDER BY updated_at DESC, id DESC LIMIT ?")
            .arg(QLatin1String(walk.index), QLatin1String(walk.column), condition);
    };
    static const WalkIndex walks[] = {{"community_topics_public_by_activity", "in_public_circle"},
                                      {"community_topics_by_circle", "club_id"},
                                      {"community_topics_by_author", "author_id"}};
    static const QString sql[3][3] = {
        {statement(walks[0], First), statement(walks[0], Later), statement(walks[0], RestOfSecond)},
        {statement(walks[1], First), statement(walks[1], Later), statement(walks[1], RestOfSecond)},
        {statement(walks[2], First), statement(walks[2], Later), statement(walks[2], RestOfSecond)}};
    // The rest of a second lies before any time the page came after.
    const From from = rest ? RestOfSecond : updatedBefore.isEmpty() ? First : Later;
    std::vector<Placed> gathered;
    walkSources(sources, [&](Walk walk, qint64 value) {
        const QVariantList arguments = from == RestOfSecond ? QVariantList{value, rest->second, rest->idBelow, limit}
                                       : from == Later      ? QVariantList{value, updatedBefore, limit}
                                                            : QVariantList{value, limit};
        SqliteResultSet rows = m_database.query(sql[walk][from], arguments);
        while (rows.next())
            gathered.push_back({rows.utf8ForColumnIndex(1).toByteArray(), 0, rows.longLongForColumnIndex(0)});
    });
    return firstOf(gathered, [](const Placed& a, const Placed& b) { return a.time != b.time ? a.time > b.time : a.id > b.id; },
                   limit);
}

QList<qint64> CommunityTopics::mostLiked(qint64 viewerId, int limit)
{
    return mostLikedOf(seenBy(viewerId), qBound(1, limit, 100));
}

QList<qint64> CommunityTopics::mostLikedOf(const Sources& sources, int limit)
{
    // A post's like count is kept with every like taken or given (setMarked).
    static const auto statement = [](WalkIndex walk) {
        return QStringLiteral("SELECT id, like_count FROM community_topics INDEXED BY %1 WHERE %2 = ?"
                              " ORDER BY like_count DESC, id LIMIT ?")
            .arg(QLatin1String(walk.index), QLatin1String(walk.column));
    };
    static const QString sql[3] = {statement({"community_topics_public_by_likes", "in_public_circle"}),
                                   statement({"community_topics_by_likes", "club_id"}),
                                   statement({"community_topics_by_author_likes", "author_id"})};
    std::vector<Placed> gathered;
    walkSources(sources, [&](Walk walk, qint64 value) {
        SqliteResultSet rows = m_database.query(sql[walk], {value, limit});
        while (rows.next())
            gathered.push_back({QByteArray(), rows.longLongForColumnIndex(1), rows.longLongForColumnIndex(0)});
    });
    return firstOf(gathered, [](const Placed& a, const Placed& b) { return a.count != b.count ? a.count > b.count : a.id < b.id; },
                   limit);
}

QJsonObject CommunityTopics::postDictionary(qint64 topicId, qint64 viewerId)
{
    return PostDictionaries(m_database, m_context).build({topicId}, viewerId).value(0);
}

QByteArray CommunityTopics::postListJson(const QList<qint64>& topicIds, qint64 viewerId)
{
    return PostDictionaries(m_database, m_context).write(topicIds, viewerId);
}

void CommunityTopics::writePostList(JsonText& json, const QList<qint64>& topicIds, qint64 viewerId)
{
    PostDictionaries(m_database, m_context).write(json, topicIds, viewerId);
}
