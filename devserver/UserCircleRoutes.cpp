#include "UserCircleRoutes.h"

#include "AccountRecords.h"
#include "CircleRoutes.h"
#include "CommunityTopics.h"
#include "JsonText.h"
#include "UserCircleForm.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QSet>

#include <stdexcept>

namespace {

// A person as the member lists show one: the account's name, or its login where it has none.
constexpr const char* kPersonColumns =
    "SELECT u.id AS user_id, u.login, p.account_name, p.avatar, p.gender FROM users u"
    " LEFT JOIN profiles p ON p.user_id = u.id";

enum PersonColumn { PersonId, Login, AccountName, Avatar, Gender };

// A member as the member list shows him, from a row of kPersonColumns (none: a maker whose
// account is gone): the account's name, or its login where it has none. The keys in ascending
// order, as QJsonObject wrote them.
void writeMember(JsonText& json, const SqliteResultSet* row, qint64 userId, int manages, const QByteArray& files)
{
    QByteArrayView name = row ? row->utf8ForColumnIndex(AccountName) : QByteArrayView();
    if (name.isEmpty() && row)
        name = row->utf8ForColumnIndex(Login);
    json.beginObject();
    json.utf8Field("account_name", name);
    json.utf8Field("avatar", DevServerContext::addressOf(files, row ? row->utf8ForColumnIndex(Avatar) : QByteArrayView()));
    json.field("gender", row ? row->utf8ForColumnIndex(Gender).toInt() : 0);
    json.field("manage_flag", manages);
    json.field("role_type", 0);
    json.field("user_id", userId);
    json.endObject();
}

// The permissions a member can open to a circle.
const QStringList kCirclePurviewFlags{"my_info", "my_measuring", "my_topic", "my_notice", "my_attention"};

ApiReply noSuchCircle()
{
    return ApiReply::refusal(ApiReply::NotFound, QStringLiteral("该圈子不存在！"));
}

bool wholeId(const QString& text, qint64* value)
{
    bool ok = false;
    *value = text.toLongLong(&ok);
    return ok && *value > 0;
}

} // namespace

UserCircleRoutes::UserCircleRoutes(DevServerContext& context, CircleRoutes& circles)
    : EndpointGroup(context), m_circles(circles)
{
}

void UserCircleRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "POST", QStringLiteral("v5/healths/user_club_edit.json"), &UserCircleRoutes::editCircle);
    route(routes, "GET", QStringLiteral("v5/healths/user_club_member.json"), &UserCircleRoutes::members);
    route(routes, "POST", QStringLiteral("v5/healths/user_club_member_del.json"), &UserCircleRoutes::removeMember);
    route(routes, "POST", QStringLiteral("v5/healths/user_club_del.json"), &UserCircleRoutes::deleteCircle);
    route(routes, "GET", QStringLiteral("v5/healths/user_invite_list.json"), &UserCircleRoutes::invitable);
    route(routes, "POST", QStringLiteral("v5/healths/user_invite_save.json"), &UserCircleRoutes::invite);
    route(routes, "POST", QStringLiteral("v5/healths/user_check.json"), &UserCircleRoutes::answerInvitation);
}

QString UserCircleRoutes::invitationUuid(qint64 invitationId)
{
    return QString::fromLatin1(
        QCryptographicHash::hash("circle-invitation-" + QByteArray::number(invitationId), QCryptographicHash::Sha1)
            .toHex()
            .left(32));
}

UserCircleRoutes::Asked UserCircleRoutes::askedCircle(const ApiRequest& request, bool withUser, bool lookUp)
{
    Asked asked;
    if (withUser) {
        const AccountUser user = requireAccountUser(request);
        asked.accountId = user.accountId;
        asked.userId = user.userId;
        asked.refusal = user.refusal;
    } else {
        const Sessions::Check session = m_context.sessions.require(request);
        asked.accountId = asked.userId = session.accountId;
        asked.refusal = session.refusal;
    }
    if (asked.refusal)
        return asked;
    if (auto refusal = missing(request, {QStringLiteral("club_id")})) {
        asked.refusal = refusal;
        return asked;
    }
    if (!wholeId(request.value(QStringLiteral("club_id")), &asked.clubId)) {
        asked.refusal = ApiReply::malformed();
        return asked;
    }
    if (!lookUp)
        return asked;
    const std::optional<qint64> maker = makerOf(m_context.database, asked.clubId);
    if (!maker)
        asked.refusal = noSuchCircle();
    asked.makerId = maker.value_or(0);
    return asked;
}

std::optional<qint64> UserCircleRoutes::makerOf(DevServerDatabase& database, qint64 clubId)
{
    // Seeded circles have no maker; their members open the same pages as those of circles users made.
    const QVariantMap circle = database.row(
        QStringLiteral("SELECT c.id, a.manager_id FROM community_clubs c LEFT JOIN admin_circles a ON a.club_id = c.id"
                       " WHERE c.id = ? AND c.is_column = 0"),
        {clubId});
    if (circle.isEmpty())
        return std::nullopt;
    return circle.value(QStringLiteral("manager_id")).toLongLong();
}

bool UserCircleRoutes::isMember(DevServerDatabase& database, qint64 clubId, qint64 userId)
{
    return !database
                .row(QStringLiteral("SELECT 1 AS hit FROM community_club_members WHERE club_id = ? AND user_id = ?"),
                     {clubId, userId})
                .isEmpty();
}

QJsonObject UserCircleRoutes::personJson(qint64 userId)
{
    return personJson(m_context.database.row(QString::fromLatin1(kPersonColumns) + QStringLiteral(" WHERE u.id = ?"), {userId}),
                      m_context.publicBaseUrl);
}

QJsonObject UserCircleRoutes::personJson(const QVariantMap& row, const QString& base)
{
    QString name = row.value(QStringLiteral("account_name")).toString();
    if (name.isEmpty())
        name = row.value(QStringLiteral("login")).toString();
    return {{QStringLiteral("user_id"), row.value(QStringLiteral("user_id")).toLongLong()},
            {QStringLiteral("account_name"), name},
            {QStringLiteral("avatar"), DevServerContext::addressOf(base, row.value(QStringLiteral("avatar")).toString())},
            {QStringLiteral("gender"), row.value(QStringLiteral("gender")).toString().toInt()},
            {QStringLiteral("role_type"), 0}};
}

ApiReply UserCircleRoutes::editCircle(const ApiRequest& request)
{
    const Asked asked = askedCircle(request, false);
    if (asked.refusal)
        return *asked.refusal;
    if (asked.makerId != asked.accountId)
        return ApiReply::forbidden();
    if (auto refusal = missing(request, {QStringLiteral("club_name"), QStringLiteral("description"),
                                         QStringLiteral("club_purview")}))
        return *refusal;
    const UserCircleForm form(request);
    if (auto refusal = form.problem(m_context, true))
        return *refusal;
    const QString avatarKey = UserCircleForm::storeHeadImage(request, m_context);
    if (avatarKey.isNull())
        return failed();
    const QString& name = form.name;
    const QString& declaration = form.declaration;
    const QString& purview = form.purview;
    const QString& backKey = form.backKey;
    const bool removeBack = form.removesBack();
    const bool removeAvatar = request.text(QStringLiteral("avatar")) == QLatin1String("del");
    DevServerDatabase& db = m_context.database;
    const QVariantList club{asked.clubId};
    // The pictures a change replaced go once nothing else shows them.
    QStringList replaced;
    const QString backBefore = QStringLiteral("SELECT back_images AS key FROM admin_circles WHERE club_id = ?");
    const QString avatarBefore = QStringLiteral("SELECT avatar AS key FROM community_clubs WHERE id = ?");
    const QString oldBack = db.row(backBefore, club).value(QStringLiteral("key")).toString();
    const QString oldAvatar = db.row(avatarBefore, club).value(QStringLiteral("key")).toString();
    const bool saved = db.transaction([&] {
        if (!db.execute(QStringLiteral("UPDATE community_clubs SET name = ?, description = ? WHERE id = ?"),
                        {name, declaration, asked.clubId})
            || !db.execute(QStringLiteral("UPDATE admin_circles SET purview = ? WHERE club_id = ?"),
                           {purview.toInt(), asked.clubId})
            || !db.execute(QStringLiteral("UPDATE circle_profiles SET purview = ? WHERE club_id = ?"),
                           {purview.toInt(), asked.clubId}))
            return false;
        if ((removeBack || !backKey.isEmpty())
            && !(db.execute(QStringLiteral("UPDATE admin_circles SET back_images = ? WHERE club_id = ?"),
                            {removeBack ? QString() : backKey, asked.clubId})
                 && db.execute(QStringLiteral("UPDATE circle_profiles SET back_images = ? WHERE club_id = ?"),
                               {removeBack ? QString() : backKey, asked.clubId})))
            return false;
        if ((!avatarKey.isEmpty() || removeAvatar)
            && !db.execute(QStringLiteral("UPDATE community_clubs SET avatar = ? WHERE id = ?"),
                           {removeAvatar ? QString() : avatarKey, asked.clubId}))
            return false;
        replaced.clear();
        for (const QString& key : {oldBack, oldAvatar}) {
            if (key.isEmpty() || key.contains(QLatin1String("://")))
                continue;
            const std::optional<QStringList> forgotten = FileStore::forgetUnnamed(db, {key});
            if (!forgotten)
                return false;
            replaced += *forgotten;
        }
        return true;
    });
    if (!saved)
        return failed();
    m_context.files.removeForgotten(replaced);
    return ApiReply::success(m_circles.circleJson(asked.clubId, asked.accountId));
}

ApiReply UserCircleRoutes::members(const ApiRequest& request)
{
    const Asked asked = askedCircle(request, true, false);
    if (asked.refusal)
        return *asked.refusal;
    // The maker first, then the others in the order they came: the circle and every member in
    // one read, off the thread that answers the rest, however many the circle holds.
    const qint64 clubId = asked.clubId;
    const qint64 userId = asked.userId;
    const QString base = m_context.publicBaseUrl;
    return ApiReply::readLater([clubId, userId, base](DevServerDatabase& database) {
        const std::optional<qint64> maker = makerOf(database, clubId);
        if (!maker)
            return noSuchCircle();
        if (!isMember(database, clubId, userId))
            return ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("你还不是该圈子的成员！"));
        const qint64 makerId = *maker;
        const QByteArray files = DevServerContext::filesAt(base);
        JsonText json;
        json.beginObject();
        json.key("club_user_list");
        json.beginArray();
        if (makerId != 0) {
            SqliteResultSet row = database.query(QString::fromLatin1(kPersonColumns) + QStringLiteral(" WHERE u.id = ?"), {makerId});
            writeMember(json, row.next() ? &row : nullptr, makerId, 1, files);
        }
        SqliteResultSet rows = database.query(
            QString::fromLatin1(kPersonColumns)
                + QStringLiteral(" JOIN community_club_members m ON m.user_id = u.id WHERE m.club_id = ? AND m.user_id <> ?"
                                 " ORDER BY m.rowid"),
            {clubId, makerId});
        while (rows.next())
            writeMember(json, &rows, rows.longLongForColumnIndex(PersonId), 0, files);
        if (rows.failed())
            throw std::runtime_error("the circle's members could not be read");
        json.endArray();
        json.field("manage_flag", userId == makerId ? 1 : 0);
        json.endObject();
        return ApiReply::successWithJson(json.take());
    });
}

ApiReply UserCircleRoutes::removeMember(const ApiRequest& request)
{
    const Asked asked = askedCircle(request, true);
    if (asked.refusal)
        return *asked.refusal;
    if (asked.userId != asked.makerId)
        return ApiReply::forbidden();
    qint64 member = 0;
    if (auto refusal = missing(request, {QStringLiteral("view_id")}))
        return *refusal;
    if (!wholeId(request.value(QStringLiteral("view_id")), &member))
        return ApiReply::malformed();
    if (member == asked.makerId)
        return ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("不能移除圈子的创建者！"));
    if (!isMember(asked.clubId, member))
        return ApiReply::refusal(ApiReply::NotFound, QStringLiteral("该用户不是圈子的成员！"));
    DevServerDatabase& db = m_context.database;
    const QVariantList ids{asked.clubId, member};
    const bool removed = db.transaction([&] {
        return db.execute(QStringLiteral("DELETE FROM community_club_members WHERE club_id = ? AND user_id = ?"), ids)
               && db.execute(QStringLiteral("DELETE FROM circle_member_purviews WHERE club_id = ? AND user_id = ?"), ids)
               && db.execute(QStringLiteral("DELETE FROM admin_member_group_users WHERE user_id = ?2"
                                            " AND group_id IN (SELECT id FROM admin_member_groups WHERE club_id = ?1)"),
                             ids)
               && db.execute(QStringLiteral("INSERT OR IGNORE INTO circle_former_members VALUES (?, ?)"), ids);
    });
    return removed ? ApiReply::success() : failed();
}

ApiReply UserCircleRoutes::deleteCircle(const ApiRequest& request)
{
    const Asked asked = askedCircle(request, true);
    if (asked.refusal)
        return *asked.refusal;
    if (asked.userId != asked.makerId)
        return ApiReply::forbidden();
    DevServerDatabase& db = m_context.database;
    const QVariantList club{asked.clubId};
    // Everything that hangs on the circle goes with it: its ids are never handed out again, but
    // rows left behind would still show under their old owner.
    QStringList forgottenFiles;
    const bool deleted = db.transaction([&] {
        if (!CommunityTopics::removeWhere(db, QStringLiteral("club_id = ?"), club, &forgottenFiles))
            return false;
        for (const char* statement :
             {"DELETE FROM community_club_members WHERE club_id = ?", "DELETE FROM circle_member_purviews WHERE club_id = ?",
              "DELETE FROM relation_requests WHERE club_id = ?", "DELETE FROM circle_invitations WHERE club_id = ?",
              "DELETE FROM circle_former_members WHERE club_id = ?", "DELETE FROM circle_profiles WHERE club_id = ?",
              "DELETE FROM admin_member_group_users WHERE group_id IN (SELECT id FROM admin_member_groups WHERE club_id = ?)",
              "DELETE FROM admin_member_groups WHERE club_id = ?", "DELETE FROM admin_circles WHERE club_id = ?",
              "DELETE FROM community_clubs WHERE id = ?"})
            if (!db.execute(QString::fromUtf8(statement), club))
                return false;
        return true;
    });
    if (!deleted)
        return failed();
    m_context.files.removeForgotten(forgottenFiles);
    return ApiReply::success();
}

ApiReply UserCircleRoutes::invitable(const ApiRequest& request)
{
    const Asked asked = askedCircle(request, true);
    if (asked.refusal)
        return *asked.refusal;
    if (!isMember(asked.clubId, asked.userId))
        return ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("你还不是该圈子的成员！"));
    // Nobody already inside or already invited is offered again.
    const QString outside = QStringLiteral(
        " AND candidate NOT IN (SELECT user_id FROM community_club_members WHERE club_id = :club)"
        " AND candidate NOT IN (SELECT to_id FROM circle_invitations WHERE club_id = :club AND status = 0)");
    const auto group = [&](const QString& title, const QString& sql, const QVariantList& arguments) {
        QJsonArray entries{QJsonObject{{QStringLiteral("member_category_name"), title}}};
        for (const QVariantMap& row : m_context.database.rows(QString(sql + outside).replace(QStringLiteral(":club"),
                                                                                             QStringLiteral("?2")),
                                                              arguments))
            entries.append(personJson(row.value(QStringLiteral("candidate")).toLongLong()));
        return entries;
    };
    QJsonArray groups;
    groups.append(group(QStringLiteral("我的好友"),
                        QStringLiteral("SELECT other_id AS candidate FROM relations WHERE user_id = ?1 AND ?2 > 0"),
                        {asked.userId, asked.clubId}));
    // The maker alone sees whom he removed; they may come back on his invitation.
    if (asked.userId == asked.makerId)
        groups.append(group(QStringLiteral("以前的成员"),
                            QStringLiteral("SELECT user_id AS candidate FROM circle_former_members WHERE ?1 > 0"
                                           " AND club_id = ?2"),
                            {asked.userId, asked.clubId}));
    return ApiReply::success(QJsonObject{{QStringLiteral("group_names"), groups}});
}

bool UserCircleRoutes::mayInvite(const Asked& asked, qint64 candidate)
{
    if (candidate == asked.userId || isMember(asked.clubId, candidate))
        return false;
    if (!m_context.database
             .row(QStringLiteral("SELECT 1 AS hit FROM relations WHERE user_id = ? AND other_id = ?"),
                  {asked.userId, candidate})
             .isEmpty())
        return true;
    return asked.userId == asked.makerId
           && !m_context.database
                   .row(QStringLiteral("SELECT 1 AS hit FROM circle_former_members WHERE club_id = ? AND user_id = ?"),
                        {asked.clubId, candidate})
                   .isEmpty();
}

ApiReply UserCircleRoutes::invite(const ApiRequest& request)
{
    const Asked asked = askedCircle(request, true);
    if (asked.refusal)
        return *asked.refusal;
    if (!isMember(asked.clubId, asked.userId))
        return ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("你还不是该圈子的成员！"));
    if (auto refusal = missing(request, {QStringLiteral("user_list")}))
        return *refusal;
    QSet<qint64> invited;
    for (const QString& text : request.value(QStringLiteral("user_list")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        qint64 candidate = 0;
        if (!wholeId(text.trimmed(), &candidate))
            return ApiReply::malformed();
        // Only people the inviter knows, or the maker's former members, can be invited.
        if (!mayInvite(asked, candidate))
            return ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("不能邀请该用户！"));
        invited.insert(candidate);
    }
    DevServerDatabase& db = m_context.database;
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const bool saved = db.transaction([&] {
        for (qint64 candidate : invited) {
            const bool waiting = !db.row(QStringLiteral("SELECT id FROM circle_invitations WHERE club_id = ? AND to_id = ?"
                                                        " AND status = 0"),
                                         {asked.clubId, candidate})
                                      .isEmpty();
            if (!waiting
                && !db.execute(QStringLiteral("INSERT INTO circle_invitations (club_id, from_id, to_id, created_at)"
                                              " VALUES (?, ?, ?, ?)"),
                               {asked.clubId, asked.userId, candidate, now}))
                return false;
        }
        return true;
    });
    return saved ? ApiReply::success() : failed();
}

ApiReply UserCircleRoutes::answerInvitation(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {QStringLiteral("id"), QStringLiteral("request_flag")}))
        return *refusal;
    qint64 id = 0;
    const QString answer = request.value(QStringLiteral("request_flag"));
    if (!wholeId(request.value(QStringLiteral("id")), &id) || (answer != QLatin1String("1") && answer != QLatin1String("0")))
        return ApiReply::malformed();
    const QVariantMap invitation =
        m_context.database.row(QStringLiteral("SELECT * FROM circle_invitations WHERE id = ? AND status = 0"), {id});
    const qint64 invitee = invitation.value(QStringLiteral("to_id")).toLongLong();
    if (invitation.isEmpty() || !AccountRecords(m_context).belongsToAccount(session.accountId, invitee))
        return ApiReply::refusal(ApiReply::NotFound, QStringLiteral("该邀请不存在或已处理！"));
    const qint64 clubId = invitation.value(QStringLiteral("club_id")).toLongLong();
    DevServerDatabase& db = m_context.database;
    const bool saved = db.transaction([&] {
        if (!db.execute(QStringLiteral("UPDATE circle_invitations SET status = ? WHERE id = ?"),
                        {answer == QLatin1String("1") ? 1 : 2, id}))
            return false;
        if (answer != QLatin1String("1"))
            return true;
        return db.execute(QStringLiteral("INSERT OR IGNORE INTO community_club_members (club_id, user_id) VALUES (?, ?)"),
                          {clubId, invitee})
               && db.execute(QStringLiteral("DELETE FROM circle_former_members WHERE club_id = ? AND user_id = ?"),
                             {clubId, invitee})
               // His own application, if he had sent one, needs no answer any more.
               && db.execute(QStringLiteral("UPDATE relation_requests SET status = 1 WHERE club_id = ? AND from_id = ?"
                                            " AND status = 0"),
                             {clubId, invitee});
    });
    return saved ? ApiReply::success() : failed();
}

QList<QVariantMap> UserCircleRoutes::pendingInvitations(DevServerContext& context, qint64 accountId)
{
    return context.database.rows(
        QStringLiteral("SELECT i.id, i.club_id, i.from_id, i.to_id, i.created_at, c.name FROM circle_invitations i"
                       " JOIN community_clubs c ON c.id = i.club_id WHERE i.to_id = ? AND i.status = 0 ORDER BY i.id DESC"),
        {accountId});
}

ApiReply UserCircleRoutes::circlePurviewView(const ApiRequest& request)
{
    const Asked asked = askedCircle(request, true);
    if (asked.refusal)
        return *asked.refusal;
    if (!isMember(asked.clubId, asked.userId))
        return ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("你还不是该圈子的成员！"));
    QJsonArray purview;
    for (const QVariantMap& row : m_context.database.rows(
             QStringLiteral("SELECT flag, value FROM circle_member_purviews WHERE club_id = ? AND user_id = ? ORDER BY flag"),
             {asked.clubId, asked.userId}))
        purview.append(QJsonObject{{QStringLiteral("flag"), row.value(QStringLiteral("flag")).toString()},
                                   {QStringLiteral("value"), row.value(QStringLiteral("value")).toString().toInt()}});
    return ApiReply::success(QJsonObject{{QStringLiteral("purview"), purview}});
}

ApiReply UserCircleRoutes::circlePurviewChange(const ApiRequest& request)
{
    const Asked asked = askedCircle(request, true);
    if (asked.refusal)
        return *asked.refusal;
    if (!isMember(asked.clubId, asked.userId))
        return ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("你还不是该圈子的成员！"));
    DevServerDatabase& db = m_context.database;
    const bool saved = db.transaction([&] {
        for (const QString& flag : kCirclePurviewFlags) {
            if (!request.has(flag))
                continue;
            const QString value = request.value(flag) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
            if (!db.execute(QStringLiteral("INSERT OR REPLACE INTO circle_member_purviews VALUES (?, ?, ?, ?)"),
                            {asked.clubId, asked.userId, flag, value}))
                return false;
        }
        return true;
    });
    return saved ? ApiReply::success(QJsonObject{}) : failed();
}
