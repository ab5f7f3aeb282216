#include "CommunityRoutes.h"

#include "CircleModes.h"

#include <QJsonArray>

namespace {

const QString kClubColumns = QStringLiteral("id, name, club_type, description, avatar");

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

QJsonObject CommunityRoutes::clubJson(const QVariantMap& row) const
{
    const qint64 id = row.value(QStringLiteral("id")).toLongLong();
    const QVariantMap members = m_context.database.row(
        QStringLiteral("SELECT COUNT(*) AS n FROM community_club_members WHERE club_id = ?"), {id});
    return {{QStringLiteral("club_id"), id},
            {QStringLiteral("user_id"), id},
            {QStringLiteral("role_type"), 2},
            {QStringLiteral("club_name"), row.value(QStringLiteral("name")).toString()},
            {QStringLiteral("account_name"), row.value(QStringLiteral("name")).toString()},
            {QStringLiteral("club_type"), row.value(QStringLiteral("club_type")).toInt()},
            {QStringLiteral("description"), row.value(QStringLiteral("description")).toString()},
            {QStringLiteral("avatar"), m_context.addressOf(row.value(QStringLiteral("avatar")).toString())},
            {QStringLiteral("member_count"), members.value(QStringLiteral("n")).toInt()}};
}

QJsonObject CommunityRoutes::topicJson(const QVariantMap& row) const
{
    const QVariantMap club = m_context.database.row(QStringLiteral("SELECT name FROM community_clubs WHERE id = ?"),
                                                    {row.value(QStringLiteral("club_id"))});
    return {{QStringLiteral("topic_id"), row.value(QStringLiteral("id")).toLongLong()},
            {QStringLiteral("club_id"), row.value(QStringLiteral("club_id")).toLongLong()},
            {QStringLiteral("club_name"), club.value(QStringLiteral("name")).toString()},
            {QStringLiteral("title"), QStringLiteral("")},
            {QStringLiteral("content"), row.value(QStringLiteral("content")).toString()},
            {QStringLiteral("like_count"), row.value(QStringLiteral("like_count")).toInt()},
            {QStringLiteral("collect_count"), row.value(QStringLiteral("collect_count")).toInt()},
            {QStringLiteral("review_count"), row.value(QStringLiteral("review_count")).toInt()},
            {QStringLiteral("like_flag"), 0},
            {QStringLiteral("collect_flag"), 0},
            {QStringLiteral("topic_flag"), 0},
            {QStringLiteral("topic_type"), 0},
            {QStringLiteral("created_at"), row.value(QStringLiteral("created_at")).toString()},
            {QStringLiteral("updated_at"), row.value(QStringLiteral("created_at")).toString()},
            {QStringLiteral("user_info"),
             QJsonObject{{QStringLiteral("user_id"), row.value(QStringLiteral("author_id")).toLongLong()},
                         {QStringLiteral("account_name"), row.value(QStringLiteral("author_name")).toString()},
                         {QStringLiteral("role_type"), 1},
                         {QStringLiteral("avatar"), QStringLiteral("")},
                         {QStringLiteral("gender"), 1}}}};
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
    if (!m_access.isHousehold(session.accountId, userId)
        && !m_access.opens(userId, session.accountId, QStringLiteral("my_attention")))
        return ApiReply::refusal(ApiReply::Forbidden, RefusalText::forbidden);

    const QString base = m_context.publicBaseUrl;
    QJsonArray banners;
    for (int i = 1; i <= 3; ++i)
        banners.append(QJsonObject{{QStringLiteral("file_url"), base + QStringLiteral("files/community-banner-%1.png").arg(i)},
                                   {QStringLiteral("link_url"), i == 2 ? QString("") : base + QStringLiteral("community/ad/%1").arg(i)}});
    const QJsonArray articles{
        QJsonObject{{QStringLiteral("title"), QStringLiteral("春天怎样减脂")},
                    {QStringLiteral("created_at"), QStringLiteral("2026-12-01")},
                    {QStringLiteral("img_url"), QStringLiteral("")},
                    {QStringLiteral("link_url"), base + QStringLiteral("community/articles/1")}},
        QJsonObject{{QStringLiteral("title"), QStringLiteral("读懂你的体脂率")},
                    {QStringLiteral("created_at"), QStringLiteral("2026-11-20")},
                    {QStringLiteral("img_url"), QStringLiteral("")},
                    {QStringLiteral("link_url"), base + QStringLiteral("community/articles/2")}}};

    QJsonArray clubs;
    for (const QVariantMap& row : m_context.database.rows(
             QStringLiteral("SELECT ") + kClubColumns
                 + QStringLiteral(" FROM community_clubs WHERE id IN (SELECT club_id FROM community_club_members"
                                  " WHERE user_id = ?) ORDER BY id"),
             {userId}))
        clubs.append(clubJson(row));
    QJsonArray experts;
    for (const QVariantMap& row : m_context.database.rows(
             QStringLiteral("SELECT id, name, star_rating, avatar FROM community_experts WHERE id IN"
                            " (SELECT expert_id FROM community_expert_follows WHERE user_id = ?) ORDER BY id"),
             {userId}))
        experts.append(QJsonObject{{QStringLiteral("user_id"), row.value(QStringLiteral("id")).toLongLong()},
                                   {QStringLiteral("account_name"), row.value(QStringLiteral("name")).toString()},
                                   {QStringLiteral("star_rating"), row.value(QStringLiteral("star_rating")).toDouble()},
                                   {QStringLiteral("avatar"), row.value(QStringLiteral("avatar")).toString()},
                                   {QStringLiteral("role_type"), 1}});
    QJsonArray columns;
    for (const QVariantMap& row : m_context.database.rows(
             QStringLiteral("SELECT ") + kClubColumns + QStringLiteral(" FROM community_clubs WHERE is_column = 1 ORDER BY id")))
        columns.append(clubJson(row));
    return ApiReply::success(QJsonObject{{QStringLiteral("ad_url"), banners},
                                         {QStringLiteral("rafu"), articles},
                                         {QStringLiteral("my_club"), clubs},
                                         {QStringLiteral("my_expert"), experts},
                                         {QStringLiteral("my_bbs"), columns}});
}

ApiReply CommunityRoutes::hotTopics(const ApiRequest& request)
{
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return *asked.refusal;
    if (auto refusal = missing(request, {QStringLiteral("topic_class")}))
        return *refusal;
    if (request.value(QStringLiteral("topic_class")) != QLatin1String("hot"))
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    QJsonArray topics;
    // Posts of circles that are not public only to their members.
    for (const QVariantMap& row : m_context.database.rows(
             QStringLiteral("SELECT * FROM community_topics t WHERE ") + CircleModes::visiblePostCondition(QStringLiteral("t"))
                 + QStringLiteral(" ORDER BY like_count DESC, id LIMIT 10"),
             {asked.userId}))
        topics.append(topicJson(row));
    return ApiReply::success(QJsonObject{{QStringLiteral("topic_list"), topics}});
}

