#include "CircleRoutes.h"

#include "AccountRecords.h"
#include "CircleRankings.h"
#include "CommunityEntries.h"
#include "JsonText.h"
#include "PageSlice.h"
#include "ValueForms.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace {

constexpr int kCircleNotJoined = 1;
constexpr int kCirclePending = 2;
constexpr int kCircleMember = 4;

// The permissions an institution asks a joiner to open.
const struct {
    const char* flag;
    const char* name;
} kJoinerPurviews[] = {{"my_info", "个人资料"}, {"my_measuring", "测量数据"}, {"my_topic", "我的话题"}};

bool isCircleNumber(const QString& text, qint64* value)
{
    bool ok = false;
    *value = text.toLongLong(&ok);
    return ok;
}

} // namespace

CircleRoutes::CircleRoutes(DevServerContext& context)
    : EndpointGroup(context), m_topics(context), m_modes(context.database)
{
}

void CircleRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "GET", QStringLiteral("v5/healths/club_list.json"), &CircleRoutes::clubList);
    route(routes, "GET", QStringLiteral("v5/healths/club_detail.json"), &CircleRoutes::clubDetail);
    route(routes, "GET", QStringLiteral("v5/healths/club_join_premise.json"), &CircleRoutes::joinPremise);
    route(routes, "POST", QStringLiteral("v5/healths/club_join_exit_save.json"), &CircleRoutes::joinOrExit);
}

int CircleRoutes::standing(qint64 clubId, qint64 userId) const
{
    if (!m_context.database
             .row(QStringLiteral("SELECT 1 AS hit FROM community_club_members WHERE club_id = ? AND user_id = ?"),
                  {clubId, userId})
             .isEmpty())
        return kCircleMember;
    if (!m_context.database
             .row(QStringLiteral("SELECT 1 AS hit FROM relation_requests WHERE club_id = ? AND from_id = ? AND status = 0"),
                  {clubId, userId})
             .isEmpty())
        return kCirclePending;
    return kCircleNotJoined;
}

int CircleRoutes::purview(qint64 clubId) const
{
    return m_modes.modeOf(clubId);
}

QJsonObject CircleRoutes::circleJson(qint64 clubId, qint64 userId) const
{
    JsonText json;
    if (!writeCircles(json, {clubId}, userId))
        return {};
    return QJsonDocument::fromJson(json.take()).array().at(0).toObject();
}

bool CircleRoutes::writeCircles(JsonText& json, const QList<qint64>& clubIds, qint64 userId) const
{
    // One read for the whole list, in its order: each circle with its profile, its maker (a
    // user's circle only) and his profile, and the user's standing in it; the columns in the
    // order of Column. The ids go as one JSON array, so that the statement stays prepared for
    // any number of them, and its walk is the outer loop.
    enum Column { Id, Name, Type, Description, Avatar, Members, Posts, Code, BackImages, Contact, Tel, Address, Mode,
                  Maker, MakerName, MakerAvatar, Joined, Pending };
    static const QString sql =
        QStringLiteral("SELECT c.id, c.name, c.club_type, c.description, c.avatar, c.member_count, c.post_count, p.club_code,"
                       " p.back_images, p.contact, p.tel, p.address, %1, a.manager_id, mp.account_name, mp.avatar,"
                       " EXISTS (SELECT 1 FROM community_club_members m WHERE m.club_id = c.id AND m.user_id = ?1),"
                       " EXISTS (SELECT 1 FROM relation_requests r WHERE r.club_id = c.id AND r.from_id = ?1 AND r.status = 0)"
                       " FROM json_each(?2) j CROSS JOIN community_clubs c ON c.id = j.value"
                       " LEFT JOIN circle_profiles p ON p.club_id = c.id"
                       " LEFT JOIN admin_circles a ON a.club_id = c.id AND c.club_type = 0"
                       " LEFT JOIN profiles mp ON mp.user_id = a.manager_id")
            .arg(CircleModes::modeExpression(QStringLiteral("c.id")));
    QByteArray ids = "[";
    for (const qint64 id : clubIds)
        ids.append(ids.size() > 1 ? "," : "").append(QByteArray::number(id));
    ids.append(']');
    const QByteArray files = DevServerContext::filesAt(m_context.publicBaseUrl);
    const auto address = [&files](QByteArrayView stored) { return DevServerContext::addressOf(files, stored); };
    SqliteResultSet rows = m_context.database.query(sql, {userId, QString::fromLatin1(ids)});
    json.beginArray();
    while (rows.next()) {
        const auto text = [&rows](Column column) { return rows.utf8ForColumnIndex(column); };
        const auto number = [&rows](Column column) { return rows.longLongForColumnIndex(column); };
        const qint64 clubId = number(Id);
        const qint64 maker = number(Maker);
        const int standing = number(Joined) ? kCircleMember : number(Pending) ? kCirclePending : kCircleNotJoined;
        // The keys in ascending order, as QJsonObject wrote them.
        json.beginObject();
        json.utf8Field("account_name", text(Name));
        json.utf8Field("address", text(Address));
        json.utf8Field("avatar", address(text(Avatar)));
        json.utf8Field("back_images", address(text(BackImages)));
        json.utf8Field("category_ico", QByteArrayView());
        json.utf8Field("club_code", text(Code));
        json.field("club_id", clubId);
        json.utf8Field("club_name", text(Name));
        json.field("club_purview", number(Mode));
        json.field("club_status", standing);
        json.field("club_type", number(Type));
        json.utf8Field("contact", text(Contact));
        json.utf8Field("description", text(Description));
        json.field("manage_flag", maker != 0 && maker == userId ? 1 : 0);
        json.field("member_count", number(Members));
        json.field("role_type", 2);
        json.utf8Field("tel", text(Tel));
        json.field("topic_count", number(Posts));
        json.field("user_id", clubId);
        if (maker != 0) {
            json.key("user_info");
            json.beginObject();
            json.utf8Field("account_name", text(MakerName));
            json.utf8Field("avatar", address(text(MakerAvatar)));
            json.field("role_type", 0);
            json.field("user_id", maker);
            json.endObject();
            // The circle is written to at its maker's chat account.
            json.utf8Field("username_im", AccountRecords::chatAccountOfUser(maker).toUtf8());
        }
        json.endObject();
    }
    json.endArray();
    return !rows.failed();
}

qint64 CircleRoutes::makerOf(qint64 clubId) const
{
    return CommunityEntries(m_context).makerOf(clubId);
}

bool CircleRoutes::saveUserCircleProfile(qint64 clubId, int purview, const QString& backImageKey)
{
    return m_context.database.execute(
               QStringLiteral("INSERT OR REPLACE INTO circle_profiles (club_id, club_code, purview, back_images)"
                              " VALUES (?, ?, ?, ?)"),
               {clubId, QStringLiteral("C") + QString::number(clubId), purview, backImageKey});
}

CircleRoutes::CircleRequest CircleRoutes::circleRequest(const ApiRequest& request, bool accountMayStandForCircle)
{
    CircleRequest parsed;
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal) {
        parsed.refusal = asked.refusal;
        return parsed;
    }
    if (auto refusal = missing(request, {QStringLiteral("club_id")})) {
        parsed.refusal = refusal;
        return parsed;
    }
    if (!isCircleNumber(request.value(QStringLiteral("club_id")), &parsed.clubId)) {
        parsed.refusal = ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
        return parsed;
    }
    const auto isCircle = [this](qint64 clubId) {
        return !m_context.database.row(QStringLiteral("SELECT id FROM community_clubs WHERE id = ?"), {clubId}).isEmpty();
    };
    // A circle manager's account (role 2) stands for the circle he manages: his row in a friend
    // list opens it with his account's id. A circle's own id comes first.
    if (accountMayStandForCircle && !isCircle(parsed.clubId) && request.value(QStringLiteral("role_type")) == QLatin1String("2"))
        parsed.clubId = m_context.database
                            .row(QStringLiteral("SELECT a.club_id FROM admin_circles a JOIN users u ON u.id = a.manager_id"
                                                " WHERE u.id = ? AND u.role_type = 2 ORDER BY a.club_id DESC LIMIT 1"),
                                 {parsed.clubId})
                            .value(QStringLiteral("club_id"))
                            .toLongLong();
    if (!isCircle(parsed.clubId)) {
        parsed.refusal = ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("该圈子不存在！"));
        return parsed;
    }
    parsed.userId = asked.userId;
    return parsed;
}

ApiReply CircleRoutes::clubList(const ApiRequest& request)
{
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return *asked.refusal;
    if (auto refusal = missing(request, {QStringLiteral("request_flag"), QStringLiteral("page")}))
        return *refusal;
    qint64 page = 0;
    if (!isCircleNumber(request.value(QStringLiteral("page")), &page) || page < 1)
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    const QString flag = request.value(QStringLiteral("request_flag"));
    const PageSlice slice(page, pageSize);
    CircleRankings rankings(m_context.database);
    // The page and its circles' details are read from one state of the file. On the first read of
    // a day the week moves on first, which writes.
    std::optional<DevServerDatabase::ReadTransaction> reading(std::in_place, m_context.database);
    if (flag == QLatin1String("week")) {
        const QDate today = QDate::currentDate();
        const std::optional<bool> kept = rankings.weekIsKeptFor(today);
        if (kept && !*kept) {
            reading.reset();
            if (!rankings.keepWeekFor(today))
                return failed();
            reading.emplace(m_context.database);
        } else if (!kept) {
            return failed();
        }
    }
    std::optional<QList<qint64>> ids;
    if (flag == QLatin1String("week")) {
        ids = rankings.byWeekPosts(slice.first(), slice.size());
    } else if (flag == QLatin1String("top")) {
        ids = rankings.byMembers(slice.first(), slice.size());
    } else if (flag == QLatin1String("search")) {
        if (auto refusal = missing(request, {QStringLiteral("key")}))
            return *refusal;
        ids = rankings.byMembersNamed(request.value(QStringLiteral("key")), slice.first(), slice.size());
    } else {
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    }
    JsonText json;
    json.beginObject();
    json.key("club_list");
    if (!ids || !writeCircles(json, *ids, asked.userId))
        return failed();
    json.field("page", page);
    json.endObject();
    return ApiReply::successWithJson(json.take());
}

ApiReply CircleRoutes::clubDetail(const ApiRequest& request)
{
    const CircleRequest asked = circleRequest(request, true);
    if (asked.refusal)
        return *asked.refusal;
    // A circle that is not public shows itself to its members only.
    if (!m_modes.maySee(asked.clubId, asked.userId))
        return ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("无法查看该圈子的详情！"));
    return ApiReply::success(circleJson(asked.clubId, asked.userId));
}

ApiReply CircleRoutes::joinPremise(const ApiRequest& request)
{
    const CircleRequest asked = circleRequest(request);
    if (asked.refusal)
        return *asked.refusal;
    const int mode = purview(asked.clubId);
    if (mode == CircleModes::NoJoining || mode == CircleModes::NotPublic)
        return ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("该圈子不提供加入功能！"));
    QJsonObject premisePurview;
    QJsonArray userPurview;
    for (const auto& entry : kJoinerPurviews) {
        premisePurview.insert(QLatin1String(entry.flag), QStringLiteral("1"));
        userPurview.append(QJsonObject{{QStringLiteral("flag"), QLatin1String(entry.flag)},
                                       {QStringLiteral("name"), QString::fromUtf8(entry.name)},
                                       {QStringLiteral("value"), QStringLiteral("1")},
                                       {QStringLiteral("select_flag"), QStringLiteral("1")}});
    }
    QJsonObject premise = circleJson(asked.clubId, asked.userId);
    premise.insert(QStringLiteral("premise_content"),
                   m_context.database
                       .row(QStringLiteral("SELECT premise_content FROM circle_profiles WHERE club_id = ?"), {asked.clubId})
                       .value(QStringLiteral("premise_content"))
                       .toString());
    premise.insert(QStringLiteral("premise_purview"), premisePurview);
    premise.insert(QStringLiteral("user_purview"), userPurview);
    return ApiReply::success(premise);
}

ApiReply CircleRoutes::joinOrExit(const ApiRequest& request)
{
    const CircleRequest asked = circleRequest(request);
    if (asked.refusal)
        return *asked.refusal;
    if (auto refusal = missing(request, {QStringLiteral("request_flag")}))
        return *refusal;
    const QString flag = request.value(QStringLiteral("request_flag"));
    const QVariantList ids{asked.clubId, asked.userId};
    if (flag == QLatin1String("0")) {
        if (standing(asked.clubId, asked.userId) != kCircleMember)
            return ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("你还不是该圈子的成员！"));
        // Without its maker nobody could manage the circle, answer its requests or delete it: he
        // leaves it only by deleting it.
        if (makerOf(asked.clubId) == asked.userId)
            return ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("圈主不能退出自己的圈子，可在圈子设置中删除圈子！"));
        const bool removed = m_context.database.transaction([&] {
            return m_context.database.execute(
                       QStringLiteral("DELETE FROM community_club_members WHERE club_id = ? AND user_id = ?"), ids)
                   && m_context.database.execute(
                       QStringLiteral("DELETE FROM circle_member_purviews WHERE club_id = ? AND user_id = ?"), ids)
                   && m_context.database.execute(
                       QStringLiteral("DELETE FROM admin_member_group_users WHERE user_id = ?2"
                                      " AND group_id IN (SELECT id FROM admin_member_groups WHERE club_id = ?1)"),
                       ids);
        });
        return removed ? ApiReply::success() : failed();
    }
    if (flag != QLatin1String("1"))
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    const int mode = purview(asked.clubId);
    if (mode == CircleModes::NoJoining || mode == CircleModes::NotPublic)
        return ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("该圈子不提供加入功能！"));
    if (standing(asked.clubId, asked.userId) != kCircleNotJoined)
        return ApiReply::success();
    QJsonObject opened;
    const bool saved = m_context.database.transaction([&] {
        for (const auto& entry : kJoinerPurviews) {
            const QString value = request.value(QLatin1String(entry.flag));
            if (value.isEmpty())
                continue;
            const QString kept = value == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
            opened.insert(QLatin1String(entry.flag), kept);
            if (!m_context.database.execute(
                    QStringLiteral("INSERT OR REPLACE INTO circle_member_purviews VALUES (?, ?, ?, ?)"),
                    {asked.clubId, asked.userId, QLatin1String(entry.flag), kept}))
                return false;
        }
        if (mode == CircleModes::Open)
            return m_context.database.execute(QStringLiteral("INSERT OR IGNORE INTO community_club_members VALUES (?, ?)"), ids);
        // The application waits in the maker's system messages (a seeded circle has none to answer it).
        return m_context.database.execute(
            QStringLiteral("INSERT INTO relation_requests (from_id, to_id, group_flag, flags, created_at, club_id)"
                           " VALUES (?, ?, 0, ?, ?, ?)"),
            {asked.userId, makerOf(asked.clubId), QString::fromUtf8(QJsonDocument(opened).toJson(QJsonDocument::Compact)),
             QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), asked.clubId});
    });
    return saved ? ApiReply::success() : failed();
}

ApiReply CircleRoutes::circleIndex(const ApiRequest& request)
{
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return *asked.refusal;
    if (auto refusal = missing(request, {QStringLiteral("view_id"), QStringLiteral("request_flag")}))
        return *refusal;
    const ApiReply malformed = ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    qint64 clubId = 0;
    if (request.value(QStringLiteral("request_flag")) != QLatin1String("club")
        || !isCircleNumber(request.value(QStringLiteral("view_id")), &clubId))
        return malformed;
    CommunityTopics::Query query;
    query.clubId = clubId;
    query.limit = topicsPerPage;
    const QString before = request.value(QStringLiteral("last_update_time"));
    if (!before.isEmpty()) {
        if (!ValueForms::isMoment(before))
            return malformed;
        query.updatedBefore = before;
    }
    QJsonObject page = circleJson(clubId, asked.userId);
    if (page.isEmpty())
        return ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("该圈子不存在！"));
    if (!m_modes.maySee(clubId, asked.userId))
        return ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("无法查看该圈子的话题！"));
    const DevServerDatabase::ReadTransaction reading(m_context.database);
    page.insert(QStringLiteral("page"), before.isEmpty() ? 1 : 2);
    JsonText data;
    data.objectWith(page, QLatin1StringView("topic_list"), m_topics.postListJson(m_topics.topicIds(query), asked.userId));
    return ApiReply::successWithJson(data.take());
}
