#include "PostListRoutes.h"

#include "JsonText.h"
#include "ValueForms.h"

#include <QJsonArray>

#include <charconv>

namespace {

std::optional<qint64> postListNumber(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

void PostListRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "GET", QStringLiteral("v5/healths/topic_list.json"), &PostListRoutes::topicList);
    route(routes, "POST", QStringLiteral("v5/healths/topic_like.json"), &PostListRoutes::like);
    route(routes, "POST", QStringLiteral("v5/healths/topic_collect.json"), &PostListRoutes::collect);
    route(routes, "POST", QStringLiteral("v5/healths/topic_del.json"), &PostListRoutes::deleteTopic);
}

QList<qint64> PostListRoutes::relatedAuthors(qint64 accountId)
{
    QList<qint64> authors;
    // Only an account related to him can have his topics opened to it: those are the few to ask about.
    for (const QVariantMap& row : m_context.database.rows(QStringLiteral("SELECT DISTINCT t.author_id AS author_id FROM community_topics t"
                                                                         " JOIN relations r ON r.other_id = t.author_id"
                                                                         " WHERE r.user_id = ?"),
                                                          {accountId})) {
        const qint64 author = row.value(QStringLiteral("author_id")).toLongLong();
        if (author != accountId && m_access.opens(author, accountId, QStringLiteral("my_topic")))
            authors << author;
    }
    return authors;
}

QByteArray PostListRoutes::pageKey(const ApiRequest& request, const AccountUser& asked) const
{
    QByteArray key;
    key.reserve(256);
    const auto add = [&key](QByteArrayView part) {
        char length[24];
        key.append(length, std::to_chars(length, length + sizeof length, part.size()).ptr - length).append(':').append(part);
    };
    add(QByteArray::number(asked.accountId));
    add(QByteArray::number(asked.userId));
    add(m_context.publicBaseUrl.toUtf8());
    for (const auto& [name, value] : request.fields) {
        if (name == QLatin1String("terminal_user_session_key"))
            continue;
        add(name.toUtf8());
        add(value.toUtf8());
    }
    return key;
}

ApiReply PostListRoutes::topicList(const ApiRequest& request)
{
    // One read of the store for the whole page, the session's and the account's checks too: each
    // read begun and ended on its own takes and gives back the file's locks.
    const DevServerDatabase::ReadTransaction reading(m_context.database);
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return *asked.refusal;
    if (auto refusal = missing(request, {QStringLiteral("topic_class")}))
        return *refusal;
    const QByteArray key = pageKey(request, asked);
    if (const std::optional<QByteArray> kept = m_pages.find(key))
        return ApiReply::successWithJson(*kept);
    ApiReply page = listedPage(request, asked);
    if (page.isSuccess())
        m_pages.keep(key, page.dataJson());
    return page;
}

ApiReply PostListRoutes::listedPage(const ApiRequest& request, const AccountUser& asked)
{
    const QString topicClass = request.value(QStringLiteral("topic_class"));
    const ApiReply malformed = ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);

    CommunityTopics::Query query;
    const QString before = request.value(QStringLiteral("last_update_time"));
    if (!before.isEmpty()) {
        if (!ValueForms::isMoment(before))
            return malformed;
        query.updatedBefore = before;
    }
    // The id a class lists, when it needs one.
    const auto idOf = [&](const QString& key) -> std::optional<qint64> {
        return postListNumber(request.value(key));
    };
    if (topicClass == QLatin1String("friend")) {
        query.authorsIn = relatedAuthors(asked.accountId);
    } else if (topicClass == QLatin1String("my_collect")) {
        query.collectedBy = asked.userId;
    } else if (topicClass == QLatin1String("hot")) {
        // Every post, newest activity first.
    } else if (topicClass == QLatin1String("user_topic")) {
        const std::optional<qint64> viewed = idOf(QStringLiteral("view_id"));
        if (!viewed)
            return malformed;
        if (!m_access.isHousehold(asked.accountId, *viewed)
            && !m_access.opens(*viewed, asked.accountId, QStringLiteral("my_topic")))
            return ApiReply::refusal(ApiReply::Forbidden, RefusalText::forbidden);
        query.authorId = *viewed;
    } else if (topicClass == QLatin1String("member_topic")) {
        query.memberOf = asked.userId;
    } else if (topicClass == QLatin1String("club_essence")) {
        query.clubId = idOf(QStringLiteral("club_id"));
        query.essenceOnly = true;
        if (!query.clubId)
            return malformed;
    } else if (topicClass == QLatin1String("expert_essence")) {
        query.authorId = idOf(QStringLiteral("expert_id"));
        // An expert's home names him as "view_id".
        if (!query.authorId)
            query.authorId = idOf(QStringLiteral("view_id"));
        query.essenceOnly = true;
        if (!query.authorId)
            return malformed;
    } else if (topicClass == QLatin1String("my_topic")) {
        query.authorId = asked.userId;
    } else if (topicClass == QLatin1String("my_comment")) {
        query.reviewedBy = asked.userId;
    } else if (topicClass == QLatin1String("bbs")) {
        query.clubId = idOf(QStringLiteral("club_id"));
        query.pinnedFirst = true;
        if (!query.clubId)
            return malformed;
    } else {
        return malformed;
    }
    // A circle that is not public lists its posts to its members only, on every list. Every post
    // of a circle he sees is his to see: asked once, not of each post.
    if (query.clubId && !m_modes.maySee(*query.clubId, asked.userId))
        return ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("无法查看该圈子的话题！"));
    if (!query.clubId)
        query.visibleTo = asked.userId;
    JsonText data;
    data.beginObject();
    data.field(QLatin1StringView("page"), before.isEmpty() ? 1 : 2);
    data.key(QLatin1StringView("topic_list"));
    m_topics.writePostList(data, m_topics.topicIds(query), asked.userId);
    data.endObject();
    return ApiReply::successWithJson(data.take());
}

PostListRoutes::NamedTopic PostListRoutes::namedTopic(const ApiRequest& request)
{
    NamedTopic named;
    named.asker = requireAccountUser(request);
    if (named.asker.refusal) {
        named.refusal = named.asker.refusal;
        return named;
    }
    if (auto refusal = missing(request, {QStringLiteral("topic_id")})) {
        named.refusal = refusal;
        return named;
    }
    const std::optional<qint64> id = postListNumber(request.value(QStringLiteral("topic_id")));
    if (!id)
        named.refusal = ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    else if (!m_topics.exists(*id))
        named.refusal = ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::topicGone);
    else if (!m_modes.maySeePost(*id, named.asker.userId))
        named.refusal = ApiReply::refusal(ApiReply::Forbidden, RefusalText::forbidden);
    else
        named.topicId = *id;
    return named;
}

ApiReply PostListRoutes::mark(const ApiRequest& request, bool like)
{
    const NamedTopic named = namedTopic(request);
    if (named.refusal)
        return *named.refusal;
    if (auto refusal = missing(request, {QStringLiteral("request_flag")}))
        return *refusal;
    const QString flag = request.value(QStringLiteral("request_flag"));
    if (flag != QLatin1String("0") && flag != QLatin1String("1"))
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    const bool on = flag == QLatin1String("1");
    const bool stored = like ? m_topics.setLiked(named.topicId, named.asker.userId, on)
                             : m_topics.setCollected(named.topicId, named.asker.userId, on);
    if (!stored)
        return failed();
    const QJsonObject post = m_topics.postDictionary(named.topicId, named.asker.userId);
    return ApiReply::success(QJsonObject{{QStringLiteral("topic_id"), named.topicId},
                                         {QStringLiteral("like_count"), post.value(QStringLiteral("like_count"))},
                                         {QStringLiteral("collect_count"), post.value(QStringLiteral("collect_count"))}});
}

ApiReply PostListRoutes::like(const ApiRequest& request)
{
    return mark(request, true);
}

ApiReply PostListRoutes::collect(const ApiRequest& request)
{
    return mark(request, false);
}

ApiReply PostListRoutes::deleteTopic(const ApiRequest& request)
{
    const NamedTopic named = namedTopic(request);
    if (named.refusal)
        return *named.refusal;
    // Only the author's own household deletes a post.
    if (!m_access.isHousehold(named.asker.accountId, m_topics.authorOf(named.topicId)))
        return ApiReply::refusal(ApiReply::Forbidden, RefusalText::forbidden);
    if (!m_topics.remove(named.topicId))
        return failed();
    return ApiReply::success(QJsonObject{{QStringLiteral("topic_id"), named.topicId}});
}
