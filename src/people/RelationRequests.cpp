#include "people/RelationRequests.h"

#include "people/PurviewRows.h"
#include "people/rules/CommonHelpProfile.h"
#include "platform/foundation/NumberText.h"

namespace {

QVariantMap relationRequest(const QString& account, const QVariantMap& owner, int kind, const QString& roleType)
{
    return {{"request_account_name", account},
            {"user_id", RelationRequests::ownerServerId(owner)},
            {"group_flag", NumberText::integer(kind)},
            {"role_type", roleType}};
}

// Permission values join the request's own keys; a flag never replaces one of those.
void insertAll(QVariantMap& into, const QVariantMap& values)
{
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        if (!into.contains(it.key()))
            into.insert(it.key(), it.value());
}

} // namespace

bool RelationRequests::isOwnAccount(const QString& account, const QVariantMap& owner)
{
    for (const char* key : {"account_name", "user_name", "phone", "email"}) {
        const QString value = CommonHelp::textOf(owner.value(QLatin1String(key)));
        if (!value.isEmpty() && value == account)
            return true;
    }
    return false;
}

QString RelationRequests::ownerServerId(const QVariantMap& owner)
{
    return CommonHelp::textOf(owner.value(QStringLiteral("serverID")));
}

QString RelationRequests::ownerRoleType(const QVariantMap& owner)
{
    return NumberText::integer(NumberText::intValue(owner.value(QStringLiteral("role_type"))));
}

QVariantMap RelationRequests::panelRequest(const QString& account, const QVariantMap& owner, int kind)
{
    QVariantMap parameters = relationRequest(account, owner, kind, QStringLiteral("0"));
    insertAll(parameters, PurviewRows::panelValues());
    return parameters;
}

QVariantMap RelationRequests::addPageRequest(const QString& account, const QVariantMap& owner, int kind,
                                             const PurviewRows& rows)
{
    QVariantMap parameters = relationRequest(account, owner, kind, QStringLiteral("0"));
    insertAll(parameters, rows.addPageParameters());
    return parameters;
}

QString RelationRequests::accountToAsk(const QVariantMap& shownUser)
{
    const QString userName = CommonHelp::textOf(shownUser.value(QStringLiteral("username")));
    return userName.isEmpty() ? CommonHelp::textOf(shownUser.value(QStringLiteral("account_name"))) : userName;
}

QVariantMap RelationRequests::profileFriendRequest(const QVariantMap& shownUser, const QVariantMap& owner)
{
    QVariantMap parameters = relationRequest(accountToAsk(shownUser), owner, 2, ownerRoleType(owner));
    insertAll(parameters, PurviewRows::panelValues());
    return parameters;
}

QVariantMap RelationRequests::requestAnswer(const QVariantMap& owner, const QString& agree, const QString& messageId,
                                            const QVariantList& purview)
{
    QVariantMap parameters{{"user_id", ownerServerId(owner)}, {"request_flag", agree}, {"id", messageId}};
    for (const QVariant& item : purview) {
        const QVariantMap entry = item.toMap();
        const QString flag = entry.value(QStringLiteral("flag")).toString();
        if (flag.isEmpty())
            continue;
        if (!parameters.contains(flag))
            parameters.insert(flag, CommonHelp::textOf(entry.value(QStringLiteral("value"))));
    }
    return parameters;
}

QVariantMap RelationRequests::circleAnswer(const QVariantMap& owner, const QString& agree, const QString& messageId)
{
    return {{"user_id", ownerServerId(owner)},
            {"request_flag", agree},
            {"request_type", "1"},
            {"member_category_id", "0"},
            {"id", messageId}};
}

QVariantMap RelationRequests::purviewView(const QVariantMap& owner, const QString& otherServerId)
{
    return {{"request_flag", "friend"},
            {"user_id", ownerServerId(owner)},
            {"follow_user_id", otherServerId},
            {"role_type", ownerRoleType(owner)}};
}

QVariantMap RelationRequests::purviewChange(const QVariantMap& owner, const QString& otherServerId,
                                            const PurviewRows& rows)
{
    QVariantMap parameters = purviewView(owner, otherServerId);
    insertAll(parameters, rows.parameters());
    return parameters;
}
