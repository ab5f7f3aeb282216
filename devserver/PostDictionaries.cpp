#include "PostDictionaries.h"

#include "DevServerContext.h"
#include "DevServerDatabase.h"
#include "JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QVariantList distinct(const QList<qint64>& ids)
{
    QVariantList values;
    QSet<qint64> seen;
    for (const qint64 id : ids) {
        if (!seen.contains(id)) {
            seen.insert(id);
            values << id;
        }
    }
    return values;
}

// The ids as one JSON array bound to one marker, so that a query's text is the same for any
// number of them and stays prepared.
QString idArray(const QVariantList& ids)
{
    QString text = QStringLiteral("[");
    for (const QVariant& id : ids) {
        if (text.size() > 1)
            text += QLatin1Char(',');
        text += QString::number(id.toLongLong());
    }
    return text + QLatin1Char(']');
}

// The rows of `sql`, whose last marker takes the ids (in "IN (SELECT value FROM json_each(?))"),
// bound after `before`.
SqliteResultSet rowsFor(DevServerDatabase& database, const QString& sql, const QVariantList& ids, const QVariantList& before = {})
{
    if (ids.isEmpty())
        return SqliteResultSet();
    return database.query(sql, before + QVariantList{idArray(ids)});
}

QByteArray textOf(const SqliteResultSet& rows, int column)
{
    return rows.utf8ForColumnIndex(column).toByteArray();
}

} // namespace

QByteArray PostDictionaries::address(QByteArrayView stored) const
{
    return m_context ? m_context->addressOf(QString::fromUtf8(stored)).toUtf8() : stored.toByteArray();
}

void PostDictionaries::readPictures(const QString& sql, const QVariantList& topicIds,
                                    QHash<qint64, QList<QByteArray>>& addresses)
{
    for (SqliteResultSet rows = rowsFor(m_database, sql, topicIds); rows.next();)
        addresses[rows.longLongForColumnIndex(0)] << address(rows.utf8ForColumnIndex(1));
}

void PostDictionaries::readPeople(const QVariantList& userIds, const QVariantList& clubIds)
{
    // A profile's name first, then an expert's, then a circle's; an expert's role first, then a
    // circle's, then the account's own. One walk over the ids, each looked up by key in every table.
    if (!userIds.isEmpty()) {
        for (SqliteResultSet rows = m_database.query(
                 QStringLiteral("SELECT j.value, p.user_id IS NOT NULL, p.account_name, p.avatar, p.gender, e.id IS NOT NULL,"
                                " e.name, c.id IS NOT NULL, c.name, u.role_type FROM json_each(?) j"
                                " LEFT JOIN profiles p ON p.user_id = j.value LEFT JOIN community_experts e ON e.id = j.value"
                                " LEFT JOIN community_clubs c ON c.id = j.value LEFT JOIN users u ON u.id = j.value"),
                 {idArray(userIds)});
             rows.next();) {
            const qint64 id = rows.longLongForColumnIndex(0);
            Person& person = m_people[id];
            const bool expert = rows.longLongForColumnIndex(5) != 0;
            const bool club = rows.longLongForColumnIndex(7) != 0;
            if (club)
                m_clubNames.insert(id, textOf(rows, 8));
            person.profiled = rows.longLongForColumnIndex(1) != 0;
            if (person.profiled) {
                person.name = textOf(rows, 2);
                person.avatar = address(rows.utf8ForColumnIndex(3));
                person.gender = rows.stringForColumnIndex(4).toInt();
            } else {
                person.name = textOf(rows, expert ? 6 : 8);
            }
            person.role = expert ? 1 : club ? 2 : rows.intForColumnIndex(9);
        }
    }
    for (SqliteResultSet rows = rowsFor(m_database, QStringLiteral("SELECT id, name FROM community_clubs"
                                                                   " WHERE id IN (SELECT value FROM json_each(?))"),
                                        clubIds);
         rows.next();)
        m_clubNames.insert(rows.longLongForColumnIndex(0), textOf(rows, 1));
}

void PostDictionaries::read(const QVariantList& ids, qint64 viewerId)
{
    QList<qint64> people, clubIds;
    QVariantList reviewIds;
    for (SqliteResultSet rows = rowsFor(m_database, QStringLiteral("SELECT id, club_id, author_id, author_name, content, hot,"
                                                                   " essence, top, topic_type, measurement_id, created_at,"
                                                                   " updated_at FROM community_topics"
                                                                   " WHERE id IN (SELECT value FROM json_each(?))"),
                                        ids);
         rows.next();) {
        Topic& topic = m_topics[rows.longLongForColumnIndex(0)];
        topic.clubId = rows.longLongForColumnIndex(1);
        topic.authorId = rows.longLongForColumnIndex(2);
        topic.authorName = textOf(rows, 3);
        topic.content = textOf(rows, 4);
        topic.hot = rows.longLongForColumnIndex(5);
        topic.essence = rows.longLongForColumnIndex(6);
        topic.top = rows.longLongForColumnIndex(7);
        topic.topicType = rows.longLongForColumnIndex(8);
        topic.measurementId = textOf(rows, 9);
        topic.createdAt = textOf(rows, 10);
        topic.updatedAt = textOf(rows, 11);
        people << topic.authorId;
        clubIds << topic.clubId;
    }
    readPictures(QStringLiteral("SELECT topic_id, address FROM community_topic_pictures"
                                " WHERE topic_id IN (SELECT value FROM json_each(?)) ORDER BY topic_id, position"),
                 ids, m_pictures);
    for (SqliteResultSet rows = rowsFor(m_database, QStringLiteral("SELECT topic_id, user_id FROM community_topic_likes"
                                                                   " WHERE topic_id IN (SELECT value FROM json_each(?))"
                                                                   " ORDER BY topic_id, liked_at, user_id"),
                                        ids);
         rows.next();) {
        m_likers[rows.longLongForColumnIndex(0)] << rows.longLongForColumnIndex(1);
        people << rows.longLongForColumnIndex(1);
    }
    for (SqliteResultSet rows = rowsFor(m_database, QStringLiteral("SELECT topic_id, id, re_id, re_id_second, user_id, content,"
                                                                   " topic_to, created_at FROM community_topic_reviews"
                                                                   " WHERE topic_id IN (SELECT value FROM json_each(?))"
                                                                   " ORDER BY topic_id, id"),
                                        ids);
         rows.next();) {
        Review review;
        review.id = rows.longLongForColumnIndex(1);
        review.reId = rows.longLongForColumnIndex(2);
        review.reIdSecond = rows.longLongForColumnIndex(3);
        review.userId = rows.longLongForColumnIndex(4);
        review.content = textOf(rows, 5);
        review.topicTo = rows.longLongForColumnIndex(6);
        review.createdAt = textOf(rows, 7);
        people << review.userId;
        reviewIds << review.id;
        if (review.topicTo)
            people << review.topicTo;
        m_reviews[rows.longLongForColumnIndex(0)].append(std::move(review));
    }
    // By the reviews just read, rather than finding them again.
    readPictures(QStringLiteral("SELECT review_id, address FROM community_review_pictures"
                                " WHERE review_id IN (SELECT value FROM json_each(?)) ORDER BY review_id, position"),
                 reviewIds, m_reviewPictures);
    for (SqliteResultSet rows = rowsFor(m_database, QStringLiteral("SELECT topic_id, COUNT(*), MAX(user_id = ?)"
                                                                   " FROM community_topic_collects"
                                                                   " WHERE topic_id IN (SELECT value FROM json_each(?))"
                                                                   " GROUP BY topic_id"),
                                        ids, {viewerId});
         rows.next();)
        m_marks.insert(rows.longLongForColumnIndex(0), {rows.longLongForColumnIndex(1), rows.longLongForColumnIndex(2) != 0});
    readPeople(distinct(people), distinct(clubIds));
}

const PostDictionaries::Person& PostDictionaries::personOf(qint64 userId) const
{
    static const Person nobody;
    const auto found = m_people.constFind(userId);
    return found == m_people.constEnd() ? nobody : *found;
}

void PostDictionaries::writePictures(JsonText& json, const QList<QByteArray>& addresses) const
{
    json.beginArray();
    for (const QByteArray& picture : addresses) {
        json.beginObject();
        json.utf8Field(QLatin1StringView("enlarge"), picture);
        json.utf8Field(QLatin1StringView("thumb"), picture);
        json.endObject();
    }
    json.endArray();
}

void PostDictionaries::writeReview(JsonText& json, const Review& review) const
{
    const Person& writer = personOf(review.userId);
    json.beginObject();
    json.utf8Field(QLatin1StringView("account_name"), writer.name);
    json.utf8Field(QLatin1StringView("content"), review.content);
    json.utf8Field(QLatin1StringView("created_at"), review.createdAt);
    json.field(QLatin1StringView("id"), review.id);
    json.key(QLatin1StringView("img_list"));
    writePictures(json, m_reviewPictures.value(review.id));
    json.field(QLatin1StringView("re_id"), review.reId);
    json.field(QLatin1StringView("re_id_second"), review.reIdSecond);
    json.field(QLatin1StringView("role_type"), writer.role);
    json.field(QLatin1StringView("topic_to"), review.topicTo);
    const Person& answered = personOf(review.topicTo);
    json.utf8Field(QLatin1StringView("topic_to_name"), review.topicTo ? answered.name : QByteArray());
    json.field(QLatin1StringView("topic_to_role_type"), review.topicTo ? answered.role : 0);
    json.field(QLatin1StringView("user_id"), review.userId);
    json.endObject();
}

void PostDictionaries::writeAuthor(JsonText& json, qint64 authorId, const QByteArray& shownName) const
{
    // His own head picture and gender where he has a profile; the server's own authors have neither.
    const Person& author = personOf(authorId);
    json.beginObject();
    json.utf8Field(QLatin1StringView("account_name"), shownName);
    json.utf8Field(QLatin1StringView("avatar"), author.profiled ? author.avatar : QByteArray());
    json.field(QLatin1StringView("gender"), author.profiled ? author.gender : 1);
    json.field(QLatin1StringView("role_type"), author.role);
    json.field(QLatin1StringView("user_id"), authorId);
    json.endObject();
}

void PostDictionaries::writePost(JsonText& json, qint64 topicId, qint64 viewerId) const
{
    json.beginObject();
    const auto found = m_topics.constFind(topicId);
    if (found == m_topics.constEnd()) {
        json.endObject();
        return;
    }
    const Topic& topic = *found;
    const QList<QByteArray> pictures = m_pictures.value(topicId);
    const QList<qint64> likers = m_likers.value(topicId);
    const QList<Review> reviews = m_reviews.value(topicId);
    const Marks marks = m_marks.value(topicId);
    // Every count is what the marks and reviews add up to, the same figure every list and page reads.
    json.field(QLatin1StringView("club_id"), topic.clubId);
    json.utf8Field(QLatin1StringView("club_name"), m_clubNames.value(topic.clubId));
    json.field(QLatin1StringView("collect_count"), marks.collects);
    json.field(QLatin1StringView("collect_flag"), marks.collected ? 1 : 0);
    json.utf8Field(QLatin1StringView("content"), topic.content);
    json.utf8Field(QLatin1StringView("created_at"), topic.createdAt);
    json.field(QLatin1StringView("essence"), topic.essence);
    json.field(QLatin1StringView("hot"), topic.hot);
    json.field(QLatin1StringView("img_flag"), pictures.isEmpty() ? 0 : 1);
    json.key(QLatin1StringView("img_list"));
    writePictures(json, pictures);
    json.field(QLatin1StringView("like_count"), likers.size());
    json.field(QLatin1StringView("like_flag"), likers.contains(viewerId) ? 1 : 0);
    json.key(QLatin1StringView("like_list"));
    json.beginArray();
    for (const qint64 liker : likers) {
        json.beginObject();
        json.utf8Field(QLatin1StringView("account_name"), personOf(liker).name);
        json.field(QLatin1StringView("user_id"), liker);
        json.endObject();
    }
    json.endArray();
    json.utf8Field(QLatin1StringView("measurement_id"), topic.measurementId);
    json.field(QLatin1StringView("review_count"), reviews.size());
    // Threads: each comment, newest first, then the replies that belong to it, oldest first.
    json.key(QLatin1StringView("review_list"));
    json.beginArray();
    for (auto comment = reviews.crbegin(); comment != reviews.crend(); ++comment) {
        if (comment->reId != 0)
            continue;
        json.beginArray();
        writeReview(json, *comment);
        for (const Review& reply : reviews) {
            if (reply.reId == comment->id)
                writeReview(json, reply);
        }
        json.endArray();
    }
    json.endArray();
    json.textField(QLatin1StringView("title"), QStringView());
    json.field(QLatin1StringView("top"), topic.top);
    json.field(QLatin1StringView("topic_flag"), 0);
    json.field(QLatin1StringView("topic_id"), topicId);
    json.field(QLatin1StringView("topic_type"), topic.topicType);
    json.utf8Field(QLatin1StringView("updated_at"), topic.updatedAt);
    json.key(QLatin1StringView("user_info"));
    writeAuthor(json, topic.authorId, topic.authorName);
    json.endObject();
}

QByteArray PostDictionaries::write(const QList<qint64>& topicIds, qint64 viewerId)
{
    read(distinct(topicIds), viewerId);
    JsonText json;
    json.beginArray();
    for (const qint64 topicId : topicIds)
        writePost(json, topicId, viewerId);
    json.endArray();
    return json.take();
}

QList<QJsonObject> PostDictionaries::build(const QList<qint64>& topicIds, qint64 viewerId)
{
    QList<QJsonObject> dictionaries;
    for (const QJsonValue& post : QJsonDocument::fromJson(write(topicIds, viewerId)).array())
        dictionaries << post.toObject();
    return dictionaries;
}
