#include "RelationRoutes.h"

#include "CommunityEntries.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QStringList kFlags{"my_info", "my_measuring", "my_topic", "my_notice", "my_attention"};
const QStringList kPermissionNames{"个人资料", "测量数据", "发表的话题", "是否接受@我的信息", "我关注的圈子和健康专家"};

QString relationText(const QVariant& value)
{
    return value.isValid() ? value.toString() : QStringLiteral("");
}

ApiReply refusedAccount()
{
    return ApiReply::refusal(ApiReply::UnknownAccount, RefusalText::unknownAccount);
}

QJsonObject heading(const QString& name)
{
    return QJsonObject{{QStringLiteral("group_name"), name}};
}

} // namespace

void RelationRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "GET", QStringLiteral("v5/healths/user_relation.json"), &RelationRoutes::relationList);
    route(routes, "POST", QStringLiteral("v5/healths/user_relation_cancel.json"), &RelationRoutes::cancelRelation);
    route(routes, "POST", QStringLiteral("v5/healths/user_relation_request.json"), &RelationRoutes::sendRequest);
    route(routes, "POST", QStringLiteral("v5/healths/user_request_check.json"), &RelationRoutes::answerRequest);
    route(routes, "POST", QStringLiteral("v5/healths/club_check.json"), &RelationRoutes::answerCircleApplication);
    route(routes, "GET", QStringLiteral("v5/healths/purview_list.json"), &RelationRoutes::offeredPurview);
    // purview_view and purview_change serve circles too: DevServer routes them by their flag.
    route(routes, "POST", QStringLiteral("v5/healths/update_remark.json"), &RelationRoutes::updateRemark);
    route(routes, "GET", QStringLiteral("v5/healths/user_detail.json"), &RelationRoutes::userDetail);
}

RelationRoutes::Asked RelationRoutes::askedAbout(const ApiRequest& request, const QString& key, bool related)
{
    Asked asked;
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal) {
        asked.refusal = session.refusal;
        return asked;
    }
    if (auto refusal = missing(request, {key})) {
        asked.refusal = refusal;
        return asked;
    }
    asked.account = session.accountId;
    asked.other = request.value(key).toLongLong();
    if (related && m_access.relationGroup(asked.account, asked.other) == 0)
        asked.refusal = ApiReply::refusal(ApiReply::Forbidden, RefusalText::forbidden);
    return asked;
}

QJsonObject RelationRoutes::personJson(qint64 viewer, qint64 userId) const
{
    const QVariantMap profile = m_context.database.row(QStringLiteral("SELECT * FROM profiles WHERE user_id = ?"), {userId});
    const QVariantMap user = m_records.userRow(userId);
    const QVariantMap relation = m_context.database.row(
        QStringLiteral("SELECT remark FROM relations WHERE user_id = ? AND other_id = ?"), {viewer, userId});
    QJsonObject json;
    json.insert(QStringLiteral("user_id"), userId);
    for (const QString& key : AccountRecords::profileKeys())
        json.insert(key, relationText(profile.value(key)));
    json.insert(QStringLiteral("avatar"), m_context.addressOf(relationText(profile.value(QStringLiteral("avatar")))));
    json.insert(QStringLiteral("username"), relationText(user.value(QStringLiteral("login"))));
    json.insert(QStringLiteral("user_name"), relationText(user.value(QStringLiteral("login"))));
    json.insert(QStringLiteral("role_type"), user.value(QStringLiteral("role_type")).toLongLong());
    json.insert(QStringLiteral("remark"), relationText(relation.value(QStringLiteral("remark"))));
    if (!relationText(user.value(QStringLiteral("login"))).isEmpty())
        json.insert(QStringLiteral("username_im"), AccountRecords::chatAccountOfUser(userId));
    return json;
}

QJsonArray RelationRoutes::purviewJson(qint64 owner, qint64 other) const
{
    QJsonArray entries;
    for (int i = 0; i < kFlags.size(); ++i) {
        const QVariantMap row = m_context.database.row(
            QStringLiteral("SELECT value FROM purviews WHERE user_id = ? AND other_id = ? AND flag = ?"),
            {owner, other, kFlags.at(i)});
        entries.append(QJsonObject{{QStringLiteral("flag"), kFlags.at(i)},
                                   {QStringLiteral("name"), kPermissionNames.at(i)},
                                   {QStringLiteral("value"), row.isEmpty() ? (i == 0 ? 1 : 0) : row.value(QStringLiteral("value")).toInt()},
                                   {QStringLiteral("select_flag"), i == 0 ? 1 : 0}});
    }
    return entries;
}

bool RelationRoutes::setPurview(qint64 owner, qint64 other, const QVariantMap& values)
{
    for (const QString& flag : kFlags) {
        if (!values.contains(flag))
            continue;
        // The personal profile is always open between related accounts.
        const int value = flag == kFlags.first() ? 1 : (values.value(flag).toString() == QLatin1String("1") ? 1 : 0);
        if (!m_context.database.execute(
                QStringLiteral("INSERT OR REPLACE INTO purviews (user_id, other_id, flag, value) VALUES (?, ?, ?, ?)"),
                {owner, other, flag, value}))
            return false;
    }
    return true;
}

ApiReply RelationRoutes::relationList(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    const qint64 account = session.accountId;
    QJsonArray family{heading(QStringLiteral("家人"))};
    // The members kept under the account, then the remote family members; each entry says which
    // relation it is, as the phone keeps the remarks of these two kinds.
    const auto related = [&](qint64 other, int group) {
        QJsonObject person = personJson(account, other);
        person.insert(QStringLiteral("group_flag"), group);
        return person;
    };
    for (const QVariantMap& row : m_context.database.rows(QStringLiteral("SELECT id FROM users WHERE owner_id = ? ORDER BY id"), {account}))
        family.append(related(row.value(QStringLiteral("id")).toLongLong(), 1));
    QJsonArray friends{heading(QStringLiteral("好友"))};
    for (const QVariantMap& row : m_context.database.rows(
             QStringLiteral("SELECT other_id, group_flag FROM relations WHERE user_id = ? ORDER BY rowid"), {account})) {
        const int group = row.value(QStringLiteral("group_flag")).toInt() == 1 ? 1 : 2;
        (group == 1 ? family : friends).append(related(row.value(QStringLiteral("other_id")).toLongLong(), group));
    }
    // The experts the account follows and the circles it is a member of, after their headings.
    CommunityEntries community(m_context);
    QJsonArray experts{heading(QStringLiteral("专家"))};
    for (const QJsonValue& expert : community.followedExperts(account))
        experts.append(expert);
    QJsonArray circles{heading(QStringLiteral("圈子"))};
    for (const QJsonValue& circle : community.memberCircles(account))
        circles.append(circle);
    const QJsonArray groups{family, friends, experts, circles};
    return ApiReply::success(QJsonObject{{QStringLiteral("group_names"), groups}});
}

ApiReply RelationRoutes::cancelRelation(const ApiRequest& request)
{
    const Asked asked = askedAbout(request, QStringLiteral("follow_user_id"), false);
    if (asked.refusal)
        return *asked.refusal;
    const qint64 other = asked.other;
    const qint64 account = asked.account;
    // A member kept under the account goes with his data; a relation ends on both sides.
    const bool ok = m_context.database.transaction([&] {
        if (other != account && m_records.belongsToAccount(account, other))
            return m_context.database.execute(QStringLiteral("DELETE FROM users WHERE id = ? AND owner_id = ?"), {other, account});
        return m_context.database.execute(
                   QStringLiteral("DELETE FROM relations WHERE (user_id = ? AND other_id = ?) OR (user_id = ? AND other_id = ?)"),
                   {account, other, other, account})
               && m_context.database.execute(
                   QStringLiteral("DELETE FROM purviews WHERE (user_id = ? AND other_id = ?) OR (user_id = ? AND other_id = ?)"),
                   {account, other, other, account});
    });
    return ok ? ApiReply::success(QJsonObject{{QStringLiteral("cancel_flag"), 1}}) : failed();
}

ApiReply RelationRoutes::sendRequest(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {QStringLiteral("request_account_name"), QStringLiteral("group_flag")}))
        return *refusal;
    const QString name = request.value(QStringLiteral("request_account_name"));
    QVariantMap target = m_records.userByLogin(name);
    if (target.isEmpty())
        target = m_context.database.row(QStringLiteral("SELECT users.* FROM users JOIN profiles ON profiles.user_id = users.id "
                                                       "WHERE profiles.account_name = ? AND users.login IS NOT NULL"),
                                        {name});
    if (target.isEmpty())
        return refusedAccount();
    const qint64 to = target.value(QStringLiteral("id")).toLongLong();
    if (to == session.accountId)
        return ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("不能添加本人！"));
    const int group = request.value(QStringLiteral("group_flag")).toInt();
    if (group != 1 && group != 2)
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    QJsonObject flags;
    for (const QString& flag : kFlags)
        flags.insert(flag, request.value(flag) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
    const QString flagsText = QString::fromUtf8(QJsonDocument(flags).toJson(QJsonDocument::Compact));
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // One request waits for each account asked: asking again while it waits changes it.
    qint64 id = m_context.database
                    .row(QStringLiteral("SELECT id FROM relation_requests WHERE club_id = 0 AND from_id = ? AND status = 0 AND to_id = ?"),
                         {session.accountId, to})
                    .value(QStringLiteral("id"))
                    .toLongLong();
    if (id != 0) {
        if (!m_context.database.execute(
                QStringLiteral("UPDATE relation_requests SET group_flag = ?, flags = ?, created_at = ? WHERE id = ?"),
                {group, flagsText, now, id}))
            return failed();
    } else {
        if (!m_context.database.execute(
                QStringLiteral("INSERT INTO relation_requests (from_id, to_id, group_flag, flags, created_at) VALUES (?, ?, ?, ?, ?)"),
                {session.accountId, to, group, flagsText, now}))
            return failed();
        id = m_context.database.lastInsertId();
    }
    m_context.log.line(QStringLiteral("  account %1 asks account %2 (group %3), request %4").arg(session.accountId).arg(to).arg(group).arg(id));
    return ApiReply::success(QJsonObject{{QStringLiteral("id"), id}});
}

ApiReply RelationRoutes::answerRequest(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {QStringLiteral("id"), QStringLiteral("request_flag")}))
        return *refusal;
    const QVariantMap pending = m_context.database.row(
        QStringLiteral("SELECT * FROM relation_requests WHERE id = ? AND to_id = ? AND status = 0 AND club_id = 0"),
        {request.value(QStringLiteral("id")).toLongLong(), session.accountId});
    if (pending.isEmpty())
        return ApiReply::refusal(ApiReply::NotFound, QStringLiteral("该请求不存在或已处理！"));
    const bool agree = request.value(QStringLiteral("request_flag")) == QLatin1String("1");
    const qint64 from = pending.value(QStringLiteral("from_id")).toLongLong();
    const qint64 to = session.accountId;
    const int group = pending.value(QStringLiteral("group_flag")).toInt();
    const bool ok = m_context.database.transaction([&] {
        if (!m_context.database.execute(QStringLiteral("UPDATE relation_requests SET status = ? WHERE id = ?"),
                                        {agree ? 1 : 2, pending.value(QStringLiteral("id"))}))
            return false;
        if (!agree)
            return true;
        QVariantMap answered;
        for (const QString& flag : kFlags)
            if (request.has(flag))
                answered.insert(flag, request.value(flag));
        const QVariantMap sent = QJsonDocument::fromJson(pending.value(QStringLiteral("flags")).toString().toUtf8()).toVariant().toMap();
        return m_context.database.execute(
                   QStringLiteral("INSERT OR REPLACE INTO relations (user_id, other_id, group_flag) VALUES (?, ?, ?), (?, ?, ?)"),
                   {from, to, group, to, from, group})
               && setPurview(from, to, sent) && setPurview(to, from, answered);
    });
    return ok ? ApiReply::success(QJsonObject{{QStringLiteral("request_flag"), agree ? 1 : 0}}) : failed();
}

ApiReply RelationRoutes::answerCircleApplication(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {QStringLiteral("id"), QStringLiteral("request_flag")}))
        return *refusal;
    const QString answer = request.value(QStringLiteral("request_flag"));
    if (answer != QLatin1String("1") && answer != QLatin1String("0"))
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    // Only the maker who still manages the circle answers an application to it.
    const QVariantMap pending = m_context.database.row(
        QStringLiteral("SELECT r.id, r.from_id, r.club_id FROM relation_requests r"
                       " JOIN admin_circles a ON a.club_id = r.club_id AND a.manager_id = r.to_id"
                       " WHERE r.id = ? AND r.to_id = ? AND r.status = 0 AND r.club_id <> 0"),
        {request.value(QStringLiteral("id")).toLongLong(), session.accountId});
    if (pending.isEmpty())
        return ApiReply::refusal(ApiReply::NotFound, QStringLiteral("该申请不存在或已处理！"));
    const bool agree = answer == QLatin1String("1");
    const QVariantList ids{pending.value(QStringLiteral("club_id")), pending.value(QStringLiteral("from_id"))};
    DevServerDatabase& db = m_context.database;
    const bool ok = db.transaction([&] {
        if (!db.execute(QStringLiteral("UPDATE relation_requests SET status = ? WHERE id = ?"),
                        {agree ? 1 : 2, pending.value(QStringLiteral("id"))}))
            return false;
        if (!agree)
            // What he opened to the circle with his application is not kept for a refused applicant.
            return db.execute(QStringLiteral("DELETE FROM circle_member_purviews WHERE club_id = ? AND user_id = ?"), ids);
        return db.execute(QStringLiteral("INSERT OR IGNORE INTO community_club_members (club_id, user_id) VALUES (?, ?)"), ids)
               && db.execute(QStringLiteral("DELETE FROM circle_former_members WHERE club_id = ? AND user_id = ?"), ids);
    });
    if (!ok)
        return failed();
    m_context.log.line(QStringLiteral("  application %1 to circle %2 %3")
                           .arg(pending.value(QStringLiteral("id")).toLongLong())
                           .arg(ids.first().toLongLong())
                           .arg(agree ? QStringLiteral("agreed") : QStringLiteral("refused")));
    return ApiReply::success(QJsonObject{});
}

ApiReply RelationRoutes::offeredPurview(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    const bool family = request.value(QStringLiteral("request_flag")) == QLatin1String("0");
    QJsonArray entries;
    for (int i = 0; i < kFlags.size(); ++i) {
        const bool mandatory = i == 0 || (family && i == 1);
        entries.append(QJsonObject{{QStringLiteral("flag"), kFlags.at(i)},
                                   {QStringLiteral("name"), kPermissionNames.at(i)},
                                   {QStringLiteral("value"), mandatory ? 1 : 0},
                                   {QStringLiteral("select_flag"), mandatory ? 1 : 0}});
    }
    return ApiReply::success(QJsonObject{{QStringLiteral("purview_list"), entries}});
}

ApiReply RelationRoutes::purviewView(const ApiRequest& request)
{
    const Asked asked = askedAbout(request, QStringLiteral("follow_user_id"), true);
    if (asked.refusal)
        return *asked.refusal;
    const qint64 other = asked.other;
    return ApiReply::success(QJsonObject{{QStringLiteral("purview"), purviewJson(asked.account, other)}});
}

ApiReply RelationRoutes::purviewChange(const ApiRequest& request)
{
    const Asked asked = askedAbout(request, QStringLiteral("follow_user_id"), true);
    if (asked.refusal)
        return *asked.refusal;
    const qint64 other = asked.other;
    QVariantMap values;
    for (const QString& flag : kFlags)
        if (request.has(flag))
            values.insert(flag, request.value(flag));
    const bool ok = m_context.database.transaction([&] { return setPurview(asked.account, other, values); });
    return ok ? ApiReply::success(QJsonObject{}) : failed();
}

ApiReply RelationRoutes::updateRemark(const ApiRequest& request)
{
    const Asked asked = askedAbout(request, QStringLiteral("follow_user_id"), true);
    if (asked.refusal)
        return *asked.refusal;
    const qint64 other = asked.other;
    if (!m_context.database.execute(QStringLiteral("UPDATE relations SET remark = ? WHERE user_id = ? AND other_id = ?"),
                                    {request.text(QStringLiteral("remark")), asked.account, other}))
        return failed();
    return ApiReply::success(QJsonObject{});
}

ApiReply RelationRoutes::userDetail(const ApiRequest& request)
{
    // A circle manager's member page names himself as "my_id" and the member as "user_id".
    const bool askedByManager = request.has(QStringLiteral("my_id")) && !request.has(QStringLiteral("view_id"));
    const Asked asked = askedAbout(request, askedByManager ? QStringLiteral("user_id") : QStringLiteral("view_id"), false);
    if (asked.refusal)
        return *asked.refusal;
    const qint64 other = asked.other;
    if (m_records.userRow(other).isEmpty())
        return refusedAccount();
    const int group = m_access.relationGroup(asked.account, other);
    const bool related = group != 0 || m_access.isHousehold(asked.account, other);
    const bool managedMember = !related && askedByManager && m_access.managesCircleOf(asked.account, other);
    // Only the household, related accounts and the manager of a circle the user is in learn
    // anything of a person; a member kept under another account is nobody's business but that
    // account's.
    if (!related && !managedMember)
        return ApiReply::refusal(ApiReply::Forbidden, RefusalText::forbidden);
    const bool profileOpen = managedMember ? m_access.opensProfileToCircleOf(other, asked.account)
                                           : m_access.mayReadProfile(asked.account, other);
    QJsonObject detail = personJson(asked.account, other);
    if (!profileOpen) {
        for (const QString& key : AccountRecords::profileKeys())
            if (key != QLatin1String("account_name"))
                detail.remove(key);
        detail.remove(QStringLiteral("avatar"));
    }
    detail.insert(QStringLiteral("relation_flag"), group == 0 ? 0 : 1);
    detail.insert(QStringLiteral("group_flag"), group);
    // What the shown user opens to the one looking.
    detail.insert(QStringLiteral("purview"), group == 0 ? QJsonArray() : purviewJson(other, asked.account));
    return ApiReply::success(detail);
}
