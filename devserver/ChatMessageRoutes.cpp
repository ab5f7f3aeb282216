#include "ChatMessageRoutes.h"

#include "AccountRecords.h"
#include "ApiReply.h"
#include "ApiRequest.h"
#include "CircleRoutes.h"
#include "DevServerDatabase.h"
#include "PageSlice.h"
#include "UserCircleRoutes.h"

#include "platform/sdk/ChatPrivateMessageLog.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

namespace {

int pageOf(const ApiRequest& request)
{
    bool ok = false;
    const int page = request.value(QStringLiteral("page")).toInt(&ok);
    return ok && page > 0 ? page : 1;
}

QString nameOf(const QVariantMap& profile, const QVariantMap& user)
{
    const QString account = profile.value(QStringLiteral("account_name")).toString();
    return account.isEmpty() ? user.value(QStringLiteral("login")).toString() : account;
}

} // namespace

void ChatMessageRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "GET", QStringLiteral("v5/healths/my_notice_list.json"), &ChatMessageRoutes::noticeList);
    route(routes, "POST", QStringLiteral("v5/healths/message_status_update.json"), &ChatMessageRoutes::messageStatusUpdate);
    route(routes, "GET", QStringLiteral("v5/healths/message_view.json"), &ChatMessageRoutes::messageView);
    route(routes, "GET", QStringLiteral("v5/healths/message_list.json"), &ChatMessageRoutes::messageList);
}

QString ChatMessageRoutes::noticeUuid(qint64 noticeId)
{
    return QString::fromLatin1(
        QCryptographicHash::hash("community-notice-" + QByteArray::number(noticeId), QCryptographicHash::Sha1).toHex().left(32));
}

QString ChatMessageRoutes::requestUuid(qint64 requestId)
{
    // Stable per request, and not a count another account could walk.
    return QString::fromLatin1(
        QCryptographicHash::hash("relation-request-" + QByteArray::number(requestId), QCryptographicHash::Sha1).toHex().left(32));
}

ApiReply ChatMessageRoutes::noticeList(const ApiRequest& request)
{
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return *asked.refusal;
    const qint64 account = asked.accountId;
    QSet<QString> read;
    for (const QVariantMap& row :
         m_context.database.rows(QStringLiteral("SELECT msg_uuid FROM notice_reads WHERE user_id = ?"), {account}))
        read.insert(row.value(QStringLiteral("msg_uuid")).toString());

    // The relation requests waiting for the account's answer and the community notices it
    // received (reminders of topics), newest first.
    AccountRecords records(m_context);
    const auto senderName = [&](qint64 from) {
        const QVariantMap profile = m_context.database.row(QStringLiteral("SELECT * FROM profiles WHERE user_id = ?"), {from});
        return nameOf(profile, records.userRow(from));
    };
    QList<QJsonObject> entries;
    // Applications to join the account's circles wait among them, with the circle's name.
    const QList<QVariantMap> pending = m_context.database.rows(
        QStringLiteral("SELECT r.*, c.name AS club_name FROM relation_requests r LEFT JOIN community_clubs c ON c.id = r.club_id"
                       " WHERE r.to_id = ? AND r.status = 0 ORDER BY r.id DESC"),
        {account});
    // Invitations into users' circles wait beside the relation requests; they come from the
    // circle (role 2) and are read back by that role.
    const QList<QVariantMap> invitations = UserCircleRoutes::pendingInvitations(m_context, account);
    for (const QVariantMap& invitation : invitations) {
        const qint64 id = invitation.value(QStringLiteral("id")).toLongLong();
        entries.append({{QStringLiteral("msg_uuid"), UserCircleRoutes::invitationUuid(id)},
                        {QStringLiteral("id"), id},
                        {QStringLiteral("operate_flag"), 1},
                        {QStringLiteral("operate_type"), QStringLiteral("club_request_user")},
                        {QStringLiteral("notice_type"), 3},
                        {QStringLiteral("notice_from_id"), invitation.value(QStringLiteral("club_id")).toLongLong()},
                        {QStringLiteral("notice_from_name"), invitation.value(QStringLiteral("name")).toString()},
                        {QStringLiteral("role_type"), 2},
                        {QStringLiteral("relation_id"), id},
                        {QStringLiteral("content"), QStringLiteral("邀请您加入圈子")},
                        {QStringLiteral("created_at"), invitation.value(QStringLiteral("created_at")).toString()}});
    }
    const int waiting = int(pending.size() + invitations.size());
    for (const QVariantMap& row : pending) {
        const qint64 id = row.value(QStringLiteral("id")).toLongLong();
        const qint64 from = row.value(QStringLiteral("from_id")).toLongLong();
        const bool family = row.value(QStringLiteral("group_flag")).toInt() == 1;
        const bool application = row.value(QStringLiteral("club_id")).toLongLong() != 0;
        const QString kind = application ? QStringLiteral("user_request_club")
                                         : (family ? QStringLiteral("family_request") : QStringLiteral("friend_request"));
        const QString content = application ? QStringLiteral("申请加入圈子") + row.value(QStringLiteral("club_name")).toString()
                                            : (family ? QStringLiteral("请求添加您为家人") : QStringLiteral("请求添加您为好友"));
        entries.append({{QStringLiteral("msg_uuid"), requestUuid(id)},
                        {QStringLiteral("id"), id},
                        {QStringLiteral("operate_flag"), 1},
                        {QStringLiteral("operate_type"), kind},
                        {QStringLiteral("notice_type"), application ? 2 : 0},
                        {QStringLiteral("notice_from_id"), from},
                        {QStringLiteral("notice_from_name"), senderName(from)},
                        {QStringLiteral("role_type"), 0},
                        {QStringLiteral("relation_id"), id},
                        {QStringLiteral("content"), content},
                        {QStringLiteral("created_at"), row.value(QStringLiteral("created_at")).toString()}});
    }
    int unreadNotices = 0;
    for (const QVariantMap& row : m_context.database.rows(
             QStringLiteral("SELECT n.*, u.role_type AS from_role FROM community_notices n LEFT JOIN users u ON u.id = n.from_id"
                            " WHERE n.to_id = ? ORDER BY n.id DESC"),
             {account})) {
        const qint64 id = row.value(QStringLiteral("id")).toLongLong();
        const qint64 from = row.value(QStringLiteral("from_id")).toLongLong();
        entries.append({{QStringLiteral("msg_uuid"), noticeUuid(id)},
                        {QStringLiteral("id"), id},
                        {QStringLiteral("operate_flag"), 0},
                        {QStringLiteral("operate_type"), row.value(QStringLiteral("kind")).toString()},
                        {QStringLiteral("notice_type"), 4},
                        {QStringLiteral("notice_from_id"), from},
                        {QStringLiteral("notice_from_name"), senderName(from)},
                        {QStringLiteral("role_type"), row.value(QStringLiteral("from_role")).toInt()},
                        {QStringLiteral("relation_id"), row.value(QStringLiteral("topic_id")).toLongLong()},
                        {QStringLiteral("content"), row.value(QStringLiteral("content")).toString()},
                        {QStringLiteral("created_at"), row.value(QStringLiteral("created_at")).toString()}});
        if (!read.contains(noticeUuid(id)))
            ++unreadNotices;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(QStringLiteral("created_at")).toString() > b.value(QStringLiteral("created_at")).toString();
    });

    const int page = pageOf(request);
    const PageSlice slice(page, pageSize);
    QJsonArray list;
    for (int i = slice.first(); i < entries.size() && i < slice.end(); ++i) {
        QJsonObject entry = entries.at(i);
        if (!read.contains(entry.value(QStringLiteral("msg_uuid")).toString()))
            entry.insert(QStringLiteral("view_flag"), 0);
        list.append(entry);
    }
    return ApiReply::success(QJsonObject{{QStringLiteral("notice_list"), list},
                                         {QStringLiteral("page"), page},
                                         {QStringLiteral("data_num"), waiting + unreadNotices},
                                         {QStringLiteral("data_num_notice"), unreadNotices},
                                         {QStringLiteral("data_num_undo"), waiting},
                                         {QStringLiteral("friend_notice_flag"), unreadNotices > 0 ? 1 : 0},
                                         {QStringLiteral("temp_measure_num_show_flag"), 0}});
}

ApiReply ChatMessageRoutes::messageStatusUpdate(const ApiRequest& request)
{
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return *asked.refusal;
    if (auto refusal = missing(request, {QStringLiteral("msg_uuid_ary")}))
        return *refusal;
    // Only the account's own messages are marked; other uuids are passed over.
    QSet<QString> own;
    for (const QVariantMap& row : m_context.database.rows(QStringLiteral("SELECT id FROM relation_requests WHERE to_id = ?"),
                                                           {asked.accountId}))
        own.insert(requestUuid(row.value(QStringLiteral("id")).toLongLong()));
    for (const QVariantMap& row : m_context.database.rows(QStringLiteral("SELECT id FROM community_notices WHERE to_id = ?"),
                                                           {asked.accountId}))
        own.insert(noticeUuid(row.value(QStringLiteral("id")).toLongLong()));
    for (const QVariantMap& row : m_context.database.rows(QStringLiteral("SELECT id FROM circle_invitations WHERE to_id = ?"),
                                                           {asked.accountId}))
        own.insert(UserCircleRoutes::invitationUuid(row.value(QStringLiteral("id")).toLongLong()));
    int marked = 0;
    const QStringList uuids = request.value(QStringLiteral("msg_uuid_ary")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const bool ok = m_context.database.transaction([&] {
        for (const QString& uuid : uuids) {
            if (!own.contains(uuid.trimmed()))
                continue;
            if (!m_context.database.execute(QStringLiteral("INSERT OR IGNORE INTO notice_reads (user_id, msg_uuid) VALUES (?, ?)"),
                                            {asked.accountId, uuid.trimmed()}))
                return false;
            ++marked;
        }
        return true;
    });
    return ok ? ApiReply::success(QJsonObject{{QStringLiteral("updated"), marked}}) : failed();
}

ApiReply ChatMessageRoutes::messageView(const ApiRequest& request)
{
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return *asked.refusal;
    if (auto refusal = missing(request, {QStringLiteral("id")}))
        return *refusal;
    if (request.value(QStringLiteral("role_type")) == QLatin1String("2"))
        return invitationView(request, asked.accountId);
    const QVariantMap pending = m_context.database.row(
        QStringLiteral("SELECT * FROM relation_requests WHERE id = ? AND to_id = ?"),
        {request.value(QStringLiteral("id")).toLongLong(), asked.accountId});
    if (pending.isEmpty())
        return ApiReply::refusal(ApiReply::NotFound, QStringLiteral("该消息不存在！"));
    const qint64 from = pending.value(QStringLiteral("from_id")).toLongLong();
    const QVariantMap profile = m_context.database.row(QStringLiteral("SELECT * FROM profiles WHERE user_id = ?"), {from});
    const QVariantMap user = AccountRecords(m_context).userRow(from);
    QJsonObject json{{QStringLiteral("user_id"), from},
                     {QStringLiteral("account_name"), nameOf(profile, user)},
                     {QStringLiteral("avatar"), m_context.addressOf(profile.value(QStringLiteral("avatar")).toString())},
                     {QStringLiteral("role_type"), 0},
                     {QStringLiteral("group_flag"), pending.value(QStringLiteral("group_flag")).toInt()}};
    // What the sender opens to the account, as the answering page lists it.
    const QVariantMap flags =
        QJsonDocument::fromJson(pending.value(QStringLiteral("flags")).toString().toUtf8()).toVariant().toMap();
    // The answering page weighs the request by his sex, age, height and signature, from his
    // registration on, whatever else he opens; only a request that closes his personal profile
    // keeps them back.
    const bool profileClosed = flags.contains(QStringLiteral("my_info")) && flags.value(QStringLiteral("my_info")).toInt() == 0;
    if (!profileClosed)
        for (const char* key : {"gender", "birthday", "height", "sign"})
            json.insert(QLatin1String(key), profile.value(QLatin1String(key)).toString());
    QJsonArray purview;
    for (auto it = flags.constBegin(); it != flags.constEnd(); ++it)
        purview.append(QJsonObject{{QStringLiteral("flag"), it.key()}, {QStringLiteral("value"), it.value().toInt()}});
    json.insert(QStringLiteral("purview"), purview);
    return ApiReply::success(json);
}

ApiReply ChatMessageRoutes::messageList(const ApiRequest& request)
{
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return *asked.refusal;
    const int page = pageOf(request);
    const PageSlice slice(page, pageSize);
    QJsonArray list;
    if (!m_context.chatServiceFolder.isEmpty()) {
        // Whom the chat service passed one-to-one messages from, the last of each, newest first.
        const QList<ChatPrivateMessageLog::Entry> heard = ChatPrivateMessageLog(m_context.chatServiceFolder)
                                                              .lastFromEachSender(AccountRecords::chatAccountOfUser(asked.accountId));
        for (int i = slice.first(); i < heard.size() && i < slice.end(); ++i) {
            QJsonObject entry{
                {QStringLiteral("message_user_name"), heard.at(i).sender},
                {QStringLiteral("created_at"), heard.at(i).at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                {QStringLiteral("private_last"), heard.at(i).text}};
            addWriter(entry, heard.at(i).sender);
            list.append(entry);
        }
        return ApiReply::success(QJsonObject{{QStringLiteral("page"), page}, {QStringLiteral("question_list"), list}});
    }
    const QList<QVariantMap> rows = m_context.database.rows(
        QStringLiteral("SELECT * FROM private_messages WHERE to_id = ? ORDER BY created_at DESC, id DESC LIMIT ? OFFSET ?"),
        {asked.accountId, slice.size(), slice.first()});
    for (const QVariantMap& row : rows) {
        QJsonObject entry{{QStringLiteral("message_user_name"), row.value(QStringLiteral("from_name")).toString()},
                          {QStringLiteral("created_at"), row.value(QStringLiteral("created_at")).toString()},
                          {QStringLiteral("private_last"), row.value(QStringLiteral("last_text")).toString()}};
        addWriter(entry, row.value(QStringLiteral("from_name")).toString());
        list.append(entry);
    }
    return ApiReply::success(QJsonObject{{QStringLiteral("page"), page}, {QStringLiteral("question_list"), list}});
}

void ChatMessageRoutes::addWriter(QJsonObject& entry, const QString& chatAccount) const
{
    // Beside his chat account, who the writer is: the phone names him as it names him elsewhere
    // (by the remark it keeps for that user, else his own name) and shows his head.
    const qint64 writer = AccountRecords::userOfChatAccount(chatAccount);
    const QVariantMap user = writer ? AccountRecords(m_context).userRow(writer) : QVariantMap();
    if (user.isEmpty())
        return;
    const QVariantMap profile = m_context.database.row(QStringLiteral("SELECT * FROM profiles WHERE user_id = ?"), {writer});
    entry.insert(QStringLiteral("user_id"), writer);
    entry.insert(QStringLiteral("account_name"), nameOf(profile, user));
    entry.insert(QStringLiteral("avatar"), m_context.addressOf(profile.value(QStringLiteral("avatar")).toString()));
    entry.insert(QStringLiteral("gender"), profile.value(QStringLiteral("gender")).toInt());
}

ApiReply ChatMessageRoutes::invitationView(const ApiRequest& request, qint64 accountId)
{
    const QVariantMap invitation = m_context.database.row(
        QStringLiteral("SELECT club_id FROM circle_invitations WHERE id = ? AND to_id = ? AND status = 0"),
        {request.value(QStringLiteral("id")).toLongLong(), accountId});
    if (invitation.isEmpty())
        return ApiReply::refusal(ApiReply::NotFound, QStringLiteral("该邀请不存在或已处理！"));
    // The circle as its details page shows it to the invited user.
    return ApiReply::success(m_circles.circleJson(invitation.value(QStringLiteral("club_id")).toLongLong(), accountId));
}
