#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

class DevServerDatabase;

// Which circles a page of the circle lists holds, column boards aside: the week's ranking, the
// circles by members and those whose name holds a text. Each page is read along an index of
// counts the database keeps on the circle whoever writes, whatever the number of circles and
// members: its members (community_clubs.member_count) and its posts of this week
// (community_clubs.week_posts).
//
// This week is the seven days before today and today, a post counting by the day of its
// created_at (a later day counts as well). The week's counts are kept against the first day of
// the week the database stores (circle_week); as days pass the week moves on and the posts of
// the days that left it are taken off by the count of each circle's day (circle_post_days).
class CircleRankings
{
public:
    explicit CircleRankings(DevServerDatabase& database) : m_database(database) {}

    static QDate firstDayOf(const QDate& today) { return today.addDays(-7); }

    // Whether the week's counts are those of the week of `today`; nothing when it could not be read.
    std::optional<bool> weekIsKeptFor(const QDate& today);
    // Moves the week's counts to the week of `today` (back as well, where the clock was put
    // back); false when they could not be moved, as they were.
    bool keepWeekFor(const QDate& today);
    // Counts every circle's posts of the week of `today` anew, inside the caller's transaction:
    // for a data folder that kept no such counts.
    bool countWeekAnew(const QDate& today);

    // Pages of `count` circles from `offset`; nothing when they could not be read. The week's
    // ranking goes by the posts of the week last kept, then members, then id; the others by
    // members, then id.
    std::optional<QList<qint64>> byWeekPosts(qint64 offset, int count);
    std::optional<QList<qint64>> byMembers(qint64 offset, int count);
    // The text is matched literally, its wildcards never part of the query.
    std::optional<QList<qint64>> byMembersNamed(QString text, qint64 offset, int count);

private:
    // The first day of the week the counts are kept for; nothing when it could not be read.
    std::optional<QString> keptFirstDay();
    std::optional<QList<qint64>> ids(const QString& sql, const QVariantList& arguments);

    DevServerDatabase& m_database;
};
