#include "AccessRules.h"

#include "DevServerDatabase.h"

bool AccessRules::isHousehold(qint64 accountId, qint64 userId) const
{
    return !m_database
                .row(QStringLiteral("SELECT id FROM users WHERE id = ? AND (id = ? OR owner_id = ?)"),
                     {userId, accountId, accountId})
                .isEmpty();
}

int AccessRules::relationGroup(qint64 accountId, qint64 otherId) const
{
    const QVariantMap row = m_database.row(
        QStringLiteral("SELECT group_flag FROM relations WHERE user_id = ? AND other_id = ?"), {accountId, otherId});
    return row.isEmpty() ? 0 : row.value(QStringLiteral("group_flag")).toInt();
}

bool AccessRules::opens(qint64 ownerId, qint64 viewerId, const QString& flag) const
{
    if (relationGroup(viewerId, ownerId) == 0)
        return false;
    const QVariantMap row = m_database.row(
        QStringLiteral("SELECT value FROM purviews WHERE user_id = ? AND other_id = ? AND flag = ?"),
        {ownerId, viewerId, flag});
    if (row.isEmpty())
        return flag == QLatin1String("my_info");
    return row.value(QStringLiteral("value")).toInt() == 1;
}

bool AccessRules::mayReadMeasurements(qint64 accountId, qint64 userId) const
{
    return isHousehold(accountId, userId) || opens(userId, accountId, QStringLiteral("my_measuring"));
}

bool AccessRules::mayWeigh(qint64 accountId, qint64 userId) const
{
    return isHousehold(accountId, userId) || relationGroup(accountId, userId) == 1;
}

bool AccessRules::mayReadProfile(qint64 accountId, qint64 userId) const
{
    return isHousehold(accountId, userId) || opens(userId, accountId, QStringLiteral("my_info"));
}

bool AccessRules::managesCircleOf(qint64 managerId, qint64 memberId) const
{
    return !m_database
                .row(QStringLiteral("SELECT 1 FROM admin_circles a JOIN community_club_members m ON m.club_id = a.club_id"
                                    " WHERE a.manager_id = ? AND m.user_id = ? LIMIT 1"),
                     {managerId, memberId})
                .isEmpty();
}

bool AccessRules::opensProfileToCircleOf(qint64 memberId, qint64 managerId) const
{
    return !m_database
                .row(QStringLiteral("SELECT 1 FROM admin_circles a JOIN community_club_members m ON m.club_id = a.club_id"
                                    " JOIN circle_member_purviews p ON p.club_id = a.club_id AND p.user_id = m.user_id"
                                    " WHERE a.manager_id = ? AND m.user_id = ? AND p.flag = 'my_info' AND p.value = '1'"
                                    " LIMIT 1"),
                     {managerId, memberId})
                .isEmpty();
}

bool AccessRules::mayKnowScale(qint64 accountId, const QString& mac) const
{
    // The binders: the account, the account its members' logins belong to, and related accounts.
    return !m_database
                .row(QStringLiteral("SELECT 1 FROM devices WHERE mac = ? AND (user_id = ? "
                                    "OR user_id = (SELECT owner_id FROM users WHERE id = ?) "
                                    "OR user_id IN (SELECT other_id FROM relations WHERE user_id = ?)) LIMIT 1"),
                     {mac, accountId, accountId, accountId})
                .isEmpty();
}
