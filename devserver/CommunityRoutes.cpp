#include "CommunityRoutes.h"

#include "CommunityEntries.h"
#include "JsonText.h"
#include "SeedContent.h"

#include <QJsonArray>

namespace {

bool isWholeNumber(const QString& text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

} // namespace

void CommunityRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "GET", QStringLiteral("v5/healths/health_main.json"), &CommunityRoutes::homeData);
    route(routes, "GET", QStringLiteral("v5/healths/topic_index.json"), &CommunityRoutes::hotTopics);
}

ApiReply CommunityRoutes::homeData(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {QStringLiteral("user_id")}))
        return *refusal;
    if (!isWholeNumber(request.value(QStringLiteral("user_id"))))
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    const qint64 userId = request.value(QStringLiteral("user_id")).toLongLong();
    // Another user's circles and experts only to his household and the accounts he opened them
    // to ("my_attention").
    const bool household = m_access.isHousehold(session.accountId, userId);
    if (!household && !m_access.opens(userId, session.accountId, QStringLiteral("my_attention")))
        return ApiReply::refusal(ApiReply::Forbidden, RefusalText::forbidden);

    // A friend sees only the circles he may see himself: not the name of a circle that is not public.
    CommunityEntries entries(m_context);
    return ApiReply::success(QJsonObject{{QStringLiteral("ad_url"), SeedContent::banners(m_context.publicBaseUrl)},
                                         {QStringLiteral("rafu"), SeedContent::articles(m_context.publicBaseUrl)},
                                         {QStringLiteral("my_club"), household ? entries.memberCircles(userId)
                                                                               : entries.memberCircles(userId, session.accountId)},
                                         {QStringLiteral("my_expert"), entries.followedExperts(userId)},
                                         {QStringLiteral("my_bbs"), entries.columnBoards()}});
}

ApiReply CommunityRoutes::hotTopics(const ApiRequest& request)
{
    // One read of the store for the whole page, as a topic list page reads it.
    const DevServerDatabase::ReadTransaction reading(m_context.database);
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return *asked.refusal;
    if (auto refusal = missing(request, {QStringLiteral("topic_class")}))
        return *refusal;
    if (request.value(QStringLiteral("topic_class")) != QLatin1String("hot"))
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    // The most liked posts the user may see, with his own like and collect marks.
    JsonText data;
    data.objectWith(QJsonObject(), QLatin1StringView("topic_list"), m_topics.postListJson(m_topics.mostLiked(asked.userId, 10), asked.userId));
    return ApiReply::successWithJson(data.take());
}

