#include "PostDetailsRoutes.h"

#include "AccessRules.h"
#include "ApiReply.h"
#include "ApiRequest.h"
#include "DevServerDatabase.h"
#include "RouteTable.h"

#include <QJsonArray>

namespace {

bool isIdText(const QString& text)
{
    bool ok = false;
    return text.toLongLong(&ok) > 0 && ok;
}

} // namespace

void PostDetailsRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "GET", QStringLiteral("v5/healths/user_remind_list.json"), &PostDetailsRoutes::remindList);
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
        QStringLiteral("SELECT r.other_id, r.group_flag, p.account_name, p.avatar,"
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
                                 {QStringLiteral("avatar"), relation.value(QStringLiteral("avatar")).toString()},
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
