// The week's circle ranking and the circles by members read the counts the database keeps (and
// show its kept counts of members and posts): after
// every kind of change to posts and members, as the week moves on, and on a data folder of the
// server before those counts, they list what counting every circle's rows gives.
#include "DevServerFixture.h"

#include "CircleRankings.h"
#include "CircleRoutes.h"
#include "DevServerDatabase.h"
#include "DevServerMigrations.h"

#include <QDate>

#include <functional>
#include <optional>

namespace {

// The schema steps a data folder had run before the one that counts each circle's posts of the week.
constexpr int kStepsBeforeWeekCounts = 21;

using Fields = QList<QPair<QString, QString>>;

// A circle as a list shows it: its id and the counts on its row.
struct Listed
{
    qint64 id = 0;
    int members = 0;
    int posts = 0;
    bool operator==(const Listed& other) const
    {
        return id == other.id && members == other.members && posts == other.posts;
    }
};

std::ostream& operator<<(std::ostream& out, const Listed& listed)
{
    return out << listed.id << " (" << listed.members << " members, " << listed.posts << " posts)";
}

const QString kCountedMembers = QStringLiteral("(SELECT COUNT(*) FROM community_club_members m WHERE m.club_id = c.id)");
const QString kCountedPosts = QStringLiteral("(SELECT COUNT(*) FROM community_topics t WHERE t.club_id = c.id)");

QString dayText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// Both lists as the server ranked them before it kept counts, every circle's members and this
// week's posts counted at each read: what the kept counts must give. `today` sets the week.
std::vector<Listed> countedAnew(DevServerDatabase& database, const QString& flag, const QDate& today)
{
    QString order = QStringLiteral("members DESC, c.id");
    QVariantList arguments;
    if (flag == QLatin1String("week")) {
        order = QStringLiteral("(SELECT COUNT(*) FROM community_topics t WHERE t.club_id = c.id AND t.created_at >= ?) DESC, ")
                + order;
        arguments << dayText(today.addDays(-7));
    }
    std::vector<Listed> listed;
    for (const QVariantMap& row :
         database.rows(QStringLiteral("SELECT c.id, %1 AS members, %2 AS posts FROM community_clubs c WHERE c.is_column = 0"
                                      " ORDER BY %3")
                           .arg(kCountedMembers, kCountedPosts, order),
                       arguments))
        listed.push_back({row.value(QStringLiteral("id")).toLongLong(), row.value(QStringLiteral("members")).toInt(),
                          row.value(QStringLiteral("posts")).toInt()});
    return listed;
}

class CircleRankingsTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        maker = member(QStringLiteral("13800000081"));
        runner = member(QStringLiteral("13800000082"));
        walker = member(QStringLiteral("13800000083"));
        // More circles than a page holds, some alike in members and posts so that ties show.
        for (int n = 0; n < 12; ++n) {
            const ApiReply made = post(QStringLiteral("v5/healths/user_club_create.json"),
                                       as(maker, {{"club_name", QStringLiteral("夜跑%1").arg(n)}, {"description", "一起跑"},
                                                  {"club_purview", "1"}, {"back_images", ""}}));
            ASSERT_EQ(made.code(), ApiReply::Success) << made.body().toStdString();
            circles << data(made).value("club_id").toLongLong();
        }
        // Posts of the days about the week's edges: the eighth day back is out of the week, the
        // seventh back in, and so is a post dated after today.
        for (const auto& [circle, daysBack] : std::vector<std::pair<int, int>>{
                 {0, 8}, {0, 8}, {0, 8}, {1, 7}, {2, 7}, {2, 1}, {3, 0}, {4, -1}, {5, 6}, {5, 3}, {6, 14}})
            ASSERT_TRUE(writtenPost(circles.at(circle), today().addDays(-daysBack)));
        // A column board's posts rank nothing.
        ASSERT_TRUE(writtenPost(9101, today()));
        join(runner, circles.at(7));
        join(walker, circles.at(7));
        join(runner, 9001);
    }

    static QDate today() { return QDate::currentDate(); }
    DevServerDatabase& database() { return server->context().database; }

    static Fields as(const DevServerMember& who, const Fields& more)
    {
        return Fields{{"terminal_user_session_key", who.key}, {"user_id", QString::number(who.id)}} + more;
    }
    // A post of the maker's, written on `day` (as the keeper's tools or an older server write
    // them): the database counts it whoever writes.
    bool writtenPost(qint64 circle, const QDate& day)
    {
        const QString at = dayText(day) + QStringLiteral(" 21:30:00");
        return database().execute(QStringLiteral("INSERT INTO community_topics (club_id, author_id, author_name, content,"
                                                 " like_count, collect_count, review_count, created_at, updated_at)"
                                                 " VALUES (?, ?, '小明', '打卡', 0, 0, 0, ?, ?)"),
                                  {circle, maker.id, at, at});
    }
    void join(const DevServerMember& who, qint64 circle)
    {
        const ApiReply joined = post(QStringLiteral("v5/healths/club_join_exit_save.json"),
                                     as(who, {{"club_id", QString::number(circle)}, {"request_flag", "1"}, {"role_type", "0"}}));
        ASSERT_EQ(joined.code(), ApiReply::Success) << joined.body().toStdString();
    }
    ApiReply ok(const ApiReply& reply)
    {
        EXPECT_EQ(reply.code(), ApiReply::Success) << reply.body().toStdString();
        return reply;
    }
    // Every page of the list as the maker reads it, until one comes empty.
    std::vector<Listed> served(const QString& flag)
    {
        std::vector<Listed> listed;
        for (int page = 1; page < 10; ++page) {
            const ApiReply reply = get(QStringLiteral("v5/healths/club_list.json"),
                                       as(maker, {{"request_flag", flag}, {"page", QString::number(page)}}));
            EXPECT_EQ(reply.code(), ApiReply::Success) << reply.body().toStdString();
            const QVariantList circlesOnPage = data(reply).value("club_list").toList();
            if (circlesOnPage.isEmpty())
                break;
            for (const QVariant& circle : circlesOnPage)
                listed.push_back({circle.toMap().value("club_id").toLongLong(), circle.toMap().value("member_count").toInt(),
                                  circle.toMap().value("topic_count").toInt()});
        }
        return listed;
    }
    // The week's ranking as the kept counts give it for the week of `day`.
    std::vector<Listed> rankedOn(const QDate& day)
    {
        CircleRankings rankings(database());
        EXPECT_TRUE(rankings.keepWeekFor(day)) << database().lastError().toStdString();
        std::vector<Listed> listed;
        for (const qint64 id : rankings.byWeekPosts(0, 1000).value_or(QList<qint64>{})) {
            const QVariantMap counted = database().row(
                QStringLiteral("SELECT %1 AS members, %2 AS posts FROM community_clubs c WHERE c.id = ?").arg(kCountedMembers, kCountedPosts),
                {id});
            listed.push_back({id, counted.value("members").toInt(), counted.value("posts").toInt()});
        }
        return listed;
    }
    qint64 newestPostIn(qint64 circle)
    {
        return database()
            .row(QStringLiteral("SELECT MAX(id) AS id FROM community_topics WHERE club_id = ?"), {circle})
            .value("id")
            .toLongLong();
    }

    DevServerMember maker;
    DevServerMember runner;
    DevServerMember walker;
    QList<qint64> circles;
};

} // namespace

TEST_F(CircleRankingsTest, BothListsMatchEveryCircleCountedAnewAfterEachKindOfChange)
{
    ASSERT_FALSE(HasFailure());
    const struct
    {
        const char* change;
        std::function<void(CircleRankingsTest&)> make;
    } kChanges[] = {
        {"nothing yet", [](CircleRankingsTest&) {}},
        {"a post written through the app",
         [](CircleRankingsTest& t) {
             t.ok(t.post(QStringLiteral("v5/healths/topic_save.json"),
                         as(t.runner, {{"club_id", "9001"}, {"content", "今天五公里"}})));
         }},
        {"a post of the week's first day deleted",
         [](CircleRankingsTest& t) {
             t.ok(t.post(QStringLiteral("v5/healths/topic_del.json"),
                         as(t.maker, {{"topic_id", QString::number(t.newestPostIn(t.circles.at(1)))}})));
         }},
        {"a post from before the week deleted",
         [](CircleRankingsTest& t) {
             t.ok(t.post(QStringLiteral("v5/healths/topic_del.json"),
                         as(t.maker, {{"topic_id", QString::number(t.newestPostIn(t.circles.at(0)))}})));
         }},
        {"a post moved to another circle",
         [](CircleRankingsTest& t) {
             ASSERT_TRUE(t.database().execute(QStringLiteral("UPDATE community_topics SET club_id = ? WHERE id = ?"),
                                              {t.circles.at(8), t.newestPostIn(t.circles.at(5))}));
         }},
        {"a post's day moved out of the week",
         [](CircleRankingsTest& t) {
             ASSERT_TRUE(t.database().execute(QStringLiteral("UPDATE community_topics SET created_at = ? WHERE id = ?"),
                                              {dayText(today().addDays(-8)) + " 08:00:00", t.newestPostIn(t.circles.at(3))}));
         }},
        {"a member joins",
         [](CircleRankingsTest& t) { t.join(t.walker, t.circles.at(9)); }},
        {"a member leaves",
         [](CircleRankingsTest& t) {
             t.ok(t.post(QStringLiteral("v5/healths/club_join_exit_save.json"),
                         as(t.runner, {{"club_id", "9001"}, {"request_flag", "0"}, {"role_type", "0"}})));
         }},
        {"the maker removes a member",
         [](CircleRankingsTest& t) {
             t.ok(t.post(QStringLiteral("v5/healths/user_club_member_del.json"),
                         as(t.maker, {{"club_id", QString::number(t.circles.at(7))}, {"view_id", QString::number(t.walker.id)}})));
         }},
        {"a family member in a circle deleted with his account's other rows",
         [](CircleRankingsTest& t) {
             const ApiReply saved = t.ok(t.post(
                 QStringLiteral("v5/user_profiles/save.json"),
                 {{"terminal_user_session_key", t.runner.key}, {"user_id", ""}, {"nick_name", "妈妈"}, {"gender", "0"},
                  {"height", "160"}, {"birthday", "1965-01-02"}, {"waistline", "70"}, {"hip", "90"},
                  {"user_profile_type", "2"}, {"category_type", "0"}, {"avatar", ""}}));
             const qint64 mother = data(saved).value("user").toMap().value("id").toLongLong();
             ASSERT_NE(mother, 0);
             const DevServerMember asMother{t.runner.login, t.runner.key, mother};
             for (const qint64 circle : {t.circles.at(10), t.circles.at(11)})
                 t.join(asMother, circle);
             ASSERT_EQ(t.database()
                           .row(QStringLiteral("SELECT COUNT(*) AS n FROM community_club_members WHERE user_id = ?"), {mother})
                           .value("n")
                           .toInt(),
                       2);
             t.ok(t.put(QStringLiteral("v5/users/delete_second_level_users.json"),
                        {{"terminal_user_session_key", t.runner.key}, {"user_id", QString::number(mother)}}));
         }},
        {"a circle with posts and members deleted",
         [](CircleRankingsTest& t) {
             t.ok(t.post(QStringLiteral("v5/healths/user_club_del.json"),
                         as(t.maker, {{"club_id", QString::number(t.circles.at(2))}})));
         }},
    };
    for (const auto& step : kChanges) {
        SCOPED_TRACE(step.change);
        step.make(*this);
        ASSERT_FALSE(HasFailure());
        for (const QString& flag : {QStringLiteral("week"), QStringLiteral("top")}) {
            SCOPED_TRACE(flag.toStdString());
            const std::vector<Listed> expected = countedAnew(database(), flag, today());
            ASSERT_GT(expected.size(), size_t(CircleRoutes::pageSize));
            EXPECT_EQ(served(flag), expected);
        }
    }
}

TEST_F(CircleRankingsTest, TheWeekMovesOnAsDaysPassAndBackWhenTheClockIsPutBack)
{
    ASSERT_FALSE(HasFailure());
    // Each a day the server asks for in turn, after the days before it; a post is written on
    // some of them while the week kept is still that of the day before.
    const struct
    {
        int days;  // from today
        std::optional<int> postedDaysBack = std::nullopt;  // a post this many days before that day
    } kDays[] = {{1}, {2, 0}, {7}, {8, 7}, {9}, {30, 0}, {-3, 8}, {-2, 1}};
    for (const auto& day : kDays) {
        const QDate asked = today().addDays(day.days);
        SCOPED_TRACE(dayText(asked).toStdString());
        if (day.postedDaysBack)
            ASSERT_TRUE(writtenPost(circles.at(6), asked.addDays(-*day.postedDaysBack)));
        EXPECT_EQ(rankedOn(asked), countedAnew(database(), "week", asked));
    }
    // Back on today's week the list the app reads follows, and stays on it.
    EXPECT_EQ(served("week"), countedAnew(database(), "week", today()));
    EXPECT_EQ(database().row(QStringLiteral("SELECT first_day FROM circle_week")).value("first_day").toString(),
              dayText(today().addDays(-7)));
}

TEST_F(CircleRankingsTest, AWeekTheDatabaseCannotKeepIsAFaultNotAnEmptyList)
{
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(database().execute(QStringLiteral("DELETE FROM circle_week")));
    const ApiReply reply = get(QStringLiteral("v5/healths/club_list.json"), as(maker, {{"request_flag", "week"}, {"page", "1"}}));
    EXPECT_EQ(reply.code(), ApiReply::ServerFault) << reply.body().toStdString();
    // The list by members needs no week.
    EXPECT_FALSE(served("top").empty());
}

// A folder of the server before it kept the week's counts: its posts and members written as that
// server wrote them, then opened by this one.
TEST(CircleRankingsMigrationTest, AFolderOfTheServerBeforeTheWeekCountsRanksAsCountingGives)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDate today = QDate::currentDate();
    {
        DevServerDatabase previous(folder.path());
        QString error;
        ASSERT_TRUE(previous.open(&error)) << error.toStdString();
        // Back to the schema one step before: the step's table, index, triggers and column were
        // all it added (the steps after it change nothing of these).
        for (const char* statement :
             {"DROP TRIGGER circle_posts_kept_in", "DROP TRIGGER circle_posts_kept_out", "DROP TRIGGER circle_posts_kept_moved",
              "DROP INDEX community_clubs_by_week_posts", "DROP TABLE circle_week",
              "ALTER TABLE community_clubs DROP COLUMN week_posts", "ALTER TABLE community_clubs DROP COLUMN post_count"})
            ASSERT_TRUE(previous.execute(QString::fromLatin1(statement))) << statement << ": "
                                                                          << previous.lastError().toStdString();
        ASSERT_TRUE(previous.execute(QStringLiteral("PRAGMA user_version = %1").arg(kStepsBeforeWeekCounts)));
        for (const char* statement :
             {"INSERT INTO users (id, login, created_at) VALUES (501, 'a', '2026-01-01 00:00:00'),"
              " (502, 'b', '2026-01-01 00:00:00'), (503, 'c', '2026-01-01 00:00:00')",
              "INSERT INTO community_clubs (id, name, club_type, description) VALUES (601, '甲', 0, ''), (602, '乙', 0, ''),"
              " (603, '丙', 0, ''), (604, '丁', 0, '')",
              "INSERT INTO community_club_members VALUES (601, 501), (602, 501), (602, 502), (603, 503), (9202, 502)"})
            ASSERT_TRUE(previous.execute(QString::fromLatin1(statement))) << statement;
        for (const auto& [circle, daysBack] :
             std::vector<std::pair<int, int>>{{601, 0}, {601, 8}, {602, 7}, {603, 2}, {603, 3}, {604, 9}, {604, 20}, {9101, 0}})
            ASSERT_TRUE(previous.execute(QStringLiteral("INSERT INTO community_topics (club_id, author_id, author_name, content,"
                                                        " like_count, collect_count, review_count, created_at, updated_at)"
                                                        " VALUES (?, 501, '甲', '旧', 0, 0, 0, ?, ?)"),
                                         {circle, dayText(today.addDays(-daysBack)) + " 12:00:00",
                                          dayText(today.addDays(-daysBack)) + " 12:00:00"}));
    }
    DevServerDatabase database(folder.path());
    QString error;
    ASSERT_TRUE(database.open(&error)) << error.toStdString();
    EXPECT_EQ(DevServerMigrations::versionOf(database), DevServerMigrations::latestVersion());
    CircleRankings rankings(database);
    const QList<qint64> week = rankings.byWeekPosts(0, 1000).value_or(QList<qint64>{});
    QList<qint64> counted;
    for (const Listed& listed : countedAnew(database, "week", today))
        counted << listed.id;
    EXPECT_EQ(week, counted);
    // Two posts this week, then one each (the more members first), then none.
    QList<qint64> written;
    for (const qint64 id : week)
        if (id > 600 && id < 605)
            written << id;
    EXPECT_EQ(written, (QList<qint64>{603, 602, 601, 604}));
    // The week it counted is today's: a read today moves nothing.
    EXPECT_EQ(database.row(QStringLiteral("SELECT first_day FROM circle_week")).value("first_day").toString(),
              dayText(today.addDays(-7)));
}
