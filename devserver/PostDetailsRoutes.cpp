#include "PostDetailsRoutes.h"

#include "AccessRules.h"
#include "ApiReply.h"
#include "ApiRequest.h"
#include "DevServerDatabase.h"
#include "PageSlice.h"
#include "RouteTable.h"

#include <QJsonArray>
#include <QSet>

namespace {

const QString kHiddenTopic = QStringLiteral("无法查看该圈子的话题！");

bool isIdText(const QString& text)
{
    bool ok = false;
    return text.toLongLong(&ok) > 0 && ok;
}

} // namespace

void PostDetailsRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "GET", QStringLiteral("v5/healths/topic_detail.json"), &PostDetailsRoutes::topicDetail);
    route(routes, "POST", QStringLiteral("v5/healths/re_topic_save.json"), &PostDetailsRoutes::saveReview);
    route(routes, "POST", QStringLiteral("v5/healths/topic_save.json"), &PostDetailsRoutes::saveTopic);
    route(routes, "GET", QStringLiteral("v5/healths/user_remind_list.json"), &PostDetailsRoutes::remindList);
}

std::optional<QStringList> PostDetailsRoutes::storedPictures(const QString& keys)
{
    QStringList stored;
    for (const QString& key : keys.split(u',', Qt::SkipEmptyParts)) {
        if (m_context.database.row(QStringLiteral("SELECT key FROM files WHERE key = ?"), {key}).isEmpty())
            return std::nullopt;
        stored.append(key);
    }
    return stored;
}

ApiReply PostDetailsRoutes::topicDetail(const ApiRequest& request)
{
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return *asked.refusal;
    if (auto refusal = missing(request, {QStringLiteral("topic_id")}))
        return *refusal;
    const QString pageText = request.value(QStringLiteral("page"));
    bool pageOk = true;
    const int page = pageText.isEmpty() ? 1 : pageText.toInt(&pageOk);
    if (!isIdText(request.value(QStringLiteral("topic_id"))) || !pageOk || page < 1)
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    const qint64 topicId = request.value(QStringLiteral("topic_id")).toLongLong();
    QJsonObject post = m_topics.postDictionary(topicId, asked.accountId);
    if (post.isEmpty())
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::topicGone);
    // A post of a circle that is not public: to its members and its author only.
    if (!m_modes.maySeePost(topicId, asked.accountId))
        return ApiReply::refusal(ApiReply::Forbidden, kHiddenTopic);
    const QJsonArray threads = post.value(QStringLiteral("review_list")).toArray();
    QJsonArray shown;
    const PageSlice slice(page, threadsPerPage);
    for (int i = slice.first(); i < threads.size() && i < slice.end(); ++i)
        shown.append(threads.at(i));
    // Later pages carry only their threads.
    if (page > 1)
        return ApiReply::success(QJsonObject{{QStringLiteral("review_list"), shown}});
    post.insert(QStringLiteral("review_list"), shown);
    return ApiReply::success(post);
}

ApiReply PostDetailsRoutes::saveReview(const ApiRequest& request)
{
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return *asked.refusal;
    if (auto refusal = missing(request, {QStringLiteral("topic_id"), QStringLiteral("content")}))
        return *refusal;
    if (!isIdText(request.value(QStringLiteral("topic_id"))))
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    CommunityTopics::NewReview review;
    review.topicId = request.value(QStringLiteral("topic_id")).toLongLong();
    review.userId = asked.accountId;
    review.content = request.value(QStringLiteral("content"));
    if (!m_topics.exists(review.topicId))
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::topicGone);
    if (!m_modes.maySeePost(review.topicId, asked.accountId))
        return ApiReply::refusal(ApiReply::Forbidden, kHiddenTopic);
    const QString reId = request.value(QStringLiteral("re_id"));
    if (!reId.isEmpty()) {
        // A reply names a comment of this post, a review in its thread and that review's author.
        if (!isIdText(reId) || !isIdText(request.value(QStringLiteral("re_id_second")))
            || !isIdText(request.value(QStringLiteral("topic_to"))))
            return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
        review.reId = reId.toLongLong();
        review.reIdSecond = request.value(QStringLiteral("re_id_second")).toLongLong();
        review.topicTo = request.value(QStringLiteral("topic_to")).toLongLong();
        const QVariantMap head = m_context.database.row(
            QStringLiteral("SELECT id FROM community_topic_reviews WHERE id = ? AND topic_id = ? AND re_id = 0"),
            {review.reId, review.topicId});
        const QVariantMap answered = m_context.database.row(
            QStringLiteral("SELECT user_id FROM community_topic_reviews WHERE id = ? AND topic_id = ?"
                           " AND (id = ? OR re_id = ?)"),
            {review.reIdSecond, review.topicId, review.reId, review.reId});
        if (head.isEmpty() || answered.isEmpty()
            || answered.value(QStringLiteral("user_id")).toLongLong() != review.topicTo)
            return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    }
    const auto pictures = storedPictures(request.value(QStringLiteral("img_list")));
    if (!pictures)
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    review.pictures = *pictures;
    const qint64 id = m_topics.addReview(review);
    if (id == 0)
        return failed();
    QJsonArray images;
    for (const QString& key : review.pictures) {
        const QString address = m_context.addressOf(key);
        images.append(QJsonObject{{QStringLiteral("thumb"), address}, {QStringLiteral("enlarge"), address}});
    }
    return ApiReply::success(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("img_list"), images}});
}

ApiReply PostDetailsRoutes::saveTopic(const ApiRequest& request)
{
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return *asked.refusal;
    if (auto refusal = missing(request, {QStringLiteral("club_id"), QStringLiteral("content")}))
        return *refusal;
    if (!isIdText(request.value(QStringLiteral("club_id"))))
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    const qint64 clubId = request.value(QStringLiteral("club_id")).toLongLong();
    // Only members post in a circle; a column board of the column community is open to every account.
    const QVariantMap club = m_context.database.row(QStringLiteral("SELECT is_column FROM community_clubs WHERE id = ?"), {clubId});
    if (club.isEmpty())
        return ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("该圈子不存在！"));
    const bool columnBoard = club.value(QStringLiteral("is_column")).toInt() == 1;
    if (!columnBoard
        && m_context.database.row(QStringLiteral("SELECT club_id FROM community_club_members WHERE club_id = ? AND user_id = ?"),
                                  {clubId, asked.accountId})
               .isEmpty())
        return ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("你还不是该圈子的成员！"));
    for (const QString& id : request.value(QStringLiteral("user_list")).split(u',', Qt::SkipEmptyParts)) {
        if (!isIdText(id))
            return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    }
    const auto pictures = storedPictures(request.value(QStringLiteral("img_list")));
    if (!pictures || pictures->size() > 9)
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    CommunityTopics::NewTopic topic;
    topic.clubId = clubId;
    topic.authorId = asked.accountId;
    topic.content = request.value(QStringLiteral("content"));
    topic.pictures = *pictures;
    const qint64 id = m_topics.addTopic(topic);
    if (id == 0)
        return failed();
    // The reminded: related accounts who may see the author's topics and accept his @ messages;
    // anyone else named is passed over.
    const AccessRules access(m_context.database);
    QSet<qint64> reminded;
    for (const QString& named : request.value(QStringLiteral("user_list")).split(u',', Qt::SkipEmptyParts)) {
        const qint64 other = named.toLongLong();
        if (reminded.contains(other) || other == asked.accountId || access.relationGroup(asked.accountId, other) == 0
            || !access.opens(asked.accountId, other, QStringLiteral("my_topic"))
            || !access.opens(other, asked.accountId, QStringLiteral("my_notice")))
            continue;
        reminded.insert(other);
        if (!m_context.database.execute(
                QStringLiteral("INSERT INTO community_notices (to_id, from_id, kind, topic_id, content, created_at)"
                               " VALUES (?, ?, 'remind', ?, ?, ?)"),
                {other, asked.accountId, id, QStringLiteral("提醒你看TA的话题"), CommunityTopics::now()}))
            return failed();
    }
    return ApiReply::success(QJsonObject{{QStringLiteral("topic_id"), id}});
}

ApiReply PostDetailsRoutes::remindList(const ApiRequest& request)
{
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return *asked.refusal;
    if (auto refusal = missing(request, {QStringLiteral("club_id")}))
        return *refusal;
    if (!isIdText(request.value(QStringLiteral("club_id"))))
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    const qint64 clubId = request.value(QStringLiteral("club_id")).toLongLong();
    const qint64 author = asked.accountId;

    const QList<QVariantMap> relations = m_context.database.rows(
        QStringLiteral("SELECT r.other_id, r.group_flag, p.account_name, p.avatar, p.gender,"
                       " EXISTS (SELECT 1 FROM community_club_members m WHERE m.club_id = ? AND m.user_id = r.other_id)"
                       " AS in_club FROM relations r LEFT JOIN profiles p ON p.user_id = r.other_id"
                       " WHERE r.user_id = ? ORDER BY r.group_flag, r.other_id"),
        {clubId, author});
    if (relations.isEmpty())
        return ApiReply::success(QJsonObject{{QStringLiteral("group_names"), QJsonArray()}, {QStringLiteral("exist_flag"), -1}});

    const AccessRules access(m_context.database);
    QJsonArray family{QJsonObject{{QStringLiteral("group_name"), QStringLiteral("远程家人")}}};
    QJsonArray friends{QJsonObject{{QStringLiteral("group_name"), QStringLiteral("好友")}}};
    bool anyMember = false;
    for (const QVariantMap& relation : relations) {
        const qint64 other = relation.value(QStringLiteral("other_id")).toLongLong();
        // Only those who may see the author's topics can be reminded of one.
        if (!access.opens(author, other, QStringLiteral("my_topic")))
            continue;
        const bool member = relation.value(QStringLiteral("in_club")).toInt() != 0;
        anyMember = anyMember || member;
        const QJsonObject person{{QStringLiteral("user_id"), other},
                                 {QStringLiteral("account_name"), relation.value(QStringLiteral("account_name")).toString()},
                                 {QStringLiteral("avatar"), m_context.addressOf(relation.value(QStringLiteral("avatar")).toString())},
                                 {QStringLiteral("gender"), relation.value(QStringLiteral("gender")).toInt()},
                                 {QStringLiteral("is_club_flag"), member ? 1 : 0}};
        (relation.value(QStringLiteral("group_flag")).toInt() == 1 ? family : friends).append(person);
    }
    if (!anyMember)
        return ApiReply::success(QJsonObject{{QStringLiteral("group_names"), QJsonArray()}, {QStringLiteral("exist_flag"), -2}});
    QJsonArray groups;
    for (const QJsonArray& group : {family, friends}) {
        if (group.size() > 1)
            groups.append(group);
    }
    return ApiReply::success(QJsonObject{{QStringLiteral("group_names"), groups}, {QStringLiteral("exist_flag"), 0}});
}
