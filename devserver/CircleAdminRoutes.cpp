#include "CircleAdminRoutes.h"

#include "AccountRecords.h"
#include "CircleRoutes.h"
#include "JsonText.h"
#include "UserCircleForm.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int kLatestTopics = 20;
constexpr int kRaceRows = 50;

bool isWholeId(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok && value > 0;
}

// The values a form sent for a list field ("name[]").
QStringList listField(const ApiRequest& request, const QString& name)
{
    QStringList values;
    for (const auto& field : request.fields)
        if (field.first == name + QStringLiteral("[]") || field.first == name)
            values << field.second;
    return values;
}

// Consecutive days with a measurement, ending today (or yesterday, when today has none yet).
int consecutiveDays(const QList<QDate>& newestFirst, const QDate& today)
{
    int days = 0;
    QDate expected = today;
    for (const QDate& day : newestFirst) {
        if (days == 0 && day == today.addDays(-1) && expected == today)
            expected = day;
        if (day != expected)
            break;
        ++days;
        expected = expected.addDays(-1);
    }
    return days;
}

} // namespace

CircleAdminRoutes::CircleAdminRoutes(DevServerContext& context, CircleRoutes& circles)
    : EndpointGroup(context), m_circles(circles)
{
}

void CircleAdminRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "POST", QStringLiteral("v5/healths/user_club_create.json"), &CircleAdminRoutes::createCircle);
    route(routes, "GET", QStringLiteral("v5/healths/club_home.json"), &CircleAdminRoutes::managerHome);
    route(routes, "GET", QStringLiteral("v5/healths/member_list.json"), &CircleAdminRoutes::memberList);
    route(routes, "POST", QStringLiteral("v5/healths/member_group_create.json"), &CircleAdminRoutes::createMemberGroup);
    route(routes, "GET", QStringLiteral("v5/healths/race.json"), &CircleAdminRoutes::race);
}

CircleAdminRoutes::Caller CircleAdminRoutes::requireCaller(const ApiRequest& request)
{
    Caller caller;
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal) {
        caller.refusal = session.refusal;
        return caller;
    }
    if (auto refusal = missing(request, {QStringLiteral("user_id")})) {
        caller.refusal = refusal;
        return caller;
    }
    if (!isWholeId(request.value(QStringLiteral("user_id")))) {
        caller.refusal = ApiReply::malformed();
        return caller;
    }
    if (request.value(QStringLiteral("user_id")).toLongLong() != session.accountId) {
        caller.refusal = ApiReply::forbidden();
        return caller;
    }
    caller.accountId = session.accountId;
    return caller;
}

CircleAdminRoutes::Caller CircleAdminRoutes::requireManager(const ApiRequest& request)
{
    Caller caller = requireCaller(request);
    if (caller.refusal)
        return caller;
    caller.clubId = managedClub(caller.accountId);
    if (caller.clubId == 0)
        caller.refusal = ApiReply::forbidden();
    return caller;
}

qint64 CircleAdminRoutes::managedClub(DevServerDatabase& database, qint64 accountId)
{
    return database
        .row(QStringLiteral("SELECT club_id FROM admin_circles WHERE manager_id = ? ORDER BY club_id DESC LIMIT 1"),
             {accountId})
        .value(QStringLiteral("club_id"))
        .toLongLong();
}

QList<qint64> CircleAdminRoutes::membersOf(qint64 clubId)
{
    QList<qint64> members;
    for (const QVariantMap& row : m_context.database.rows(
             QStringLiteral("SELECT user_id FROM community_club_members WHERE club_id = ? ORDER BY user_id"), {clubId}))
        members << row.value(QStringLiteral("user_id")).toLongLong();
    return members;
}

QJsonObject CircleAdminRoutes::circleJson(qint64 clubId)
{
    const QVariantMap club = m_context.database.row(
        QStringLiteral("SELECT c.name, c.club_type, c.description, c.avatar, c.member_count, a.purview, a.back_images"
                       " FROM community_clubs c"
                       " LEFT JOIN admin_circles a ON a.club_id = c.id WHERE c.id = ?"),
        {clubId});
    const QString backKey = club.value(QStringLiteral("back_images")).toString();
    return {{QStringLiteral("club_id"), clubId},
            {QStringLiteral("user_id"), clubId},
            {QStringLiteral("role_type"), 2},
            {QStringLiteral("club_name"), club.value(QStringLiteral("name")).toString()},
            {QStringLiteral("account_name"), club.value(QStringLiteral("name")).toString()},
            {QStringLiteral("club_type"), club.value(QStringLiteral("club_type")).toInt()},
            {QStringLiteral("description"), club.value(QStringLiteral("description")).toString()},
            {QStringLiteral("avatar"), m_context.addressOf(club.value(QStringLiteral("avatar")).toString())},
            {QStringLiteral("club_purview"), club.value(QStringLiteral("purview")).toInt()},
            {QStringLiteral("back_images"), backKey.isEmpty() ? QString() : m_context.addressOf(backKey)},
            {QStringLiteral("member_count"), club.value(QStringLiteral("member_count")).toInt()},
            {QStringLiteral("manage_flag"), 1}};
}

QJsonObject CircleAdminRoutes::memberJson(qint64 userId)
{
    const QVariantMap profile = m_context.database.row(
        QStringLiteral("SELECT account_name, avatar, gender FROM profiles WHERE user_id = ?"), {userId});
    return memberJson(userId, profile, m_context.publicBaseUrl);
}

QJsonObject CircleAdminRoutes::memberJson(qint64 userId, const QVariantMap& profile, const QString& base)
{
    return {{QStringLiteral("user_id"), userId},
            {QStringLiteral("account_name"), profile.value(QStringLiteral("account_name")).toString()},
            {QStringLiteral("avatar"), DevServerContext::addressOf(base, profile.value(QStringLiteral("avatar")).toString())},
            {QStringLiteral("gender"), profile.value(QStringLiteral("gender")).toString().toInt()},
            {QStringLiteral("username_im"), AccountRecords::chatAccountOfUser(userId)}};
}

// ---- Creating a circle ----

qint64 CircleAdminRoutes::addCircle(qint64 managerId, const QString& name, const QString& description, int purview,
                                    const QString& backKey, const QString& avatarKey)
{
    qint64 clubId = 0;
    DevServerDatabase& db = m_context.database;
    const bool created = db.transaction([&] {
        if (!db.execute(QStringLiteral("INSERT INTO community_clubs (name, club_type, description, avatar, is_column)"
                                       " VALUES (?, 0, ?, ?, 0)"),
                        {name, description, avatarKey}))
            return false;
        clubId = db.lastInsertId();
        return db.execute(QStringLiteral("INSERT INTO admin_circles VALUES (?, ?, ?, ?, ?, ?)"),
                          {clubId, managerId, purview, backKey, avatarKey.isEmpty() ? 0 : 1,
                           QDateTime::currentDateTimeUtc().toString(Qt::ISODate)})
            && db.execute(QStringLiteral("INSERT INTO community_club_members (club_id, user_id) VALUES (?, ?)"),
                          {clubId, managerId})
            // Its code and background, as every circle page reads them.
            && m_circles.saveUserCircleProfile(clubId, purview, backKey);
    });
    return created ? clubId : 0;
}

ApiReply CircleAdminRoutes::createCircle(const ApiRequest& request)
{
    const Caller caller = requireCaller(request);
    if (caller.refusal)
        return *caller.refusal;
    if (auto refusal = missing(request, {QStringLiteral("club_name"), QStringLiteral("description"),
                                         QStringLiteral("club_purview")}))
        return *refusal;
    const UserCircleForm form(request);
    if (auto refusal = form.problem(m_context, false))
        return *refusal;
    const QString avatarKey = UserCircleForm::storeHeadImage(request, m_context);
    if (avatarKey.isNull())
        return failed();
    const qint64 clubId = addCircle(caller.accountId, form.name, form.declaration, form.purview.toInt(), form.backKey, avatarKey);
    if (clubId == 0)
        return failed();
    return ApiReply::success(m_circles.circleJson(clubId, caller.accountId));
}

// ---- The manager's home and groups ----

ApiReply CircleAdminRoutes::managerHome(const ApiRequest& request)
{
    const Caller caller = requireManager(request);
    if (caller.refusal)
        return *caller.refusal;
    const qint64 clubId = caller.clubId;
    QJsonObject home = circleJson(clubId);
    QJsonArray topics;
    for (const QVariantMap& row : m_context.database.rows(
             QStringLiteral("SELECT id, author_id, content, created_at FROM community_topics WHERE club_id = ?"
                            " ORDER BY created_at DESC, id DESC LIMIT ?"),
             {clubId, kLatestTopics})) {
        const QString stamp = row.value(QStringLiteral("created_at")).toString();
        topics.append(QJsonObject{{QStringLiteral("topic_id"), row.value(QStringLiteral("id")).toLongLong()},
                                  {QStringLiteral("club_id"), clubId},
                                  {QStringLiteral("content"), row.value(QStringLiteral("content")).toString()},
                                  {QStringLiteral("created_at"), stamp},
                                  {QStringLiteral("updated_at"), stamp},
                                  {QStringLiteral("user_info"), memberJson(row.value(QStringLiteral("author_id")).toLongLong())}});
    }
    home.insert(QStringLiteral("topic_list"), topics);
    return ApiReply::success(home);
}

ApiReply CircleAdminRoutes::memberList(const ApiRequest& request)
{
    const Caller caller = requireCaller(request);
    if (caller.refusal)
        return *caller.refusal;
    // His circle, every member and every group's in one read each, off the thread that answers
    // the rest, however many the circle holds: that thread only checks the session.
    const qint64 manager = caller.accountId;
    const QString base = m_context.publicBaseUrl;
    return ApiReply::readLater([manager, base](DevServerDatabase& database) {
        const qint64 clubId = managedClub(database, manager);
        if (clubId == 0)
            return ApiReply::forbidden();
        const QByteArray files = DevServerContext::filesAt(base);
        JsonText json;
        json.beginObject();
        json.key("group_names");
        json.beginArray();
        const auto header = [&json](QByteArrayView name) {
            json.beginArray();
            json.beginObject();
            json.utf8Field("member_category_name", name);
            json.endObject();
        };
        // A member from the row's user, name, head picture and gender columns, from `first` on.
        const auto entry = [&json, &files](const SqliteResultSet& row, int first) {
            const qint64 userId = row.longLongForColumnIndex(first);
            json.beginObject();
            json.utf8Field("account_name", row.utf8ForColumnIndex(first + 1));
            json.utf8Field("avatar", DevServerContext::addressOf(files, row.utf8ForColumnIndex(first + 2)));
            json.field("gender", row.utf8ForColumnIndex(first + 3).toInt());
            json.field("user_id", userId);
            json.utf8Field("username_im", AccountRecords::chatAccountOfUser(userId).toUtf8());
            json.endObject();
        };
        header("全部会员");
        SqliteResultSet everyone = database.query(
            QStringLiteral("SELECT m.user_id, p.account_name, p.avatar, p.gender FROM community_club_members m"
                           " LEFT JOIN profiles p ON p.user_id = m.user_id WHERE m.club_id = ? AND m.user_id <> ?"
                           " ORDER BY m.user_id"),
            {clubId, manager});
        while (everyone.next())
            entry(everyone, 0);
        if (everyone.failed())
            throw std::runtime_error("the circle's members could not be read");
        json.endArray();
        SqliteResultSet grouped = database.query(
            QStringLiteral("SELECT g.id, g.name, u.user_id, p.account_name, p.avatar, p.gender FROM admin_member_groups g"
                           " LEFT JOIN admin_member_group_users u ON u.group_id = g.id"
                           " LEFT JOIN profiles p ON p.user_id = u.user_id WHERE g.club_id = ? ORDER BY g.id, u.user_id"),
            {clubId});
        qint64 groupId = -1;
        while (grouped.next()) {
            if (grouped.longLongForColumnIndex(0) != groupId) {
                if (groupId >= 0)
                    json.endArray();
                groupId = grouped.longLongForColumnIndex(0);
                header(grouped.utf8ForColumnIndex(1));
            }
            // An empty group comes once, with no user (0: ids start at 1).
            if (grouped.longLongForColumnIndex(2) != 0)
                entry(grouped, 2);
        }
        if (grouped.failed())
            throw std::runtime_error("the circle's groups could not be read");
        if (groupId >= 0)
            json.endArray();
        json.endArray();
        json.endObject();
        return ApiReply::successWithJson(json.take());
    });
}

ApiReply CircleAdminRoutes::createMemberGroup(const ApiRequest& request)
{
    const Caller caller = requireManager(request);
    if (caller.refusal)
        return *caller.refusal;
    if (auto refusal = missing(request, {QStringLiteral("groip_name")}))
        return *refusal;
    const qint64 clubId = caller.clubId;
    const QList<qint64> memberList = membersOf(clubId);
    const QSet<qint64> members(memberList.cbegin(), memberList.cend());
    QSet<qint64> chosen;
    for (const QString& id : listField(request, QStringLiteral("request_user_id"))) {
        if (!isWholeId(id))
            return ApiReply::malformed();
        // Only the circle's own members go into its groups.
        if (!members.contains(id.toLongLong()))
            return ApiReply::forbidden();
        chosen.insert(id.toLongLong());
    }
    DevServerDatabase& db = m_context.database;
    const bool created = db.transaction([&] {
        if (!db.execute(QStringLiteral("INSERT INTO admin_member_groups (club_id, name) VALUES (?, ?)"),
                        {clubId, request.value(QStringLiteral("groip_name"))}))
            return false;
        const qint64 groupId = db.lastInsertId();
        for (qint64 userId : chosen)
            if (!db.execute(QStringLiteral("INSERT INTO admin_member_group_users VALUES (?, ?)"), {groupId, userId}))
                return false;
        return true;
    });
    if (!created)
        return failed();
    return ApiReply::success(QJsonObject{{QStringLiteral("groip_name"), request.value(QStringLiteral("groip_name"))}});
}

// ---- The compare game ----

QList<QPair<qint64, double>> CircleAdminRoutes::raceValues(qint64 clubId, const QString& flag, const QString& gender)
{
    QList<QPair<qint64, double>> values;
    const QDate today = QDate::currentDate();
    for (qint64 member : membersOf(clubId)) {
        if (flag == QLatin1String("score")) {
            const QVariantMap profile =
                m_context.database.row(QStringLiteral("SELECT gender FROM profiles WHERE user_id = ?"), {member});
            const bool male = profile.value(QStringLiteral("gender")).toString().toInt() == 1;
            if (male != (gender == QLatin1String("1")))
                continue;
            const QVariantMap newest = m_context.database.row(
                QStringLiteral("SELECT CAST(json_extract(entry, '$.score') AS REAL) AS score FROM measurements"
                               " WHERE user_id = ? ORDER BY local_updated_at DESC LIMIT 1"),
                {member});
            values << qMakePair(member, newest.value(QStringLiteral("score")).toDouble());
        } else if (flag == QLatin1String("measurement")) {
            QList<QDate> days;
            for (const QVariantMap& row : m_context.database.rows(
                     QStringLiteral("SELECT DISTINCT substr(local_updated_at, 1, 10) AS day FROM measurements"
                                    " WHERE user_id = ? ORDER BY day DESC"),
                     {member}))
                days << QDate::fromString(row.value(QStringLiteral("day")).toString(), Qt::ISODate);
            values << qMakePair(member, double(consecutiveDays(days, today)));
        } else {
            // Nobody can kick anybody here: every member has been kicked no time.
            values << qMakePair(member, 0.0);
        }
    }
    // A member with nothing to rank (no score, no measuring days, never kicked) has no place.
    values.erase(std::remove_if(values.begin(), values.end(), [](const auto& entry) { return !(entry.second > 0); }),
                 values.end());
    std::stable_sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return values;
}

ApiReply CircleAdminRoutes::race(const ApiRequest& request)
{
    const Caller caller = requireCaller(request);
    if (caller.refusal)
        return *caller.refusal;
    if (auto refusal = missing(request, {QStringLiteral("club_id"), QStringLiteral("request_flag")}))
        return *refusal;
    const QString flag = request.value(QStringLiteral("request_flag"));
    const QString gender = request.text(QStringLiteral("gender"));
    if (!isWholeId(request.value(QStringLiteral("club_id")))
        || !QStringList{QStringLiteral("score"), QStringLiteral("measurement"), QStringLiteral("kicked")}.contains(flag)
        || (flag == QLatin1String("score") && gender != QLatin1String("0") && gender != QLatin1String("1")))
        return ApiReply::malformed();
    const qint64 clubId = request.value(QStringLiteral("club_id")).toLongLong();
    if (m_context.database
            .row(QStringLiteral("SELECT 1 AS hit FROM community_club_members WHERE club_id = ? AND user_id = ?"),
                 {clubId, caller.accountId})
            .isEmpty())
        return ApiReply::forbidden();

    QJsonArray topList;
    QJsonObject my{{QStringLiteral("ranking"), 0}, {QStringLiteral("value"), 0}};
    const QList<QPair<qint64, double>> values = raceValues(clubId, flag, gender);
    for (int i = 0; i < values.size(); ++i) {
        const bool own = values.at(i).first == caller.accountId;
        const QJsonValue value = flag == QLatin1String("score") ? QJsonValue(values.at(i).second)
                                                                 : QJsonValue(qint64(values.at(i).second));
        if (own)
            my = {{QStringLiteral("ranking"), i + 1}, {QStringLiteral("value"), value}};
        if (i >= kRaceRows)
            continue;
        QJsonObject row = memberJson(values.at(i).first);
        row.insert(QStringLiteral("ranking"), i + 1);
        row.insert(QStringLiteral("value"), value);
        row.insert(QStringLiteral("i_flag"), own ? 1 : 0);
        topList.append(row);
    }
    return ApiReply::success(QJsonObject{{QStringLiteral("top_list"), topList}, {QStringLiteral("my"), my}});
}
