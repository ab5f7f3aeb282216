#include "CircleRankings.h"

#include "DevServerDatabase.h"

namespace {

QString dayText(const QDate& day)
{
    return day.toString(Qt::ISODate);
}

} // namespace

std::optional<QString> CircleRankings::keptFirstDay()
{
    const QVariantMap kept = m_database.row(QStringLiteral("SELECT first_day FROM circle_week"));
    if (kept.isEmpty())
        return std::nullopt;
    return kept.value(QStringLiteral("first_day")).toString();
}

std::optional<bool> CircleRankings::weekIsKeptFor(const QDate& today)
{
    const std::optional<QString> kept = keptFirstDay();
    if (!kept)
        return std::nullopt;
    return *kept == dayText(firstDayOf(today));
}

bool CircleRankings::keepWeekFor(const QDate& today)
{
    const QString first = dayText(firstDayOf(today));
    return m_database.transaction([&] {
        // Read under the write lock: another process may have moved it meanwhile.
        const std::optional<QString> was = keptFirstDay();
        if (!was)
            return false;
        if (*was == first)
            return true;
        // Forward, the days between leave the week; back, they come into it again.
        const bool forward = *was < first;
        const QString sql = QStringLiteral(
            "UPDATE community_clubs SET week_posts = week_posts %1 (SELECT SUM(posts) FROM circle_post_days d"
            " WHERE d.club_id = community_clubs.id AND d.day >= ?1 AND d.day < ?2)"
            " WHERE id IN (SELECT club_id FROM circle_post_days WHERE day >= ?1 AND day < ?2)");
        return m_database.execute(sql.arg(forward ? QLatin1Char('-') : QLatin1Char('+')),
                                  forward ? QVariantList{*was, first} : QVariantList{first, *was})
               && m_database.execute(QStringLiteral("UPDATE circle_week SET first_day = ?"), {first});
    });
}

bool CircleRankings::countWeekAnew(const QDate& today)
{
    const QString first = dayText(firstDayOf(today));
    return m_database.execute(QStringLiteral("DELETE FROM circle_week"))
           && m_database.execute(QStringLiteral("INSERT INTO circle_week (first_day) VALUES (?)"), {first})
           && m_database.execute(QStringLiteral("UPDATE community_clubs SET week_posts = COALESCE((SELECT SUM(posts)"
                                                " FROM circle_post_days d WHERE d.club_id = community_clubs.id"
                                                " AND d.day >= ?), 0)"),
                                 {first});
}

std::optional<QList<qint64>> CircleRankings::byWeekPosts(qint64 offset, int count)
{
    return ids(QStringLiteral("SELECT id FROM community_clubs WHERE is_column = 0"
                              " ORDER BY week_posts DESC, member_count DESC, id LIMIT ? OFFSET ?"),
               {count, offset});
}

std::optional<QList<qint64>> CircleRankings::byMembers(qint64 offset, int count)
{
    return ids(QStringLiteral("SELECT id FROM community_clubs WHERE is_column = 0 ORDER BY member_count DESC, id"
                              " LIMIT ? OFFSET ?"),
               {count, offset});
}

std::optional<QList<qint64>> CircleRankings::byMembersNamed(QString text, qint64 offset, int count)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return ids(QStringLiteral("SELECT id FROM community_clubs WHERE is_column = 0 AND name LIKE ? ESCAPE '\\'"
                              " ORDER BY member_count DESC, id LIMIT ? OFFSET ?"),
               {QStringLiteral("%") + text + QStringLiteral("%"), count, offset});
}

std::optional<QList<qint64>> CircleRankings::ids(const QString& sql, const QVariantList& arguments)
{
    SqliteResultSet rows = m_database.query(sql, arguments);
    QList<qint64> found;
    while (rows.next())
        found << rows.longLongForColumnIndex(0);
    if (rows.failed())
        return std::nullopt;
    return found;
}
