#include "CommunityEntries.h"

#include "AccountRecords.h"
#include "CircleModes.h"
#include "DevServerContext.h"
#include "DevServerDatabase.h"

namespace {

const QString kCircleColumns = QStringLiteral("SELECT id, name, club_type, description, avatar FROM community_clubs");

} // namespace

QJsonObject CommunityEntries::circle(const QVariantMap& row)
{
    const qint64 id = row.value(QStringLiteral("id")).toLongLong();
    const int members = m_context.database.row(QStringLiteral("SELECT COUNT(*) AS n FROM community_club_members WHERE club_id = ?"), {id})
                            .value(QStringLiteral("n"))
                            .toInt();
    const QString code = m_context.database.row(QStringLiteral("SELECT club_code FROM circle_profiles WHERE club_id = ?"), {id})
                             .value(QStringLiteral("club_code"))
                             .toString();
    const QString name = row.value(QStringLiteral("name")).toString();
    const int type = row.value(QStringLiteral("club_type")).toInt();
    QJsonObject json{{QStringLiteral("club_id"), id},
            {QStringLiteral("user_id"), id},
            {QStringLiteral("role_type"), 2},
            {QStringLiteral("club_name"), name},
            {QStringLiteral("account_name"), name},
            {QStringLiteral("club_type"), type},
            {QStringLiteral("club_code"), code},
            {QStringLiteral("description"), row.value(QStringLiteral("description")).toString()},
            {QStringLiteral("avatar"), m_context.addressOf(row.value(QStringLiteral("avatar")).toString())},
            {QStringLiteral("category_ico"), QString()},
            {QStringLiteral("member_count"), members}};
    // A user's circle is written to at its maker's chat account, in every list as in its details.
    if (const qint64 maker = type == 0 ? makerOf(id) : 0)
        json.insert(QStringLiteral("username_im"), AccountRecords::chatAccountOfUser(maker));
    return json;
}

qint64 CommunityEntries::makerOf(qint64 clubId) const
{
    return m_context.database.row(QStringLiteral("SELECT manager_id FROM admin_circles WHERE club_id = ?"), {clubId})
        .value(QStringLiteral("manager_id"))
        .toLongLong();
}

QJsonArray CommunityEntries::memberCircles(qint64 userId, std::optional<qint64> viewerId)
{
    QString sql = kCircleColumns + QStringLiteral(" WHERE id IN (SELECT club_id FROM community_club_members WHERE user_id = ?)");
    QVariantList arguments{userId};
    if (viewerId) {
        sql += QStringLiteral(" AND ") + CircleModes::seenCircleCondition(QStringLiteral("community_clubs.id"));
        arguments << *viewerId;
    }
    QJsonArray circles;
    for (const QVariantMap& row : m_context.database.rows(sql + QStringLiteral(" ORDER BY id"), arguments))
        circles.append(circle(row));
    return circles;
}

QJsonArray CommunityEntries::columnBoards()
{
    QJsonArray boards;
    for (const QVariantMap& row : m_context.database.rows(kCircleColumns + QStringLiteral(" WHERE is_column = 1 ORDER BY id")))
        boards.append(circle(row));
    return boards;
}

QJsonArray CommunityEntries::followedExperts(qint64 userId)
{
    QJsonArray experts;
    for (const QVariantMap& row : m_context.database.rows(
             QStringLiteral("SELECT id, name, star_rating, avatar FROM community_experts WHERE id IN"
                            " (SELECT expert_id FROM community_expert_follows WHERE user_id = ?) ORDER BY id"),
             {userId}))
        experts.append(QJsonObject{{QStringLiteral("user_id"), row.value(QStringLiteral("id")).toLongLong()},
                                   {QStringLiteral("account_name"), row.value(QStringLiteral("name")).toString()},
                                   {QStringLiteral("star_rating"), row.value(QStringLiteral("star_rating")).toDouble()},
                                   {QStringLiteral("avatar"), m_context.addressOf(row.value(QStringLiteral("avatar")).toString())},
                                   {QStringLiteral("category_ico"), QString()},
                                   {QStringLiteral("role_type"), 1}});
    return experts;
}
