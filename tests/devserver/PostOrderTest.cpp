// The lists that read posts source by source (every post a viewer may see, newest activity or
// most likes first: the public circles' along their own index, beside the circles not public he
// is in and his own; the posts of the circles a user is in) hold the very posts, in the very
// order, that one plain query over all posts finds: for a member and an outsider of a circle that
// is not public, for an author who left it, on every page, with ties in time and in likes, as
// circles close and open and posts move, and in a folder from before posts kept their circle's
// mode. A page's posts name each person as what he is (a user, an expert, a circle's own
// account), and each statement of a page walks the page's ids first whatever the statistics
// SQLite plans by say: those of the rows it holds, or of a database a fraction of its size.
#include "DevServerFixture.h"

#include "CommunityTopics.h"
#include "DevServerDatabase.h"
#include "PostDictionaries.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <tuple>
#include <vector>

namespace {

// The plain queries: each post tested against the viewer one by one.
const QString kSeen = QStringLiteral(
    "(COALESCE((SELECT purview FROM circle_profiles WHERE club_id = t.club_id),"
    " (SELECT purview FROM admin_circles WHERE club_id = t.club_id), 1) <> 4"
    " OR ?1 IN (SELECT m.user_id FROM community_club_members m WHERE m.club_id = t.club_id UNION ALL SELECT t.author_id))");

class PostOrderTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        DevServerDatabase& db = server->context().database;
        CommunityTopics topics(server->context());
        insider = member(QStringLiteral("13800000901")).id;
        outsider = member(QStringLiteral("13800000902")).id;
        leaver = member(QStringLiteral("13800000903")).id;
        // A circle that is not public (made by the insider), one that admits by request, and a
        // circle id no circle row holds.
        for (const auto& [club, mode] : {std::pair<qint64, int>{801, 4}, {802, 2}}) {
            ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO community_clubs (id, name, club_type, description) VALUES (?, '圈', 0, '')"),
                                   {club}));
            ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO admin_circles VALUES (?, ?, ?, '', 0, '2026-01-01T00:00:00')"),
                                   {club, insider, mode}));
        }
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO community_club_members VALUES (801, ?), (801, ?), (802, ?)"),
                               {insider, leaver, outsider}));
        // Posts in every circle by every one of them, several to a second, liked in ties.
        const qint64 clubs[] = {801, 802, 803, 9001, 9002, 801, 801};
        const qint64 authors[] = {insider, leaver, outsider};
        for (int i = 0; i < 42; ++i) {
            CommunityTopics::NewTopic topic;
            topic.clubId = clubs[i % 7];
            topic.authorId = authors[i % 3];
            topic.content = QStringLiteral("第%1条").arg(i);
            const qint64 id = topics.addTopic(topic);
            ASSERT_GT(id, 0);
            ASSERT_TRUE(db.execute(QStringLiteral("UPDATE community_topics SET updated_at = ? WHERE id = ?"),
                                   {QStringLiteral("2026-12-10 08:%1:00").arg(i / 3, 2, 10, QLatin1Char('0')), id}));
            for (int liker = 0; liker < i % 4; ++liker)
                ASSERT_TRUE(topics.setLiked(id, authors[liker % 3] + (liker / 3) * 1000, true));
        }
        // The leaver is out of the circle now; his posts there stay his to see.
        ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM community_club_members WHERE club_id = 801 AND user_id = ?"), {leaver}));
    }

    QList<qint64> plain(const QString& sql, const QVariantList& arguments)
    {
        QList<qint64> ids;
        for (const QVariantMap& row : server->context().database.rows(sql, arguments))
            ids << row.value(QStringLiteral("id")).toLongLong();
        return ids;
    }

    // A page as a plain query finds it: the newest `limit` of the posts `where` holds (its ?1 the
    // viewer), before `before` when given, and when that fills the page, the rest of its last
    // post's second, which the next page, asked for by that second alone, would never reach.
    QList<qint64> plainPage(const QString& where, qint64 viewer, int limit, const QString& before)
    {
        QList<qint64> page = plain(QStringLiteral("SELECT t.id FROM community_topics t WHERE ") + where
                                       + (before.isEmpty() ? QString() : QStringLiteral(" AND t.updated_at < ?3"))
                                       + QStringLiteral(" ORDER BY t.updated_at DESC, t.id DESC LIMIT ?2"),
                                   before.isEmpty() ? QVariantList{viewer, limit} : QVariantList{viewer, limit, before});
        if (page.size() < limit)
            return page;
        const QString second = server->context().database.row(QStringLiteral("SELECT updated_at FROM community_topics WHERE id = ?"),
                                                               {page.last()}).value(QStringLiteral("updated_at")).toString();
        page += plain(QStringLiteral("SELECT t.id FROM community_topics t WHERE ") + where
                          + QStringLiteral(" AND t.updated_at = ?3 AND t.id < ?2 ORDER BY t.id DESC"),
                      {viewer, page.last(), second});
        return page;
    }

    // The statistics SQLite plans by, left in the folder for the server started on it again.
    enum class Statistics { None, OfItsRows, OfASmallerDatabase };
    static const char* nameOf(Statistics statistics)
    {
        switch (statistics) {
        case Statistics::None: return "no statistics";
        case Statistics::OfItsRows: return "statistics of the rows it holds";
        case Statistics::OfASmallerDatabase: return "statistics of a database of two rows a table";
        }
        return "";
    }
    static constexpr Statistics kEveryStatistics[] = {Statistics::None, Statistics::OfItsRows, Statistics::OfASmallerDatabase};

    void restartWith(Statistics statistics)
    {
        DevServerDatabase& db = server->context().database;
        if (statistics == Statistics::None) {
            ASSERT_TRUE(db.execute(QStringLiteral("DROP TABLE IF EXISTS sqlite_stat1")));
        } else {
            ASSERT_TRUE(db.execute(QStringLiteral("ANALYZE")));
        }
        if (statistics == Statistics::OfASmallerDatabase) {
            // What ANALYZE writes of a table of two rows: each index's columns pick one of them.
            for (const QVariantMap& row : db.rows(QStringLiteral("SELECT tbl, idx, stat FROM sqlite_stat1"))) {
                QStringList fields = row.value(QStringLiteral("stat")).toString().split(u' ');
                for (QString& field : fields)
                    field = QStringLiteral("1");
                fields.first() = QStringLiteral("2");
                ASSERT_TRUE(db.execute(QStringLiteral("UPDATE sqlite_stat1 SET stat = ? WHERE tbl = ? AND idx IS ?"),
                                       {fields.join(u' '), row.value(QStringLiteral("tbl")), row.value(QStringLiteral("idx"))}));
            }
        }
        restartServer();
    }

    // Every list of every viewer, on every page and at several page sizes, against plain queries.
    void expectListsAsPlainQueriesFind()
    {
        CommunityTopics topics(server->context());
        const struct {
            const char* who;
            qint64 viewer;
        } viewers[] = {{"a member of the circle that is not public", insider},
                       {"an account outside it", outsider},
                       {"an author who left it", leaver},
                       {"an account with no post", 424242}};
        for (const auto& v : viewers) {
            for (const int limit : {1, 4, 20, 100}) {
                SCOPED_TRACE(std::string(v.who) + ", limit " + std::to_string(limit));
                // Every page of the newest, page after page, as the app asks for them.
                QString before;
                for (int page = 0; page < 50; ++page) {
                    CommunityTopics::Query query;
                    query.visibleTo = v.viewer;
                    query.updatedBefore = before;
                    query.limit = limit;
                    const QList<qint64> ids = topics.topicIds(query);
                    EXPECT_EQ(ids, plainPage(kSeen, v.viewer, limit, before)) << "page " << page;
                    if (ids.isEmpty())
                        break;
                    before = server->context().database.row(QStringLiteral("SELECT updated_at FROM community_topics WHERE id = ?"),
                                                             {ids.last()}).value(QStringLiteral("updated_at")).toString();
                }
                EXPECT_EQ(topics.mostLiked(v.viewer, limit),
                          plain(QStringLiteral("SELECT t.id FROM community_topics t WHERE ") + kSeen
                                    + QStringLiteral(" ORDER BY (SELECT COUNT(*) FROM community_topic_likes l WHERE l.topic_id = t.id)"
                                                     " DESC, t.id LIMIT ?2"),
                                {v.viewer, limit}));
                CommunityTopics::Query mine;
                mine.memberOf = v.viewer;
                mine.visibleTo = v.viewer;
                mine.limit = limit;
                EXPECT_EQ(topics.topicIds(mine),
                          plainPage(QStringLiteral("t.club_id IN (SELECT club_id FROM community_club_members WHERE user_id = ?1) AND ")
                                        + kSeen,
                                    v.viewer, limit, QString()));
            }
        }
    }

    qint64 insider = 0;
    qint64 outsider = 0;
    qint64 leaver = 0;
};

} // namespace

TEST_F(PostOrderTest, CircleByCircleListsHoldWhatOnePlainQueryFinds)
{
    for (const Statistics statistics : kEveryStatistics) {
        SCOPED_TRACE(nameOf(statistics));
        restartWith(statistics);
        ASSERT_FALSE(HasFatalFailure());
        expectListsAsPlainQueriesFind();
    }
    // The lists do differ between the viewers.
    CommunityTopics topics(server->context());
    EXPECT_NE(topics.mostLiked(insider, 100), topics.mostLiked(outsider, 100));
}

// Whoever writes a circle's mode or a post's circle, and however: the maker's row and the
// profile's (which holds where both are), set, changed and dropped.
TEST_F(PostOrderTest, ListsFollowCirclesThatCloseOrOpenAndPostsThatMove)
{
    DevServerDatabase& db = server->context().database;
    const struct {
        const char* change;
        const char* sql;
    } changes[] = {
        {"the maker closes the circle that admits by request", "UPDATE admin_circles SET purview = 4 WHERE club_id = 802"},
        {"a profile row opens the circle that is not public",
         "INSERT INTO circle_profiles (club_id, club_code, purview) VALUES (801, 'C801', 1)"},
        {"the maker's row closes it: the profile's holds", "UPDATE admin_circles SET purview = 4 WHERE club_id = 801"},
        {"the profile closes it", "UPDATE circle_profiles SET purview = 4 WHERE club_id = 801"},
        {"the maker's row opens it: the profile's holds", "UPDATE admin_circles SET purview = 1 WHERE club_id = 801"},
        {"the profile goes: the maker's row holds", "DELETE FROM circle_profiles WHERE club_id = 801"},
        {"a circle with no row gets a profile that is not public",
         "INSERT INTO circle_profiles (club_id, club_code, purview) VALUES (803, 'C803', 4)"},
        {"its profile is replaced by an open one",
         "INSERT OR REPLACE INTO circle_profiles (club_id, club_code, purview) VALUES (803, 'C803', 1)"},
        {"and by one that is not public again",
         "INSERT OR REPLACE INTO circle_profiles (club_id, club_code, purview) VALUES (803, 'C803', 4)"},
        {"the profile moves to a circle with no posts: the circle admits anyone again",
         "UPDATE circle_profiles SET club_id = 804 WHERE club_id = 803"},
        {"posts move into the closed circle", "UPDATE community_topics SET club_id = 802 WHERE club_id = 9001"},
        {"the closed circle's maker's row goes: it admits anyone", "DELETE FROM admin_circles WHERE club_id = 802"},
        {"the seeded circle closes", "UPDATE circle_profiles SET purview = 4 WHERE club_id = 9002"},
        {"a post moves out of it", "UPDATE community_topics SET club_id = 9001 WHERE id ="
                                   " (SELECT MAX(id) FROM community_topics WHERE club_id = 9002)"},
    };
    for (const auto& step : changes) {
        SCOPED_TRACE(step.change);
        ASSERT_TRUE(db.execute(QString::fromUtf8(step.sql))) << db.lastError().toStdString();
        expectListsAsPlainQueriesFind();
    }
}

// The steps a folder had run before its posts kept whether their circle is public.
constexpr int kStepsBeforePostsKeptTheirCirclesMode = 17;

// A folder of a server from before posts kept whether their circle is public: its posts, some in
// a circle that is not public, are listed as before once it opens; the step runs again over its
// own schema.
TEST_F(PostOrderTest, AFolderFromBeforePostsKeptTheirCirclesModeListsTheSamePosts)
{
    DevServerDatabase& db = server->context().database;
    QStringList dropped;
    for (const QVariantMap& row : db.rows(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'index')"
                                                         " AND sql LIKE '%in_public_circle%' OR name = 'community_club_members_by_user'"
                                                         " OR name = 'community_topics_by_author_likes'")))
        dropped << QStringLiteral("DROP %1 %2").arg(row.value("type").toString().toUpper(), row.value("name").toString());
    ASSERT_EQ(dropped.size(), 12);
    for (const QString& drop : dropped)
        ASSERT_TRUE(db.execute(drop)) << drop.toStdString();
    ASSERT_TRUE(db.execute(QStringLiteral("ALTER TABLE community_topics DROP COLUMN in_public_circle")));
    ASSERT_TRUE(db.execute(QStringLiteral("PRAGMA user_version = %1").arg(kStepsBeforePostsKeptTheirCirclesMode)));
    restartServer();
    ASSERT_FALSE(HasFatalFailure());
    expectListsAsPlainQueriesFind();

    ASSERT_TRUE(server->context().database.execute(
        QStringLiteral("PRAGMA user_version = %1").arg(kStepsBeforePostsKeptTheirCirclesMode)));
    restartServer();
    ASSERT_FALSE(HasFatalFailure());
    expectListsAsPlainQueriesFind();
}

// The plan SQLite makes of each statement of a page: the page's ids first, then each table found
// by its key in the order the page shows its items, never a table walked whole nor a sort.
TEST_F(PostOrderTest, EveryStatementOfAPageWalksItsIdsFirstWhateverTheStatistics)
{
    const std::map<std::string, QStringList> plans{
        {"posts", {"SCAN j VIRTUAL TABLE INDEX 1:", "SEARCH t USING INTEGER PRIMARY KEY (rowid=?)",
                   "SEARCH c USING INTEGER PRIMARY KEY (rowid=?) LEFT-JOIN"}},
        {"likers", {"SCAN j VIRTUAL TABLE INDEX 1:", "SEARCH l USING COVERING INDEX community_topic_likes_in_order (topic_id=?)"}},
        {"collectors",
         {"SCAN j VIRTUAL TABLE INDEX 1:", "SEARCH k USING COVERING INDEX sqlite_autoindex_community_topic_collects_1 (topic_id=?)"}},
        {"pictures", {"SCAN j VIRTUAL TABLE INDEX 1:", "SEARCH p USING INDEX sqlite_autoindex_community_topic_pictures_1 (topic_id=?)"}},
        {"reviews", {"SCAN j VIRTUAL TABLE INDEX 1:", "SEARCH r USING COVERING INDEX community_topic_reviews_by_topic (topic_id=?)",
                     "SEARCH p USING INDEX sqlite_autoindex_community_review_pictures_1 (review_id=?) LEFT-JOIN"}},
        {"people", {"SCAN j VIRTUAL TABLE INDEX 1:", "SEARCH p USING INDEX sqlite_autoindex_profiles_1 (user_id=?) LEFT-JOIN",
                    "SEARCH e USING INTEGER PRIMARY KEY (rowid=?) LEFT-JOIN", "SEARCH c USING INTEGER PRIMARY KEY (rowid=?) LEFT-JOIN",
                    "SEARCH u USING INTEGER PRIMARY KEY (rowid=?) LEFT-JOIN"}},
        {"names", {"SCAN j VIRTUAL TABLE INDEX 1:", "SEARCH p USING INDEX sqlite_autoindex_profiles_1 (user_id=?) LEFT-JOIN",
                   "CORRELATED SCALAR SUBQUERY 1", "SEARCH community_experts USING INTEGER PRIMARY KEY (rowid=?)",
                   "CORRELATED SCALAR SUBQUERY 2", "SEARCH community_clubs USING INTEGER PRIMARY KEY (rowid=?)"}},
    };
    // Many more marks and reviews than posts, as a community in use holds.
    DevServerDatabase& db = server->context().database;
    ASSERT_TRUE(db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                                          " INSERT INTO community_topic_likes SELECT t.id, 100000 + n.i, '2026-12-11 08:00:00'"
                                          " FROM n JOIN community_topics t ON t.id = (SELECT MIN(id) FROM community_topics) + n.i % 40")));
    for (const Statistics statistics : kEveryStatistics) {
        SCOPED_TRACE(nameOf(statistics));
        restartWith(statistics);
        ASSERT_FALSE(HasFatalFailure());
        for (const auto& [name, sql] : PostDictionaries::statements()) {
            SCOPED_TRACE(name);
            QStringList plan;
            for (const QVariantMap& step : server->context().database.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, {QString()}))
                plan << step.value(QStringLiteral("detail")).toString();
            ASSERT_TRUE(plans.count(name)) << "no plan is expected of it";
            EXPECT_EQ(plan.join(u'\n').toStdString(), plans.at(name).join(u'\n').toStdString());
        }
    }
}

TEST_F(PostOrderTest, MostLikedFollowsLikesTakenBackAndPostsDeleted)
{
    CommunityTopics topics(server->context());
    const QList<qint64> first = topics.mostLiked(outsider, 3);
    ASSERT_EQ(first.size(), 3);
    // The most liked loses its likes, the last one gains many: the order follows.
    for (const qint64 liker : {insider, leaver, outsider, qint64(1000 + insider), qint64(1000 + leaver)})
        topics.setLiked(first.first(), liker, false);
    for (qint64 liker = 5000; liker < 5006; ++liker)
        ASSERT_TRUE(topics.setLiked(first.last(), liker, true));
    ASSERT_TRUE(topics.remove(first.at(1)));
    const QList<qint64> after = topics.mostLiked(outsider, 3);
    EXPECT_EQ(after.first(), first.last());
    EXPECT_FALSE(after.contains(first.at(1)));
    EXPECT_EQ(after, plain(QStringLiteral("SELECT t.id FROM community_topics t WHERE ") + kSeen
                               + QStringLiteral(" ORDER BY (SELECT COUNT(*) FROM community_topic_likes l WHERE l.topic_id = t.id)"
                                                " DESC, t.id LIMIT 3"),
                           {outsider}));
}

TEST_F(PostOrderTest, APagesPostsNameEveryKindOfPersonAndCarryTheirReviewsPictures)
{
    CommunityTopics topics(server->context());
    DevServerDatabase& db = server->context().database;
    // An expert and a circle's own account write too.
    const qint64 expert = 9501;
    const qint64 circleAccount = 801;
    CommunityTopics::NewTopic topic;
    topic.clubId = 9001;
    topic.authorId = expert;
    topic.content = QStringLiteral("看图");
    topic.pictures = {QStringLiteral("topics/a.jpg"), QStringLiteral("https://elsewhere.example/b.jpg")};
    const qint64 id = topics.addTopic(topic);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(db.execute(QStringLiteral("UPDATE community_topics SET updated_at = '2027-01-01 00:00:00' WHERE id = ?"), {id}));
    for (const qint64 liker : {insider, expert, circleAccount})
        ASSERT_TRUE(topics.setLiked(id, liker, true));
    CommunityTopics::NewReview comment;
    comment.topicId = id;
    comment.userId = insider;
    comment.content = QStringLiteral("好图");
    comment.pictures = {QStringLiteral("reviews/c.jpg"), QStringLiteral("reviews/d.jpg")};
    const qint64 commentId = topics.addReview(comment);
    CommunityTopics::NewReview reply;
    reply.topicId = id;
    reply.userId = circleAccount;
    reply.content = QStringLiteral("谢谢");
    reply.topicTo = expert;
    reply.reId = commentId;
    reply.reIdSecond = commentId;
    ASSERT_GT(topics.addReview(reply), 0);

    CommunityTopics::Query query;
    query.visibleTo = outsider;
    query.limit = 1;
    const QList<qint64> page = topics.topicIds(query);
    ASSERT_EQ(page, QList<qint64>{id});
    const QJsonObject post = QJsonDocument::fromJson(topics.postListJson(page, outsider)).array().first().toObject();
    const auto thumbs = [](const QJsonValue& list) {
        QStringList out;
        for (const QJsonValue& picture : list.toArray())
            out << picture.toObject().value("thumb").toString();
        return out;
    };
    EXPECT_EQ(thumbs(post.value("img_list")),
              (QStringList{"http://127.0.0.1:9/files/topics/a.jpg", "https://elsewhere.example/b.jpg"}));
    EXPECT_EQ(post.value("user_info").toObject().value("role_type").toInt(), 1);
    EXPECT_EQ(post.value("user_info").toObject().value("account_name").toString(), QStringLiteral("王营养师"));
    QStringList likers;
    for (const QJsonValue& liker : post.value("like_list").toArray())
        likers << liker.toObject().value("account_name").toString();
    EXPECT_EQ(likers.size(), 3);
    EXPECT_TRUE(likers.contains(QStringLiteral("王营养师")));
    EXPECT_TRUE(likers.contains(QStringLiteral("圈")));
    const QJsonArray thread = post.value("review_list").toArray().first().toArray();
    ASSERT_EQ(thread.size(), 2);
    EXPECT_EQ(thumbs(thread.at(0).toObject().value("img_list")),
              (QStringList{"http://127.0.0.1:9/files/reviews/c.jpg", "http://127.0.0.1:9/files/reviews/d.jpg"}));
    EXPECT_TRUE(thread.at(1).toObject().value("img_list").toArray().isEmpty());
    EXPECT_EQ(thread.at(1).toObject().value("role_type").toInt(), 2) << "a circle's own account";
    EXPECT_EQ(thread.at(1).toObject().value("account_name").toString(), QStringLiteral("圈"));
    EXPECT_EQ(thread.at(1).toObject().value("topic_to_name").toString(), QStringLiteral("王营养师"));
    EXPECT_EQ(thread.at(1).toObject().value("topic_to_role_type").toInt(), 1);
}

// A page's posts in any order, one of them twice and one gone: each place holds its own post's
// likers (first liked first, ties by the liker), collects, pictures and review threads with their
// pictures, and every person by the one name he has, whichever way the page names him; with no
// statistics, with those of the rows it holds and with those of a smaller database alike.
TEST_F(PostOrderTest, EachPlaceOfAPageHoldsItsOwnPostsMarksPicturesAndThreads)
{
    CommunityTopics topics(server->context());
    DevServerDatabase& db = server->context().database;
    const qint64 expert = 9501;
    const qint64 circleAccount = 801;
    const qint64 nobody = 424242;
    const std::map<qint64, QString> names{{insider, QStringLiteral("里面的人")}, {outsider, QStringLiteral("外面的人")},
                                          {leaver, QStringLiteral("走了的人")}, {expert, QStringLiteral("王营养师")},
                                          {circleAccount, QStringLiteral("圈")}, {nobody, QString()}};
    for (const qint64 member : {insider, outsider, leaver})
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE profiles SET account_name = ? WHERE user_id = ?"), {names.at(member), member}));
    const auto publish = [&](qint64 author, const QStringList& pictures) {
        CommunityTopics::NewTopic topic;
        topic.clubId = 9001;
        topic.authorId = author;
        topic.content = QStringLiteral("帖子");
        topic.pictures = pictures;
        return topics.addTopic(topic);
    };
    const qint64 pictured = publish(insider, {QStringLiteral("p/1.png"), QStringLiteral("p/2.png"), QStringLiteral("p/3.png")});
    const qint64 bare = publish(insider, {});
    const qint64 byExpert = publish(expert, {QStringLiteral("https://elsewhere.example/e.png")});
    const qint64 unmarked = publish(outsider, {});
    const qint64 gone = publish(leaver, {QStringLiteral("p/gone.png")});
    // Liked out of the order the likes were given, two of them in the same second.
    const std::vector<std::tuple<qint64, qint64, const char*>> likes{
        {pictured, nobody, "2026-05-01 10:00:03"},   {pictured, leaver, "2026-05-01 10:00:01"},
        {pictured, outsider, "2026-05-01 10:00:01"}, {pictured, expert, "2026-05-01 09:00:00"},
        {pictured, circleAccount, "2026-05-01 10:00:02"}, {byExpert, insider, "2026-05-02 08:00:00"},
        {gone, outsider, "2026-05-02 08:00:00"}};
    for (const auto& [topic, liker, at] : likes)
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO community_topic_likes VALUES (?, ?, ?)"), {topic, liker, QString::fromLatin1(at)}));
    for (const auto& [topic, collector] : std::vector<std::pair<qint64, qint64>>{{pictured, insider}, {pictured, outsider}, {unmarked, insider}})
        ASSERT_TRUE(topics.setCollected(topic, collector, true));
    const auto review = [&](qint64 topic, qint64 writer, qint64 comment, qint64 answered, const QStringList& pictures) {
        CommunityTopics::NewReview written;
        written.topicId = topic;
        written.userId = writer;
        written.content = QStringLiteral("评论");
        written.reId = comment;
        written.reIdSecond = comment;
        written.topicTo = answered;
        written.pictures = pictures;
        const qint64 id = topics.addReview(written);
        EXPECT_GT(id, 0);
        return id;
    };
    const qint64 first = review(pictured, leaver, 0, 0, {QStringLiteral("r/1.png"), QStringLiteral("r/2.png")});
    review(pictured, insider, first, leaver, {});
    const qint64 second = review(pictured, expert, 0, 0, {});
    review(pictured, circleAccount, second, expert, {QStringLiteral("r/3.png")});
    review(pictured, outsider, first, insider, {QStringLiteral("r/4.png"), QStringLiteral("r/5.png")});
    review(byExpert, nobody, 0, 0, {});
    review(gone, outsider, 0, 0, {QStringLiteral("r/gone.png")});
    ASSERT_TRUE(topics.remove(gone));

    const QList<qint64> page{unmarked, pictured, gone, byExpert, pictured, bare};
    for (const Statistics statistics : kEveryStatistics) {
        SCOPED_TRACE(nameOf(statistics));
        restartWith(statistics);
        ASSERT_FALSE(HasFatalFailure());
        DevServerDatabase& database = server->context().database;
        const QJsonArray posts = QJsonDocument::fromJson(CommunityTopics(server->context()).postListJson(page, outsider)).array();
        ASSERT_EQ(posts.size(), page.size());
        const auto address = [](const QString& stored) {
            return stored.contains(QLatin1String("://")) ? stored : QStringLiteral("http://127.0.0.1:9/files/") + stored;
        };
        const auto ids = [&](const QString& sql, qint64 of) { return plain(sql, {of}); };
        const auto texts = [&](const QString& sql, qint64 of) {
            QStringList found;
            for (const QVariantMap& row : database.rows(sql, {of}))
                found << address(row.value(QStringLiteral("address")).toString());
            return found;
        };
        const auto thumbs = [](const QJsonValue& list) {
            QStringList shown;
            for (const QJsonValue& picture : list.toArray())
                shown << picture.toObject().value("thumb").toString();
            return shown;
        };
        for (int place = 0; place < page.size(); ++place) {
            SCOPED_TRACE("place " + std::to_string(place));
            const QJsonObject post = posts.at(place).toObject();
            const qint64 id = page.at(place);
            if (id == gone) {
                EXPECT_TRUE(post.isEmpty());
                continue;
            }
            EXPECT_EQ(post.value("topic_id").toInteger(), id);
            QList<qint64> likers;
            for (const QJsonValue& liker : post.value("like_list").toArray()) {
                likers << liker.toObject().value("user_id").toInteger();
                EXPECT_EQ(liker.toObject().value("account_name").toString(), names.at(likers.last()));
            }
            const QList<qint64> expectedLikers = ids(
                QStringLiteral("SELECT user_id AS id FROM community_topic_likes WHERE topic_id = ? ORDER BY liked_at, user_id"), id);
            EXPECT_EQ(likers, expectedLikers);
            EXPECT_EQ(post.value("like_count").toInt(), expectedLikers.size());
            EXPECT_EQ(post.value("like_flag").toInt(), expectedLikers.contains(outsider) ? 1 : 0);
            const QList<qint64> collectors = ids(QStringLiteral("SELECT user_id AS id FROM community_topic_collects WHERE topic_id = ?"), id);
            EXPECT_EQ(post.value("collect_count").toInt(), collectors.size());
            EXPECT_EQ(post.value("collect_flag").toInt(), collectors.contains(outsider) ? 1 : 0);
            const QStringList pictures =
                texts(QStringLiteral("SELECT address FROM community_topic_pictures WHERE topic_id = ? ORDER BY position"), id);
            EXPECT_EQ(thumbs(post.value("img_list")), pictures);
            EXPECT_EQ(post.value("img_flag").toInt(), pictures.isEmpty() ? 0 : 1);
            // The threads as plain queries find them: comments newest first, each with its replies.
            QList<qint64> threads, shown;
            for (const qint64 comment :
                 ids(QStringLiteral("SELECT id FROM community_topic_reviews WHERE topic_id = ? AND re_id = 0 ORDER BY id DESC"), id))
                threads << comment << ids(QStringLiteral("SELECT id FROM community_topic_reviews WHERE re_id = ? ORDER BY id"), comment);
            for (const QJsonValue& thread : post.value("review_list").toArray()) {
                for (const QJsonValue& written : thread.toArray()) {
                    const QJsonObject reviewShown = written.toObject();
                    shown << reviewShown.value("id").toInteger();
                    EXPECT_EQ(thumbs(reviewShown.value("img_list")),
                              texts(QStringLiteral("SELECT address FROM community_review_pictures WHERE review_id = ? ORDER BY position"),
                                    shown.last()));
                    EXPECT_EQ(reviewShown.value("account_name").toString(), names.at(reviewShown.value("user_id").toInteger()));
                    const qint64 answered = reviewShown.value("topic_to").toInteger();
                    EXPECT_EQ(reviewShown.value("topic_to_name").toString(), answered ? names.at(answered) : QString());
                }
            }
            EXPECT_EQ(shown, threads);
            EXPECT_EQ(post.value("review_count").toInt(), threads.size());
            const QJsonObject author = post.value("user_info").toObject();
            EXPECT_EQ(author.value("user_id").toInteger(), id == byExpert ? expert : id == unmarked ? outsider : insider);
            EXPECT_EQ(author.value("role_type").toInt(), id == byExpert ? 1 : 0);
        }
        // The page holds every kind of item somewhere.
        EXPECT_EQ(posts.at(1).toObject(), posts.at(4).toObject());
        EXPECT_EQ(posts.at(1).toObject().value("review_list").toArray().size(), 2);
        EXPECT_EQ(posts.at(1).toObject().value("like_list").toArray().size(), 5);
    }
}
