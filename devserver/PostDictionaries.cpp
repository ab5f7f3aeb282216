#include "PostDictionaries.h"

#include "DevServerContext.h"
#include "DevServerDatabase.h"

#include <QSet>

#include <algorithm>

namespace {

qint64 idIn(const QVariantMap& row, const char* column)
{
    return row.value(QLatin1String(column)).toLongLong();
}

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

} // namespace

QString PostDictionaries::markers(qsizetype count)
{
    QString text;
    for (qsizetype i = 0; i < count; ++i)
        text += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return text;
}

QList<QVariantMap> PostDictionaries::rowsOf(const QString& sqlWithMarkers, const QVariantList& ids, const QVariantList& before)
{
    if (ids.isEmpty())
        return {};
    return m_database.rows(sqlWithMarkers.arg(markers(ids.size())), before + ids);
}

void PostDictionaries::readPeople(const QVariantList& userIds)
{
    // A profile's name first, then an expert's, then a circle's; an expert's role first, then a
    // circle's, then the account's own.
    QHash<qint64, QString> profileNames, expertNames, clubNames;
    for (const QVariantMap& row :
         rowsOf(QStringLiteral("SELECT user_id, account_name, avatar, gender FROM profiles WHERE user_id IN (%1)"), userIds)) {
        const qint64 id = idIn(row, "user_id");
        profileNames.insert(id, row.value(QStringLiteral("account_name")).toString());
        m_profiles.insert(id, {row.value(QStringLiteral("avatar")).toString(), row.value(QStringLiteral("gender")).toString().toInt()});
    }
    for (const QVariantMap& row : rowsOf(QStringLiteral("SELECT id, name FROM community_experts WHERE id IN (%1)"), userIds))
        expertNames.insert(idIn(row, "id"), row.value(QStringLiteral("name")).toString());
    for (const QVariantMap& row : rowsOf(QStringLiteral("SELECT id, name FROM community_clubs WHERE id IN (%1)"), userIds))
        clubNames.insert(idIn(row, "id"), row.value(QStringLiteral("name")).toString());
    QHash<qint64, int> accountRoles;
    for (const QVariantMap& row : rowsOf(QStringLiteral("SELECT id, role_type FROM users WHERE id IN (%1)"), userIds))
        accountRoles.insert(idIn(row, "id"), row.value(QStringLiteral("role_type")).toInt());
    for (const QVariant& value : userIds) {
        const qint64 id = value.toLongLong();
        m_names.insert(id, profileNames.contains(id)  ? profileNames.value(id)
                           : expertNames.contains(id) ? expertNames.value(id)
                                                      : clubNames.value(id));
        m_roles.insert(id, expertNames.contains(id) ? 1 : clubNames.contains(id) ? 2 : accountRoles.value(id));
    }
}

QJsonArray PostDictionaries::pictureList(const QList<QVariantMap>& rows) const
{
    QJsonArray pictures;
    for (const QVariantMap& row : rows) {
        const QString stored = row.value(QStringLiteral("address")).toString();
        const QString address = m_context ? m_context->addressOf(stored) : stored;
        pictures.append(QJsonObject{{QStringLiteral("thumb"), address}, {QStringLiteral("enlarge"), address}});
    }
    return pictures;
}

QJsonObject PostDictionaries::authorInfo(qint64 authorId, const QString& shownName) const
{
    const auto profile = m_profiles.constFind(authorId);
    const bool profiled = profile != m_profiles.constEnd();
    const QString avatar = profiled ? profile->avatar : QString();
    return {{QStringLiteral("user_id"), authorId},
            {QStringLiteral("account_name"), shownName},
            {QStringLiteral("role_type"), m_roles.value(authorId)},
            {QStringLiteral("avatar"), m_context ? m_context->addressOf(avatar) : avatar},
            {QStringLiteral("gender"), profiled ? profile->gender : 1}};
}

QJsonObject PostDictionaries::reviewDictionary(const QVariantMap& row) const
{
    const qint64 id = idIn(row, "id");
    const qint64 userId = idIn(row, "user_id");
    const qint64 topicTo = idIn(row, "topic_to");
    return {{QStringLiteral("id"), id},
            {QStringLiteral("re_id"), idIn(row, "re_id")},
            {QStringLiteral("re_id_second"), idIn(row, "re_id_second")},
            {QStringLiteral("user_id"), userId},
            {QStringLiteral("account_name"), m_names.value(userId)},
            {QStringLiteral("role_type"), m_roles.value(userId)},
            {QStringLiteral("content"), row.value(QStringLiteral("content")).toString()},
            {QStringLiteral("img_list"), pictureList(m_reviewPictures.value(id))},
            {QStringLiteral("created_at"), row.value(QStringLiteral("created_at")).toString()},
            {QStringLiteral("topic_to"), topicTo},
            {QStringLiteral("topic_to_name"), topicTo ? m_names.value(topicTo) : QString()},
            {QStringLiteral("topic_to_role_type"), topicTo ? m_roles.value(topicTo) : 0}};
}

QList<QJsonObject> PostDictionaries::build(const QList<qint64>& topicIds, qint64 viewerId)
{
    const QVariantList ids = distinct(topicIds);
    QHash<qint64, QVariantMap> topics;
    for (const QVariantMap& row : rowsOf(QStringLiteral("SELECT * FROM community_topics WHERE id IN (%1)"), ids))
        topics.insert(idIn(row, "id"), row);

    QHash<qint64, QList<QVariantMap>> pictures;
    for (const QVariantMap& row : rowsOf(QStringLiteral("SELECT topic_id, address FROM community_topic_pictures "
                                                        "WHERE topic_id IN (%1) ORDER BY topic_id, position"), ids))
        pictures[idIn(row, "topic_id")].append(row);
    QHash<qint64, QList<qint64>> likers;
    for (const QVariantMap& row : rowsOf(QStringLiteral("SELECT topic_id, user_id FROM community_topic_likes "
                                                        "WHERE topic_id IN (%1) ORDER BY topic_id, liked_at, user_id"), ids))
        likers[idIn(row, "topic_id")].append(idIn(row, "user_id"));
    // Every review of the page, oldest first.
    QHash<qint64, QList<QVariantMap>> reviews;
    QList<qint64> reviewIds;
    for (const QVariantMap& row :
         rowsOf(QStringLiteral("SELECT * FROM community_topic_reviews WHERE topic_id IN (%1) ORDER BY id"), ids)) {
        reviews[idIn(row, "topic_id")].append(row);
        reviewIds << idIn(row, "id");
    }
    for (const QVariantMap& row : rowsOf(QStringLiteral("SELECT review_id, address FROM community_review_pictures "
                                                        "WHERE review_id IN (%1) ORDER BY review_id, position"),
                                         distinct(reviewIds)))
        m_reviewPictures[idIn(row, "review_id")].append(row);
    QHash<qint64, int> collects;
    for (const QVariantMap& row : rowsOf(QStringLiteral("SELECT topic_id, COUNT(*) AS n FROM community_topic_collects "
                                                        "WHERE topic_id IN (%1) GROUP BY topic_id"), ids))
        collects.insert(idIn(row, "topic_id"), row.value(QStringLiteral("n")).toInt());
    const auto markedBy = [&](const char* table) {
        QSet<qint64> marked;
        for (const QVariantMap& row : rowsOf(QStringLiteral("SELECT topic_id FROM %1 WHERE user_id = ? AND topic_id IN (%2)")
                                                 .arg(QLatin1String(table), QStringLiteral("%1")),
                                             ids, {viewerId}))
            marked.insert(idIn(row, "topic_id"));
        return marked;
    };
    const QSet<qint64> liked = markedBy("community_topic_likes");
    const QSet<qint64> collected = markedBy("community_topic_collects");

    QList<qint64> people;
    QList<qint64> clubIds;
    for (const QVariantMap& topic : topics) {
        people << idIn(topic, "author_id");
        clubIds << idIn(topic, "club_id");
    }
    for (const QList<qint64>& users : likers)
        people << users;
    for (const QList<QVariantMap>& rows : reviews) {
        for (const QVariantMap& row : rows) {
            people << idIn(row, "user_id");
            if (const qint64 topicTo = idIn(row, "topic_to"))
                people << topicTo;
        }
    }
    readPeople(distinct(people));
    QHash<qint64, QString> clubNames;
    for (const QVariantMap& row : rowsOf(QStringLiteral("SELECT id, name FROM community_clubs WHERE id IN (%1)"), distinct(clubIds)))
        clubNames.insert(idIn(row, "id"), row.value(QStringLiteral("name")).toString());

    QList<QJsonObject> dictionaries;
    for (const qint64 topicId : topicIds) {
        const auto found = topics.constFind(topicId);
        if (found == topics.constEnd()) {
            dictionaries << QJsonObject();
            continue;
        }
        const QVariantMap& row = *found;
        const qint64 authorId = idIn(row, "author_id");
        const QJsonArray pictureArray = pictureList(pictures.value(topicId));
        QJsonArray likeList;
        for (const qint64 liker : likers.value(topicId))
            likeList.append(QJsonObject{{QStringLiteral("user_id"), liker}, {QStringLiteral("account_name"), m_names.value(liker)}});
        // Threads: each comment, newest first, then the replies that belong to it, oldest first.
        const QList<QVariantMap> topicReviews = reviews.value(topicId);
        QJsonArray threads;
        for (auto comment = topicReviews.crbegin(); comment != topicReviews.crend(); ++comment) {
            if (idIn(*comment, "re_id") != 0)
                continue;
            QJsonArray thread{reviewDictionary(*comment)};
            for (const QVariantMap& reply : topicReviews) {
                if (idIn(reply, "re_id") == idIn(*comment, "id"))
                    thread.append(reviewDictionary(reply));
            }
            threads.append(thread);
        }
        const qint64 clubId = idIn(row, "club_id");
        // Every count is what the marks and reviews add up to, the same figure every list and page reads.
        dictionaries << QJsonObject{
            {QStringLiteral("topic_id"), topicId},
            {QStringLiteral("club_id"), clubId},
            {QStringLiteral("club_name"), clubNames.value(clubId)},
            {QStringLiteral("title"), QStringLiteral("")},
            {QStringLiteral("content"), row.value(QStringLiteral("content")).toString()},
            {QStringLiteral("like_count"), likeList.size()},
            {QStringLiteral("collect_count"), collects.value(topicId)},
            {QStringLiteral("review_count"), topicReviews.size()},
            {QStringLiteral("like_flag"), liked.contains(topicId) ? 1 : 0},
            {QStringLiteral("collect_flag"), collected.contains(topicId) ? 1 : 0},
            {QStringLiteral("hot"), row.value(QStringLiteral("hot")).toInt()},
            {QStringLiteral("essence"), row.value(QStringLiteral("essence")).toInt()},
            {QStringLiteral("top"), row.value(QStringLiteral("top")).toInt()},
            {QStringLiteral("img_flag"), pictureArray.isEmpty() ? 0 : 1},
            {QStringLiteral("topic_flag"), 0},
            {QStringLiteral("topic_type"), row.value(QStringLiteral("topic_type")).toInt()},
            {QStringLiteral("measurement_id"), row.value(QStringLiteral("measurement_id")).toString()},
            {QStringLiteral("created_at"), row.value(QStringLiteral("created_at")).toString()},
            {QStringLiteral("updated_at"), row.value(QStringLiteral("updated_at")).toString()},
            {QStringLiteral("img_list"), pictureArray},
            {QStringLiteral("like_list"), likeList},
            {QStringLiteral("review_list"), threads},
            {QStringLiteral("user_info"), authorInfo(authorId, row.value(QStringLiteral("author_name")).toString())}};
    }
    return dictionaries;
}
