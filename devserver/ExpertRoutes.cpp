#include "ExpertRoutes.h"

#include "AccountRecords.h"
#include "CommunityTopics.h"
#include "JsonText.h"
#include "PageSlice.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

// A whole number the client wrote as text; nothing for anything else.
std::optional<qint64> expertWholeNumber(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,12}$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    return text.toLongLong();
}

const QStringList kExpertCategoryNames{QStringLiteral("营养师"), QStringLiteral("健康教练"), QStringLiteral("健康管理师"),
                                       QStringLiteral("瑜伽教练")};

const QString kExpertColumns = QStringLiteral(
    "e.id AS id, e.name AS name, e.star_rating AS star_rating, e.avatar AS avatar, p.category_id AS category_id,"
    " p.club_id AS club_id, p.certificate AS certificate, p.experience AS experience, p.week_score AS week_score,"
    " (SELECT name FROM community_clubs WHERE id = p.club_id) AS club_name");

} // namespace

ExpertRoutes::ExpertRoutes(DevServerContext& context) : EndpointGroup(context) {}

void ExpertRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "GET", QStringLiteral("v5/healths/expert_category_list.json"), &ExpertRoutes::categories);
    route(routes, "GET", QStringLiteral("v5/healths/expert_list.json"), &ExpertRoutes::expertList);
    route(routes, "GET", QStringLiteral("v5/healths/expert_detail.json"), &ExpertRoutes::expertDetail);
    route(routes, "POST", QStringLiteral("v5/healths/user_attention.json"), &ExpertRoutes::follow);
    route(routes, "GET", QStringLiteral("v5/healths/club_expert_list.json"), &ExpertRoutes::clubExperts);
    route(routes, "GET", QStringLiteral("v5/healths/affiliate_status.json"), &ExpertRoutes::applicationStatus);
    route(routes, "POST", QStringLiteral("v5/healths/affiliate_save.json"), &ExpertRoutes::saveApplication);
}

bool ExpertRoutes::follows(qint64 userId, qint64 expertId) const
{
    return !m_context.database
                .row(QStringLiteral("SELECT 1 AS f FROM community_expert_follows WHERE expert_id = ? AND user_id = ?"),
                     {expertId, userId})
                .isEmpty();
}

QString ExpertRoutes::chatAccountOf(qint64 expertId) const
{
    // An account made an expert keeps the chat account of its sign-in; the server's own experts
    // have names of their own.
    const bool isAccount = !m_context.database
                                .row(QStringLiteral("SELECT 1 AS found FROM users WHERE id = ? AND role_type = 1"), {expertId})
                                .isEmpty();
    return isAccount ? AccountRecords::chatAccountOfUser(expertId) : AccountRecords::chatAccountOfExpert(expertId);
}

int ExpertRoutes::fansOf(qint64 expertId) const
{
    return m_context.database
        .row(QStringLiteral("SELECT COUNT(*) AS n FROM community_expert_follows WHERE expert_id = ?"), {expertId})
        .value(QStringLiteral("n"))
        .toInt();
}

QJsonObject ExpertRoutes::listEntry(const QVariantMap& row, qint64 userId) const
{
    const qint64 id = row.value(QStringLiteral("id")).toLongLong();
    const int category = row.value(QStringLiteral("category_id")).toInt();
    return {{QStringLiteral("user_id"), id},
            {QStringLiteral("account_name"), row.value(QStringLiteral("name")).toString()},
            {QStringLiteral("avatar"), m_context.addressOf(row.value(QStringLiteral("avatar")).toString())},
            {QStringLiteral("star_rating"), row.value(QStringLiteral("star_rating")).toDouble()},
            {QStringLiteral("club_name"), row.value(QStringLiteral("club_name")).toString()},
            {QStringLiteral("certificate"), row.value(QStringLiteral("certificate")).toString()},
            {QStringLiteral("experience"), row.value(QStringLiteral("experience")).toString()},
            {QStringLiteral("expert_category_id"), category},
            {QStringLiteral("category_img"), QString()},
            {QStringLiteral("relation_status"), follows(userId, id) ? 1 : 0},
            {QStringLiteral("role_type"), 1},
            {QStringLiteral("username_im"), chatAccountOf(id)}};
}

ApiReply ExpertRoutes::categories(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    QJsonArray list;
    for (int i = 0; i < kExpertCategoryNames.size(); ++i)
        list.append(QJsonObject{{QStringLiteral("category_id"), i + 1},
                                {QStringLiteral("category_name"), kExpertCategoryNames.at(i)}});
    return ApiReply::success(list);
}

ApiReply ExpertRoutes::expertList(const ApiRequest& request)
{
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return *asked.refusal;
    if (auto refusal = missing(request, {QStringLiteral("request_flag"), QStringLiteral("page")}))
        return *refusal;
    const QString flag = request.value(QStringLiteral("request_flag"));
    const std::optional<qint64> page = expertWholeNumber(request.value(QStringLiteral("page")));
    if ((flag != QLatin1String("week") && flag != QLatin1String("top") && flag != QLatin1String("search")) || !page
        || *page < 1)
        return ApiReply::malformed();
    QString where = QStringLiteral(" WHERE 1 = 1");
    QVariantList arguments;
    if (request.has(QStringLiteral("expert_category_id"))) {
        const std::optional<qint64> category = expertWholeNumber(request.value(QStringLiteral("expert_category_id")));
        if (!category || *category < 1 || *category > kExpertCategoryNames.size())
            return ApiReply::malformed();
        where += QStringLiteral(" AND p.category_id = ?");
        arguments << *category;
    }
    if (flag == QLatin1String("search")) {
        if (!request.has(QStringLiteral("key")))
            return ApiReply::refusal(ApiReply::MissingField, RefusalText::missingField);
        // The key is matched as plain text, never as a pattern.
        where += QStringLiteral(" AND (instr(e.name, ?) > 0 OR instr(p.certificate, ?) > 0)");
        arguments << request.value(QStringLiteral("key")) << request.value(QStringLiteral("key"));
    }
    const QString order = flag == QLatin1String("top")
        ? QStringLiteral(" ORDER BY (SELECT COUNT(*) FROM community_expert_follows f WHERE f.expert_id = e.id) DESC,"
                         " e.star_rating DESC, e.id")
        : QStringLiteral(" ORDER BY p.week_score DESC, e.id");
    const PageSlice slice(*page, pageSize);
    arguments << slice.size() << slice.first();
    QJsonArray list;
    for (const QVariantMap& row : m_context.database.rows(
             QStringLiteral("SELECT ") + kExpertColumns
                 + QStringLiteral(" FROM community_experts e JOIN expert_profiles p ON p.expert_id = e.id") + where
                 + order + QStringLiteral(" LIMIT ? OFFSET ?"),
             arguments))
        list.append(listEntry(row, asked.userId));
    return ApiReply::success(QJsonObject{{QStringLiteral("expert_list"), list}, {QStringLiteral("page"), *page}});
}

ApiReply ExpertRoutes::expertDetail(const ApiRequest& request)
{
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return *asked.refusal;
    if (auto refusal = missing(request, {QStringLiteral("expert_id")}))
        return *refusal;
    const std::optional<qint64> expertId = expertWholeNumber(request.value(QStringLiteral("expert_id")));
    if (!expertId)
        return ApiReply::malformed();
    const QVariantMap row = m_context.database.row(
        QStringLiteral("SELECT ") + kExpertColumns
            + QStringLiteral(", p.recommend AS recommend, p.attitude AS attitude, p.professional AS professional"
                             " FROM community_experts e JOIN expert_profiles p ON p.expert_id = e.id WHERE e.id = ?"),
        {*expertId});
    // No such expert: an empty record, which the profile answers by closing.
    if (row.isEmpty())
        return ApiReply::success(QJsonObject());
    QJsonObject detail = listEntry(row, asked.userId);
    detail.insert(QStringLiteral("topic_count"),
                  m_context.database.row(QStringLiteral("SELECT COUNT(*) AS n FROM community_topics WHERE author_id = ?"),
                                         {*expertId})
                      .value(QStringLiteral("n"))
                      .toInt());
    detail.insert(QStringLiteral("fans_count"), fansOf(*expertId));
    detail.insert(QStringLiteral("recommend_count"), row.value(QStringLiteral("recommend")).toDouble());
    detail.insert(QStringLiteral("attitude_count"), row.value(QStringLiteral("attitude")).toDouble());
    detail.insert(QStringLiteral("professional_count"), row.value(QStringLiteral("professional")).toDouble());
    QJsonArray reviews;
    for (const QVariantMap& review : m_context.database.rows(
             QStringLiteral("SELECT reviewer, star_ratings, content FROM expert_reviews WHERE expert_id = ? ORDER BY id"),
             {*expertId}))
        reviews.append(QJsonObject{{QStringLiteral("account_name"), review.value(QStringLiteral("reviewer")).toString()},
                                   {QStringLiteral("star_ratings"), review.value(QStringLiteral("star_ratings")).toDouble()},
                                   {QStringLiteral("content"), review.value(QStringLiteral("content")).toString()}});
    detail.insert(QStringLiteral("review_list"), reviews);
    detail.insert(QStringLiteral("img_list"), QJsonArray());
    return ApiReply::success(detail);
}

ApiReply ExpertRoutes::follow(const ApiRequest& request)
{
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return *asked.refusal;
    if (auto refusal = missing(request, {QStringLiteral("request_flag"), QStringLiteral("follow_user_id"),
                                         QStringLiteral("role_type")}))
        return *refusal;
    const QString flag = request.value(QStringLiteral("request_flag"));
    const std::optional<qint64> expertId = expertWholeNumber(request.value(QStringLiteral("follow_user_id")));
    if ((flag != QLatin1String("0") && flag != QLatin1String("1")) || !expertId
        || request.value(QStringLiteral("role_type")) != QLatin1String("0"))
        return ApiReply::malformed();
    // Only experts can be followed here.
    if (m_context.database.row(QStringLiteral("SELECT id FROM community_experts WHERE id = ?"), {*expertId}).isEmpty())
        return ApiReply::forbidden();
    const bool ok = flag == QLatin1String("1")
        ? m_context.database.execute(
              QStringLiteral("INSERT OR IGNORE INTO community_expert_follows (expert_id, user_id) VALUES (?, ?)"),
              {*expertId, asked.userId})
        : m_context.database.execute(
              QStringLiteral("DELETE FROM community_expert_follows WHERE expert_id = ? AND user_id = ?"),
              {*expertId, asked.userId});
    if (!ok)
        return failed();
    return ApiReply::success(
        QJsonObject{{QStringLiteral("relation_status"), flag.toInt()}, {QStringLiteral("fans_count"), fansOf(*expertId)}});
}

ApiReply ExpertRoutes::expertIndex(const ApiRequest& request)
{
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return *asked.refusal;
    if (auto refusal = missing(request, {QStringLiteral("view_id")}))
        return *refusal;
    const std::optional<qint64> expertId = expertWholeNumber(request.value(QStringLiteral("view_id")));
    if (!expertId)
        return ApiReply::malformed();
    const QVariantMap expert =
        m_context.database.row(QStringLiteral("SELECT id, name, avatar FROM community_experts WHERE id = ?"), {*expertId});
    if (expert.isEmpty())
        return ApiReply::forbidden();
    CommunityTopics store(m_context);
    CommunityTopics::Query query;
    query.authorId = *expertId;
    query.visibleTo = asked.userId;
    qint64 page = 1;
    if (request.has(QStringLiteral("last_update_time"))) {
        static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
        query.updatedBefore = request.value(QStringLiteral("last_update_time"));
        if (!stamp.match(query.updatedBefore).hasMatch())
            return ApiReply::malformed();
        page = 0;
    } else {
        const std::optional<qint64> number = expertWholeNumber(request.value(QStringLiteral("page")));
        if (!number || *number < 1)
            return ApiReply::malformed();
        page = *number;
    }
    // A numbered page is the slice of the newest posts that falls on it.
    const PageSlice slice(page, pageSize);
    query.skip = slice.first();
    query.limit = slice.size();
    const DevServerDatabase::ReadTransaction reading(m_context.database);
    const QList<qint64> ids = slice.size() > 0 ? store.topicIds(query) : QList<qint64>();
    QJsonObject data{{QStringLiteral("page"), page}};
    data.insert(QStringLiteral("black_images"), QString());
    data.insert(QStringLiteral("avatar"), m_context.addressOf(expert.value(QStringLiteral("avatar")).toString()));
    data.insert(QStringLiteral("account_name"), expert.value(QStringLiteral("name")).toString());
    data.insert(QStringLiteral("username_im"), chatAccountOf(*expertId));
    data.insert(QStringLiteral("topic_count"),
                m_context.database.row(QStringLiteral("SELECT COUNT(*) AS n FROM community_topics WHERE author_id = ?"), {*expertId})
                    .value(QStringLiteral("n"))
                    .toInt());
    data.insert(QStringLiteral("fans_count"), fansOf(*expertId));
    JsonText answer;
    answer.objectWith(data, QLatin1StringView("topic_list"), store.postListJson(ids, asked.userId));
    return ApiReply::successWithJson(answer.take());
}

ApiReply ExpertRoutes::clubExperts(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {QStringLiteral("club_id")}))
        return *refusal;
    const std::optional<qint64> clubId = expertWholeNumber(request.value(QStringLiteral("club_id")));
    if (!clubId)
        return ApiReply::malformed();
    // A circle's experts go to its members.
    if (m_context.database
            .row(QStringLiteral("SELECT 1 AS m FROM community_club_members WHERE club_id = ? AND user_id = ?"),
                 {*clubId, session.accountId})
            .isEmpty())
        return ApiReply::forbidden();
    QJsonArray list;
    for (const QVariantMap& row : m_context.database.rows(
             QStringLiteral("SELECT e.id AS id, e.name AS name, e.avatar AS avatar FROM community_experts e"
                            " JOIN expert_profiles p ON p.expert_id = e.id WHERE p.club_id = ? ORDER BY e.id"),
             {*clubId}))
        list.append(QJsonObject{{QStringLiteral("user_id"), row.value(QStringLiteral("id")).toLongLong()},
                                {QStringLiteral("account_name"), row.value(QStringLiteral("name")).toString()},
                                {QStringLiteral("avatar"), m_context.addressOf(row.value(QStringLiteral("avatar")).toString())},
                                {QStringLiteral("category_img"), QString()},
                                {QStringLiteral("username_im"),
                                 chatAccountOf(row.value(QStringLiteral("id")).toLongLong())}});
    return ApiReply::success(QJsonObject{{QStringLiteral("expert_list"), list}});
}

QJsonObject ExpertRoutes::applicationJson(qint64 userId, int requestType) const
{
    const QVariantMap row = m_context.database.row(
        QStringLiteral("SELECT status, content, name, tel, club_name FROM community_applications"
                       " WHERE user_id = ? AND request_type = ?"),
        {userId, requestType});
    if (row.isEmpty())
        return QJsonObject();
    QJsonObject application{{QStringLiteral("request_type"), QString::number(requestType)},
                            {QStringLiteral("content"), row.value(QStringLiteral("content")).toString()},
                            {QStringLiteral("name"), row.value(QStringLiteral("name")).toString()},
                            {QStringLiteral("tel"), row.value(QStringLiteral("tel")).toString()},
                            {QStringLiteral("check_status"), row.value(QStringLiteral("status")).toInt()}};
    if (requestType == 1)
        application.insert(QStringLiteral("club_name"), row.value(QStringLiteral("club_name")).toString());
    return application;
}

ApiReply ExpertRoutes::applicationStatus(const ApiRequest& request)
{
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return *asked.refusal;
    if (auto refusal = missing(request, {QStringLiteral("request_type")}))
        return *refusal;
    const QString type = request.value(QStringLiteral("request_type"));
    if (type != QLatin1String("0") && type != QLatin1String("1"))
        return ApiReply::malformed();
    // Applications are the account's own business, not its members'.
    if (asked.userId != asked.accountId)
        return ApiReply::forbidden();
    return ApiReply::success(applicationJson(asked.userId, type.toInt()));
}

ApiReply ExpertRoutes::saveApplication(const ApiRequest& request)
{
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return *asked.refusal;
    if (auto refusal = missing(request, {QStringLiteral("request_type"), QStringLiteral("content"), QStringLiteral("name"),
                                         QStringLiteral("tel")}))
        return *refusal;
    const QString type = request.value(QStringLiteral("request_type"));
    static const QRegularExpression mobile(QStringLiteral("^1[0-9]{10}$"));
    if ((type != QLatin1String("0") && type != QLatin1String("1")) || !mobile.match(request.value(QStringLiteral("tel"))).hasMatch())
        return ApiReply::malformed();
    if (type == QLatin1String("1"))
        if (auto refusal = missing(request, {QStringLiteral("club_name")}))
            return *refusal;
    if (asked.userId != asked.accountId)
        return ApiReply::forbidden();
    // One application of a kind under review at a time; a refused one may be sent again.
    const QJsonObject existing = applicationJson(asked.userId, type.toInt());
    if (!existing.isEmpty() && existing.value(QStringLiteral("check_status")).toInt() != 5)
        return ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("您的申请正在审核中！"));
    if (!m_context.database.execute(
            QStringLiteral("INSERT OR REPLACE INTO community_applications (user_id, request_type, status, content, name,"
                           " tel, club_name) VALUES (?, ?, 1, ?, ?, ?, ?)"),
            {asked.userId, type.toInt(), request.value(QStringLiteral("content")), request.value(QStringLiteral("name")),
             request.value(QStringLiteral("tel")),
             type == QLatin1String("1") ? request.value(QStringLiteral("club_name")) : QString()}))
        return failed();
    return ApiReply::success(applicationJson(asked.userId, type.toInt()));
}
