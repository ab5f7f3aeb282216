#include "PostDictionaries.h"

#include "DevServerContext.h"
#include "DevServerDatabase.h"
#include "JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <charconv>

namespace {

// The ids as one JSON array bound to one marker, so that a statement's text is the same for any
// number of them and stays prepared. Each statement walks it with json_each, whose "key" is an
// id's place in it.
QString idArray(const QList<qint64>& ids)
{
    QByteArray text;
    text.reserve(ids.size() * 8 + 2);
    text += '[';
    char digits[24];
    for (const qint64 id : ids) {
        if (text.size() > 1)
            text += ',';
        text.append(digits, std::to_chars(digits, digits + sizeof digits, id).ptr - digits);
    }
    text += ']';
    return QString::fromLatin1(text);
}

const QString kPosts = QStringLiteral(
    "SELECT j.key, t.id, t.club_id, c.name, t.content, t.created_at, t.essence, t.hot, t.measurement_id, t.top,"
    " t.topic_type, t.updated_at, t.author_id, t.author_name FROM json_each(?) j"
    " CROSS JOIN community_topics t ON t.id = j.value LEFT JOIN community_clubs c ON c.id = t.club_id");
enum PostColumn {
    Place, TopicId, ClubId, ClubName, Content, CreatedAt, Essence, Hot, MeasurementId, Top, TopicType, UpdatedAt, AuthorId,
    AuthorName
};
// Each through an index in the order a post shows its items: likers first liked first, reviews
// oldest first, pictures by their place. CROSS JOIN keeps the ids' walk the outer loop, whatever
// the statistics SQLite holds say of the tables' sizes, and INDEXED BY holds the inner one to that
// index, so the rows come in that order without a sort, which would cost a hot page a quarter of
// its rate (PostOrderTest feeds them in other orders and checks each place and each plan).
const QString kLikers = QStringLiteral(
    "SELECT j.key, l.user_id FROM json_each(?) j"
    " CROSS JOIN community_topic_likes l INDEXED BY community_topic_likes_in_order ON l.topic_id = j.value");
const QString kCollectors = QStringLiteral(
    "SELECT j.key, k.user_id FROM json_each(?) j CROSS JOIN community_topic_collects k ON k.topic_id = j.value");
const QString kPictures = QStringLiteral(
    "SELECT j.key, p.address FROM json_each(?) j"
    " CROSS JOIN community_topic_pictures p INDEXED BY sqlite_autoindex_community_topic_pictures_1 ON p.topic_id = j.value");
// A review comes whole from its index, with no look-up in the table; one with several pictures
// comes once for each of them.
const QString kReviews = QStringLiteral(
    "SELECT j.key, r.id, r.re_id, r.re_id_second, r.user_id, r.content, r.topic_to, r.created_at, p.address"
    " FROM json_each(?) j CROSS JOIN community_topic_reviews r INDEXED BY community_topic_reviews_by_topic ON r.topic_id = j.value"
    " LEFT JOIN community_review_pictures p INDEXED BY sqlite_autoindex_community_review_pictures_1 ON p.review_id = r.id");
// A person's name is his profile's, else an expert's, else a circle's (the account a circle
// speaks as); his role an expert's, else a circle's, else his account's. A liker shows his name
// alone, which spares the look-ups of his account and, with a profile, of the rest.
const QString kPeople = QStringLiteral(
    "SELECT j.value, COALESCE(p.account_name, e.name, c.name, ''),"
    " CASE WHEN e.id IS NOT NULL THEN 1 WHEN c.id IS NOT NULL THEN 2 ELSE u.role_type END,"
    " p.user_id IS NOT NULL, p.avatar, p.gender FROM json_each(?) j LEFT JOIN profiles p ON p.user_id = j.value"
    " LEFT JOIN community_experts e ON e.id = j.value LEFT JOIN community_clubs c ON c.id = j.value"
    " LEFT JOIN users u ON u.id = j.value");
// A liker with a profile is found there alone.
const QString kNames = QStringLiteral(
    "SELECT j.value, COALESCE(p.account_name, (SELECT name FROM community_experts WHERE id = j.value),"
    " (SELECT name FROM community_clubs WHERE id = j.value), '')"
    " FROM json_each(?) j LEFT JOIN profiles p ON p.user_id = j.value");

} // namespace

std::vector<std::pair<const char*, QString>> PostDictionaries::statements()
{
    return {{"posts", kPosts},     {"likers", kLikers}, {"collectors", kCollectors}, {"pictures", kPictures},
            {"reviews", kReviews}, {"people", kPeople}, {"names", kNames}};
}

PostDictionaries::PostDictionaries(DevServerDatabase& database, const DevServerContext* context)
    : m_database(database), m_context(context),
      m_filesAddress(context ? (context->publicBaseUrl + QStringLiteral("files/")).toUtf8() : QByteArray())
{
}

void PostDictionaries::extend(Span& span, int index)
{
    if (span.count++ == 0)
        span.first = index;
}

PostDictionaries::Text PostDictionaries::keep(QByteArrayView text)
{
    const Text kept{int(m_texts.size()), int(text.size())};
    m_texts.append(text.data(), size_t(text.size()));
    return kept;
}

QByteArray PostDictionaries::address(QByteArrayView stored) const
{
    // As DevServerContext::addressOf: a key of the file store, or an address kept as it came.
    if (!m_context || stored.isEmpty() || stored.indexOf("://") >= 0)
        return stored.toByteArray();
    return QByteArray(m_filesAddress).append(stored);
}

void PostDictionaries::readPosts(const QString& ids, qint64 viewerId)
{
    for (SqliteResultSet rows = m_database.query(kPosts, {ids}); rows.next();) {
        Post& post = m_posts[size_t(rows.longLongForColumnIndex(Place))];
        post.found = true;
        post.id = rows.longLongForColumnIndex(TopicId);
        post.clubId = rows.longLongForColumnIndex(ClubId);
        post.clubName = keep(rows.utf8ForColumnIndex(ClubName));
        post.content = keep(rows.utf8ForColumnIndex(Content));
        post.createdAt = keep(rows.utf8ForColumnIndex(CreatedAt));
        post.essence = rows.longLongForColumnIndex(Essence);
        post.hot = rows.longLongForColumnIndex(Hot);
        post.measurementId = keep(rows.utf8ForColumnIndex(MeasurementId));
        post.top = rows.longLongForColumnIndex(Top);
        post.topicType = rows.longLongForColumnIndex(TopicType);
        post.updatedAt = keep(rows.utf8ForColumnIndex(UpdatedAt));
        post.authorId = rows.longLongForColumnIndex(AuthorId);
        post.authorName = keep(rows.utf8ForColumnIndex(AuthorName));
    }
    for (SqliteResultSet rows = m_database.query(kLikers, {ids}); rows.next();) {
        extend(m_posts[size_t(rows.longLongForColumnIndex(0))].likers, int(m_likers.size()));
        m_likers.push_back(rows.longLongForColumnIndex(1));
    }
    for (SqliteResultSet rows = m_database.query(kCollectors, {ids}); rows.next();) {
        Post& post = m_posts[size_t(rows.longLongForColumnIndex(0))];
        ++post.collects;
        post.collected = post.collected || rows.longLongForColumnIndex(1) == viewerId;
    }
    for (SqliteResultSet rows = m_database.query(kPictures, {ids}); rows.next();) {
        extend(m_posts[size_t(rows.longLongForColumnIndex(0))].pictures, int(m_pictures.size()));
        m_pictures.push_back(address(rows.utf8ForColumnIndex(1)));
    }
}

void PostDictionaries::readReviews(const QString& ids)
{
    for (SqliteResultSet rows = m_database.query(kReviews, {ids}); rows.next();) {
        Post& post = m_posts[size_t(rows.longLongForColumnIndex(0))];
        const qint64 id = rows.longLongForColumnIndex(1);
        if (post.reviews.count == 0 || m_reviews.back().id != id) {
            extend(post.reviews, int(m_reviews.size()));
            Review review;
            review.id = id;
            review.reId = rows.longLongForColumnIndex(2);
            review.reIdSecond = rows.longLongForColumnIndex(3);
            review.userId = rows.longLongForColumnIndex(4);
            review.content = keep(rows.utf8ForColumnIndex(5));
            review.topicTo = rows.longLongForColumnIndex(6);
            review.createdAt = keep(rows.utf8ForColumnIndex(7));
            m_reviews.push_back(review);
        }
        const QByteArrayView picture = rows.utf8ForColumnIndex(8);
        if (!picture.isNull()) {
            extend(m_reviews.back().pictures, int(m_pictures.size()));
            m_pictures.push_back(address(picture));
        }
    }
}

void PostDictionaries::readPeople()
{
    QList<qint64> whole, named;
    const auto add = [&](qint64 id, QList<qint64>& list) {
        if (!m_people.contains(id)) {
            m_people.insert(id, Person());
            list << id;
        }
    };
    for (const Post& post : m_posts) {
        if (post.found)
            add(post.authorId, whole);
    }
    for (const Review& review : m_reviews) {
        add(review.userId, whole);
        if (review.topicTo)
            add(review.topicTo, whole);
    }
    for (const qint64 liker : m_likers)
        add(liker, named);
    if (!whole.isEmpty()) {
        for (SqliteResultSet rows = m_database.query(kPeople, {idArray(whole)}); rows.next();) {
            Person& person = m_people[rows.longLongForColumnIndex(0)];
            person.name = keep(rows.utf8ForColumnIndex(1));
            person.role = rows.intForColumnIndex(2);
            person.profiled = rows.longLongForColumnIndex(3) != 0;
            if (person.profiled) {
                person.avatar = address(rows.utf8ForColumnIndex(4));
                person.gender = rows.utf8ForColumnIndex(5).toInt();
            }
        }
    }
    if (!named.isEmpty()) {
        for (SqliteResultSet rows = m_database.query(kNames, {idArray(named)}); rows.next();)
            m_people[rows.longLongForColumnIndex(0)].name = keep(rows.utf8ForColumnIndex(1));
    }
}

const PostDictionaries::Person& PostDictionaries::personOf(qint64 userId) const
{
    static const Person nobody;
    const auto found = m_people.constFind(userId);
    return found == m_people.constEnd() ? nobody : *found;
}

void PostDictionaries::writePictures(JsonText& json, Span span) const
{
    json.beginArray();
    for (int i = span.first; i < span.first + span.count; ++i) {
        json.beginObject();
        json.utf8Field("enlarge", m_pictures[size_t(i)]);
        json.utf8Field("thumb", m_pictures[size_t(i)]);
        json.endObject();
    }
    json.endArray();
}

void PostDictionaries::writeReview(JsonText& json, const Review& review) const
{
    const Person& writer = personOf(review.userId);
    json.beginObject();
    json.utf8Field("account_name", textOf(writer.name));
    json.utf8Field("content", textOf(review.content));
    json.utf8Field("created_at", textOf(review.createdAt));
    json.field("id", review.id);
    json.key("img_list");
    writePictures(json, review.pictures);
    json.field("re_id", review.reId);
    json.field("re_id_second", review.reIdSecond);
    json.field("role_type", writer.role);
    json.field("topic_to", review.topicTo);
    const Person& answered = personOf(review.topicTo);
    json.utf8Field("topic_to_name", review.topicTo ? textOf(answered.name) : QByteArrayView());
    json.field("topic_to_role_type", review.topicTo ? answered.role : 0);
    json.field("user_id", review.userId);
    json.endObject();
}

void PostDictionaries::writePost(JsonText& json, const Post& post, qint64 viewerId) const
{
    json.beginObject();
    if (!post.found) {
        json.endObject();
        return;
    }
    // Every count is what the marks and reviews add up to, the same figure every list and page reads.
    json.field("club_id", post.clubId);
    json.utf8Field("club_name", textOf(post.clubName));
    json.field("collect_count", post.collects);
    json.field("collect_flag", post.collected ? 1 : 0);
    json.utf8Field("content", textOf(post.content));
    json.utf8Field("created_at", textOf(post.createdAt));
    json.field("essence", post.essence);
    json.field("hot", post.hot);
    json.field("img_flag", post.pictures.count ? 1 : 0);
    json.key("img_list");
    writePictures(json, post.pictures);
    const auto likers = m_likers.cbegin() + post.likers.first;
    const auto likersEnd = likers + post.likers.count;
    json.field("like_count", post.likers.count);
    json.field("like_flag", std::find(likers, likersEnd, viewerId) != likersEnd ? 1 : 0);
    json.key("like_list");
    json.beginArray();
    for (auto liker = likers; liker != likersEnd; ++liker) {
        json.beginObject();
        json.utf8Field("account_name", textOf(personOf(*liker).name));
        json.field("user_id", *liker);
        json.endObject();
    }
    json.endArray();
    json.utf8Field("measurement_id", textOf(post.measurementId));
    json.field("review_count", post.reviews.count);
    // Threads: each comment, newest first, then the replies that belong to it, oldest first.
    const auto reviews = m_reviews.cbegin() + post.reviews.first;
    const auto reviewsEnd = reviews + post.reviews.count;
    json.key("review_list");
    json.beginArray();
    for (auto comment = reviewsEnd; comment != reviews;) {
        if ((--comment)->reId != 0)
            continue;
        json.beginArray();
        writeReview(json, *comment);
        for (auto reply = reviews; reply != reviewsEnd; ++reply) {
            if (reply->reId == comment->id)
                writeReview(json, *reply);
        }
        json.endArray();
    }
    json.endArray();
    json.textField("title", QStringView());
    json.field("top", post.top);
    json.field("topic_flag", 0);
    json.field("topic_id", post.id);
    json.field("topic_type", post.topicType);
    json.utf8Field("updated_at", textOf(post.updatedAt));
    // His own head picture and gender where he has a profile; the server's own authors have neither.
    const Person& author = personOf(post.authorId);
    json.key("user_info");
    json.beginObject();
    json.utf8Field("account_name", textOf(post.authorName));
    json.utf8Field("avatar", author.profiled ? author.avatar : QByteArray());
    json.field("gender", author.profiled ? author.gender : 1);
    json.field("role_type", author.role);
    json.field("user_id", post.authorId);
    json.endObject();
    json.endObject();
}

void PostDictionaries::write(JsonText& json, const QList<qint64>& topicIds, qint64 viewerId)
{
    const QString ids = idArray(topicIds);
    m_posts.assign(size_t(topicIds.size()), Post());
    readPosts(ids, viewerId);
    readReviews(ids);
    readPeople();
    json.beginArray();
    for (const Post& post : m_posts)
        writePost(json, post, viewerId);
    json.endArray();
}

QByteArray PostDictionaries::write(const QList<qint64>& topicIds, qint64 viewerId)
{
    JsonText json;
    write(json, topicIds, viewerId);
    return json.take();
}

QList<QJsonObject> PostDictionaries::build(const QList<qint64>& topicIds, qint64 viewerId)
{
    QList<QJsonObject> dictionaries;
    for (const QJsonValue& post : QJsonDocument::fromJson(write(topicIds, viewerId)).array())
        dictionaries << post.toObject();
    return dictionaries;
}
