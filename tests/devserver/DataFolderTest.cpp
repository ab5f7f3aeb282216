// A data folder outlives the server that made it: the program starts again on a folder every
// route has used (after a kill and after a plain stop), a folder of a server from before the
// schema had versions is brought up to date with its data, one of a newer server is refused,
// and stored pictures are served at the address of the server that answers.
#include "DevServerFixture.h"

#include "Credentials.h"
#include "DevServerDatabase.h"
#include "DevServerMigrations.h"
#include "DevServerProcess.h"

#include "store/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>

#include <algorithm>
#include <vector>

namespace {

using Fields = QList<QPair<QString, QString>>;

// The whole answer of the program at `port` to one request on its own connection: status line
// and body.
std::pair<QByteArray, QByteArray> call(quint16 port, const QByteArray& verb, const QString& path, const Fields& fields)
{
    const QByteArray form = DevServerTest::form(fields);
    const bool inQuery = verb == "GET";
    QByteArray request = verb + ' ' + path.toUtf8() + (inQuery ? '?' + form : QByteArray()) + " HTTP/1.1\r\n"
                         "Host: 127.0.0.1\r\nConnection: close\r\n";
    if (!inQuery)
        request += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + QByteArray::number(form.size())
                   + "\r\n";
    request += "\r\n" + (inQuery ? QByteArray() : form);
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(request);
    socket.waitForBytesWritten(5000);
    QByteArray received;
    while (socket.waitForReadyRead(10000))
        received += socket.readAll();
    received += socket.readAll();
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return {};
    return {received.left(received.indexOf("\r\n")), received.mid(headEnd + 4)};
}

QVariantMap ask(quint16 port, const QByteArray& verb, const QString& path, const Fields& fields)
{
    return Json::parse(call(port, verb, path, fields).second).toMap();
}

int codeOf(const QVariantMap& envelope)
{
    return envelope.value(QStringLiteral("status")).toMap().value(QStringLiteral("code")).toInt();
}

TEST(DataFolderTest, TheProgramStartsAgainOnAFolderEveryRouteHasUsed)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    DevServerProcess program(folder.path());
    ASSERT_TRUE(program.start()) << program.log().toStdString();

    const QString login = QStringLiteral("13800000071");
    const QVariantMap signedUp = ask(program.port(), "POST", QStringLiteral("/api/v5/users/sign_up.json"),
                                             {{"login", login}, {"password", "secret1"}, {"account_name", "小明"},
                                              {"gender", "1"}, {"height", "172"}, {"birthday", "1990-05-06"}});
    ASSERT_EQ(codeOf(signedUp), ApiReply::Success);
    const QVariantMap user = signedUp.value("data").toMap().value("user").toMap();
    const QString key = user.value("terminal_user_session_key").toString();
    const QString id = user.value("id").toString();
    // What the routes of every group ask for; each takes what it knows. The post lists and the
    // circles run their queries on the seeded community.
    const Fields common{{"terminal_user_session_key", key}, {"user_id", id}, {"page", "1"}, {"club_id", "9001"},
                        {"topic_id", "9601"}, {"view_id", "9001"}, {"topic_class", "bbs"}, {"request_flag", "club"},
                        {"current_date", "2026-12-01"}, {"current_month", "2026-12"}, {"content", "早上好"},
                        {"category_id", "1"}, {"expert_id", "9501"}, {"key", "跑"}, {"club_name", "晨练"},
                        {"description", "一起"}, {"club_purview", "1"}};
    // Routes the walk must not take: signing in again would retire the key it walks with.
    const QStringList skipped{QStringLiteral("/api/v5/users/sign_in.json"), QStringLiteral("/api/v5/users/sign_up.json"),
                              QStringLiteral("/api/v5/users/bind_phone.json"), QStringLiteral("/api/v5/users/bind_qq.json")};
    DevServer routesOnly(folder.path() + QStringLiteral("/unused"));
    const auto routes = routesOnly.routes().entries();
    ASSERT_GT(routes.size(), 100);
    int walked = 0;
    for (const auto& [verb, path] : routes) {
        if (skipped.contains(path))
            continue;
        const auto [status, body] = call(program.port(), verb, path, common);
        ASSERT_TRUE(status.startsWith("HTTP/1.1 ")) << verb.toStdString() << ' ' << path.toStdString();
        EXPECT_NE(codeOf(Json::parse(body).toMap()), ApiReply::ServerFault)
            << verb.toStdString() << ' ' << path.toStdString() << ": " << body.toStdString();
        ++walked;
    }
    EXPECT_GT(walked, 100);
    // A post of its own, in a circle the account joined on the walk, with a like on it.
    ASSERT_EQ(codeOf(ask(program.port(), "POST", QStringLiteral("/api/v5/healths/club_join_exit_save.json"),
                                 {{"terminal_user_session_key", key}, {"user_id", id}, {"club_id", "9001"}, {"request_flag", "1"}})),
              ApiReply::Success);
    const QVariantMap posted = ask(program.port(), "POST", QStringLiteral("/api/v5/healths/topic_save.json"),
                                           {{"terminal_user_session_key", key}, {"user_id", id}, {"club_id", "9001"},
                                            {"content", "重启以后还在"}});
    ASSERT_EQ(codeOf(posted), ApiReply::Success);
    const QString topicId = posted.value("data").toMap().value("topic_id").toString();

    // Killed, and stopped plainly: the folder opens again each time, with what it held.
    const auto stopKinds = {std::function<void()>([&] { program.kill(); }), std::function<void()>([&] { program.stop(); })};
    for (const auto& stopIt : stopKinds) {
        stopIt();
        ASSERT_TRUE(program.start()) << program.log().toStdString();
        const QVariantMap again = ask(program.port(), "POST", QStringLiteral("/api/v5/users/sign_in.json"),
                                              {{"login", login}, {"password", "secret1"}});
        ASSERT_EQ(codeOf(again), ApiReply::Success);
        const QString newKey = again.value("data").toMap().value("user").toMap().value("terminal_user_session_key").toString();
        const QVariantMap detail = ask(program.port(), "GET", QStringLiteral("/api/v5/healths/topic_detail.json"),
                                               {{"terminal_user_session_key", newKey}, {"user_id", id}, {"topic_id", topicId}});
        EXPECT_EQ(detail.value("data").toMap().value("content").toString(), QStringLiteral("重启以后还在"));
    }
    program.stop();
    DevServerDatabase database(folder.path());
    QString error;
    ASSERT_TRUE(database.open(&error)) << error.toStdString();
    EXPECT_EQ(DevServerMigrations::versionOf(database), DevServerMigrations::latestVersion());
}

// A folder as a server before the schema had versions left it: the account tables, the posts
// with or without the columns the post lists added at their first use, and pictures stored as
// addresses of the port that server had.
struct OldFolder
{
    const char* name;
    bool postColumnsAdded;
    bool codesCountTries;
};

class OldDataFolderTest : public ::testing::TestWithParam<OldFolder>
{
};

void makeOldFolder(const QString& folder, const OldFolder& kind)
{
    SqliteDatabase old(QDir(folder).filePath(QStringLiteral("devserver.sqlite")));
    ASSERT_TRUE(old.open());
    QStringList statements{
        "CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT, login TEXT UNIQUE, password_hash TEXT, qq_openid TEXT"
        " UNIQUE, owner_id INTEGER REFERENCES users(id) ON DELETE CASCADE, role_type INTEGER NOT NULL DEFAULT 0,"
        " remark TEXT NOT NULL DEFAULT '', created_at TEXT NOT NULL)",
        "CREATE TABLE profiles (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL UNIQUE REFERENCES users(id)"
        " ON DELETE CASCADE, account_name TEXT NOT NULL DEFAULT '', nick_name TEXT NOT NULL DEFAULT '', gender TEXT NOT NULL"
        " DEFAULT '0', height TEXT NOT NULL DEFAULT '0', birthday TEXT NOT NULL DEFAULT '', waistline TEXT NOT NULL DEFAULT"
        " '0', hip TEXT NOT NULL DEFAULT '0', avatar TEXT NOT NULL DEFAULT '', weight_goal TEXT NOT NULL DEFAULT '0',"
        " weight_goal_date TEXT NOT NULL DEFAULT '', current_goal_weight TEXT NOT NULL DEFAULT '0', sign TEXT NOT NULL"
        " DEFAULT '', category_type TEXT NOT NULL DEFAULT '0')",
        "CREATE TABLE sessions (key_hash TEXT PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
        " current INTEGER NOT NULL, created_at TEXT NOT NULL)",
        QStringLiteral("CREATE TABLE sms_codes (login TEXT NOT NULL, send_type TEXT NOT NULL, code TEXT NOT NULL,"
                       " created_at INTEGER NOT NULL%1, PRIMARY KEY (login, send_type))")
            .arg(kind.codesCountTries ? QStringLiteral(", wrong_tries INTEGER NOT NULL DEFAULT 0") : QString()),
        "CREATE TABLE community_clubs (id INTEGER PRIMARY KEY, name TEXT NOT NULL, club_type INTEGER NOT NULL,"
        " description TEXT NOT NULL, avatar TEXT NOT NULL DEFAULT '', is_column INTEGER NOT NULL DEFAULT 0)",
        "CREATE TABLE community_club_members (club_id INTEGER NOT NULL, user_id INTEGER NOT NULL, PRIMARY KEY (club_id, user_id))",
        "CREATE TABLE community_topics (id INTEGER PRIMARY KEY, club_id INTEGER NOT NULL, author_id INTEGER NOT NULL,"
        " author_name TEXT NOT NULL, content TEXT NOT NULL, like_count INTEGER NOT NULL, collect_count INTEGER NOT NULL,"
        " review_count INTEGER NOT NULL, created_at TEXT NOT NULL)",
        "INSERT INTO community_clubs VALUES (9001, '晨跑俱乐部', 0, '每天早上一起跑五公里', '', 0),"
        " (77, '老圈子', 0, '旧的', 'http://127.0.0.1:41234/files/circles/old.png', 0)",
        "INSERT INTO community_topics VALUES (9601, 9001, 9501, '王营养师', '早餐吃好，一天不饿', 128, 40, 12,"
        " '2026-12-01 08:00:00'), (700, 77, 1, '小红', '老帖子', 0, 0, 0, '2026-11-01 09:00:00')",
        "INSERT INTO community_club_members VALUES (77, 1)",
        "INSERT INTO users (id, login, password_hash, created_at) VALUES (1, '13800000072', ?, '2026-11-01 09:00:00')",
        "INSERT INTO profiles (user_id, account_name, avatar) VALUES (1, '小红', 'http://127.0.0.1:41234/files/avatars/a.jpg')",
    };
    if (kind.postColumnsAdded) {
        statements << "ALTER TABLE community_topics ADD COLUMN updated_at TEXT NOT NULL DEFAULT ''"
                   << "ALTER TABLE community_topics ADD COLUMN hot INTEGER NOT NULL DEFAULT 0"
                   << "ALTER TABLE community_topics ADD COLUMN essence INTEGER NOT NULL DEFAULT 0"
                   << "ALTER TABLE community_topics ADD COLUMN top INTEGER NOT NULL DEFAULT 0"
                   << "ALTER TABLE community_topics ADD COLUMN topic_type INTEGER NOT NULL DEFAULT 0"
                   << "ALTER TABLE community_topics ADD COLUMN measurement_id TEXT NOT NULL DEFAULT ''"
                   << "UPDATE community_topics SET updated_at = '2026-12-05 10:00:00', essence = 1 WHERE id = 700"
                   << "CREATE TABLE community_topic_pictures (topic_id INTEGER NOT NULL, position INTEGER NOT NULL,"
                      " address TEXT NOT NULL, PRIMARY KEY (topic_id, position))"
                   << "INSERT INTO community_topic_pictures VALUES (700, 0, 'http://127.0.0.1:41234/files/topics/p.jpg'),"
                      " (700, 1, 'https://elsewhere.example/q.jpg')";
    }
    for (const QString& statement : statements) {
        const QVariantList arguments = statement.contains(u'?') ? QVariantList{Credentials::hashPassword(QStringLiteral("secret1"))}
                                                                : QVariantList{};
        ASSERT_TRUE(old.executeUpdate(statement, arguments)) << statement.toStdString() << ": "
                                                              << old.lastErrorMessage().toStdString();
    }
}

// The server opened on a migrated folder, and the user its old account signs in as.
QVariantMap openAndSignIn(DevServer& server)
{
    server.log().setSink([](const QString&) {});
    QString error;
    EXPECT_TRUE(server.openData(QStringLiteral("http://127.0.0.1:5555/"), &error)) << error.toStdString();
    const ApiReply signedIn = server.answer("POST", "/api/v5/users/sign_in.json", "application/x-www-form-urlencoded",
                                            "login=13800000072&password=secret1");
    EXPECT_EQ(signedIn.code(), ApiReply::Success) << signedIn.body().toStdString();
    return DevServerTest::data(signedIn).value("user").toMap();
}

TEST_P(OldDataFolderTest, OpensWithItsDataAndTheNewestSchema)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    makeOldFolder(folder.path(), GetParam());

    DevServer server(folder.path());
    const QVariantMap user = openAndSignIn(server);
    ASSERT_FALSE(HasFailure());
    QString error;
    EXPECT_EQ(user.value("user_profile").toMap().value("avatar").toString(),
              QStringLiteral("http://127.0.0.1:5555/files/avatars/a.jpg"));
    const QString key = user.value("terminal_user_session_key").toString();

    const ApiReply detail = server.answer(
        "GET", "/api/v5/healths/topic_detail.json?topic_id=700&user_id=1&terminal_user_session_key=" + key.toUtf8(),
        QByteArray(), QByteArray());
    ASSERT_EQ(detail.code(), ApiReply::Success) << detail.body().toStdString();
    const QVariantMap post = DevServerTest::data(detail);
    EXPECT_EQ(post.value("content").toString(), QStringLiteral("老帖子"));
    QStringList pictures;
    for (const QVariant& picture : post.value("img_list").toList())
        pictures << picture.toMap().value("thumb").toString();
    if (GetParam().postColumnsAdded) {
        EXPECT_EQ(post.value("updated_at").toString(), QStringLiteral("2026-12-05 10:00:00"));
        EXPECT_EQ(post.value("essence").toInt(), 1);
        EXPECT_EQ(pictures, (QStringList{QStringLiteral("http://127.0.0.1:5555/files/topics/p.jpg"),
                                         QStringLiteral("https://elsewhere.example/q.jpg")}));
    } else {
        EXPECT_EQ(post.value("updated_at").toString(), QStringLiteral("2026-11-01 09:00:00"));
        EXPECT_TRUE(pictures.isEmpty());
    }
    const ApiReply circles = server.answer(
        "GET", "/api/v5/healths/health_main.json?user_id=1&terminal_user_session_key=" + key.toUtf8(), QByteArray(), QByteArray());
    ASSERT_EQ(circles.code(), ApiReply::Success) << circles.body().toStdString();
    EXPECT_EQ(DevServerTest::data(circles).value("my_club").toList().value(0).toMap().value("avatar").toString(),
              QStringLiteral("http://127.0.0.1:5555/files/circles/old.png"));

    DevServerDatabase database(folder.path());
    ASSERT_TRUE(database.open(&error)) << error.toStdString();
    EXPECT_EQ(DevServerMigrations::versionOf(database), DevServerMigrations::latestVersion());
    EXPECT_EQ(database.row("SELECT avatar FROM profiles WHERE user_id = 1").value("avatar").toString(),
              QStringLiteral("avatars/a.jpg"));
    // The old row stays, its like count now what its likes add up to (it was written apart from them).
    EXPECT_EQ(database.row("SELECT collect_count FROM community_topics WHERE id = 9601").value("collect_count").toInt(), 40);
    EXPECT_EQ(database.row("SELECT like_count FROM community_topics WHERE id = 9601").value("like_count").toInt(),
              database.row("SELECT COUNT(*) AS n FROM community_topic_likes WHERE topic_id = 9601").value("n").toInt());
    EXPECT_EQ(database.row("SELECT COUNT(*) AS n FROM pragma_table_info('sms_codes') WHERE name = 'wrong_tries'")
                  .value("n").toInt(), 1);
    // The server's own circles and experts arrived beside the old rows.
    EXPECT_FALSE(database.row("SELECT 1 AS found FROM circle_profiles WHERE club_id = 9204").isEmpty());
    EXPECT_FALSE(database.row("SELECT 1 AS found FROM expert_profiles WHERE expert_id = 9506").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Folders, OldDataFolderTest,
                         ::testing::Values(OldFolder{"BeforeThePostListsRan", false, false},
                                           OldFolder{"AfterThePostListsAddedTheirColumns", true, true}),
                         [](const ::testing::TestParamInfo<OldFolder>& info) { return std::string(info.param.name); });

// Left by servers that reused the highest id: the rows of a deleted post (id 9604, the next one
// the old schema would hand out), of a deleted circle (78) and of a deleted family member (99),
// and an application to the maker's circle waiting in the table applications were kept in.
TEST(DataFolderTest, AMigratedFolderKeepsItsDataDropsWhatDeletedRowsLeftAndNeverReusesAnId)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    makeOldFolder(folder.path(), OldFolder{"WithPosts", true, true});
    {
        SqliteDatabase old(QDir(folder.path()).filePath(QStringLiteral("devserver.sqlite")));
        ASSERT_TRUE(old.open());
        for (const char* statement : {
                 "INSERT INTO users (id, login, password_hash, created_at) VALUES (2, '13800000073', 'x', '2026-11-01 09:00:00')",
                 "CREATE TABLE admin_circles (club_id INTEGER PRIMARY KEY, manager_id INTEGER NOT NULL, purview INTEGER NOT NULL,"
                 " back_images TEXT NOT NULL, with_head_image INTEGER NOT NULL, created_at TEXT NOT NULL)",
                 "INSERT INTO admin_circles VALUES (77, 1, 2, '', 0, '2026-11-01 09:00:00')",
                 "CREATE TABLE circle_join_requests (club_id INTEGER NOT NULL, user_id INTEGER NOT NULL, PRIMARY KEY (club_id, user_id))",
                 "INSERT INTO circle_join_requests VALUES (77, 2), (78, 2)",
                 "INSERT INTO community_club_members VALUES (78, 1), (77, 99)",
                 "CREATE TABLE community_topic_likes (topic_id INTEGER NOT NULL, user_id INTEGER NOT NULL, liked_at TEXT NOT NULL,"
                 " PRIMARY KEY (topic_id, user_id))",
                 "INSERT INTO community_topic_likes VALUES (9604, 2, '2026-11-02 09:00:00'), (700, 2, '2026-11-02 09:00:00')",
                 "INSERT INTO community_topic_pictures VALUES (9604, 0, 'topics/gone.jpg')",
             })
            ASSERT_TRUE(old.executeUpdate(QString::fromUtf8(statement))) << statement << ": " << old.lastErrorMessage().toStdString();
    }
    DevServer server(folder.path());
    const QByteArray key = openAndSignIn(server).value("terminal_user_session_key").toString().toUtf8();
    ASSERT_FALSE(HasFailure());
    QString error;
    const auto ask = [&](const QByteArray& verb, const QByteArray& path, const QByteArray& fields) {
        const QByteArray all = fields + "&user_id=1&terminal_user_session_key=" + key;
        return verb == "GET" ? server.answer(verb, "/api/" + path + '?' + all, QByteArray(), QByteArray())
                             : server.answer(verb, "/api/" + path, "application/x-www-form-urlencoded", all);
    };

    // The old post keeps its pictures and its like.
    const QVariantMap kept = DevServerTest::data(ask("GET", "v5/healths/topic_detail.json", "topic_id=700"));
    EXPECT_EQ(kept.value("content").toString(), QStringLiteral("老帖子"));
    EXPECT_EQ(kept.value("img_list").toList().size(), 2);
    DevServerDatabase database(folder.path());
    ASSERT_TRUE(database.open(&error)) << error.toStdString();
    EXPECT_EQ(database.row("SELECT COUNT(*) AS n FROM community_topic_likes WHERE topic_id = 700").value("n").toInt(), 1);

    // The waiting application reaches the maker; the one to the deleted circle is gone.
    const QVariantList pending =
        DevServerTest::data(ask("GET", "v5/healths/my_notice_list.json", "page=1")).value("notice_list").toList();
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.first().toMap().value("operate_type").toString(), "user_request_club");
    EXPECT_EQ(pending.first().toMap().value("notice_from_id").toLongLong(), 2);
    EXPECT_EQ(database.row("SELECT COUNT(*) AS n FROM community_club_members WHERE club_id = 78").value("n").toInt(), 0);
    // A family member deleted long ago (99) is no member any more.
    EXPECT_EQ(DevServerTest::data(ask("GET", "v5/healths/club_detail.json", "club_id=77")).value("member_count").toInt(), 1);

    // The next post takes an id past every one used, with nothing of the deleted post's.
    const ApiReply posted = ask("POST", "v5/healths/topic_save.json", "club_id=9101&content=%E6%96%B0");
    ASSERT_EQ(posted.code(), ApiReply::Success) << posted.body().toStdString();
    const qint64 topicId = DevServerTest::data(posted).value("topic_id").toLongLong();
    EXPECT_GT(topicId, 9604) << "the deleted post's likes and picture named 9604";
    const QVariantMap fresh =
        DevServerTest::data(ask("GET", "v5/healths/topic_detail.json", "topic_id=" + QByteArray::number(topicId)));
    EXPECT_TRUE(fresh.value("img_list").toList().isEmpty());
    EXPECT_EQ(fresh.value("like_count").toInt(), 0);
    // And the ids stay used once their rows are deleted.
    ASSERT_EQ(ask("POST", "v5/healths/topic_del.json", "topic_id=" + QByteArray::number(topicId)).code(), ApiReply::Success);
    const ApiReply again = ask("POST", "v5/healths/topic_save.json", "club_id=9101&content=%E5%86%8D");
    EXPECT_GT(DevServerTest::data(again).value("topic_id").toLongLong(), topicId);
    for (const char* table : {"community_clubs", "community_topics"})
        EXPECT_TRUE(database.row("SELECT sql FROM sqlite_master WHERE name = ?", {QString::fromLatin1(table)})
                        .value("sql").toString().contains("AUTOINCREMENT")) << table;
}

// What an old folder's rows name of circles and posts deleted above every id still in use, each
// the only record of a deleted one's id: the first circle and post after the migration take
// higher ids.
TEST(DataFolderTest, TheFirstCircleAndPostAfterTheMigrationTakeNoIdADeletedOneHad)
{
    const char* const reviews = "CREATE TABLE community_topic_reviews (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                                " topic_id INTEGER NOT NULL, re_id INTEGER NOT NULL, re_id_second INTEGER NOT NULL,"
                                " user_id INTEGER NOT NULL, content TEXT NOT NULL, topic_to INTEGER NOT NULL, created_at TEXT NOT NULL)";
    const char* const collects = "CREATE TABLE community_topic_collects (topic_id INTEGER NOT NULL, user_id INTEGER NOT NULL,"
                                 " collected_at TEXT NOT NULL, PRIMARY KEY (topic_id, user_id))";
    const char* const makers = "CREATE TABLE admin_circles (club_id INTEGER PRIMARY KEY, manager_id INTEGER NOT NULL,"
                               " purview INTEGER NOT NULL, back_images TEXT NOT NULL, with_head_image INTEGER NOT NULL,"
                               " created_at TEXT NOT NULL)";
    const struct {
        const char* name;
        std::vector<const char*> statements;
        qint64 deletedPost;
        qint64 deletedCircle;
    } folders[] = {
        {"a picture of a deleted post", {"INSERT INTO community_topic_pictures VALUES (9612, 0, 'topics/gone.jpg')"}, 9612, 0},
        {"a review of a deleted post",
         {reviews, "INSERT INTO community_topic_reviews (topic_id, re_id, re_id_second, user_id, content, topic_to, created_at)"
                   " VALUES (9620, 0, 0, 1, '好', 0, '2026-11-02 09:00:00')"},
         9620, 0},
        {"a collect of a deleted post", {collects, "INSERT INTO community_topic_collects VALUES (9631, 1, '2026-11-02 09:00:00')"},
         9631, 0},
        {"a member of a deleted circle", {"INSERT INTO community_club_members VALUES (9208, 1)"}, 0, 9208},
        {"the maker's row of a deleted circle", {makers, "INSERT INTO admin_circles VALUES (9215, 1, 1, '', 0, '2026-11-01 09:00:00')"},
         0, 9215},
        {"a post in a deleted circle",
         {"INSERT INTO community_topics (id, club_id, author_id, author_name, content, like_count, collect_count, review_count,"
          " created_at) VALUES (701, 9230, 1, '小红', '圈子没了', 0, 0, 0, '2026-11-03 09:00:00')"},
         0, 9230},
    };
    for (const auto& old : folders) {
        SCOPED_TRACE(old.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        makeOldFolder(folder.path(), OldFolder{"WithPosts", true, true});
        {
            SqliteDatabase database(QDir(folder.path()).filePath(QStringLiteral("devserver.sqlite")));
            ASSERT_TRUE(database.open());
            for (const char* statement : old.statements)
                ASSERT_TRUE(database.executeUpdate(QString::fromUtf8(statement))) << statement;
        }
        DevServer server(folder.path());
        const QByteArray key = openAndSignIn(server).value("terminal_user_session_key").toString().toUtf8();
        ASSERT_FALSE(HasFailure());
        const QByteArray asOwner = "&user_id=1&terminal_user_session_key=" + key;
        const ApiReply posted = server.answer("POST", "/api/v5/healths/topic_save.json", "application/x-www-form-urlencoded",
                                              "club_id=9101&content=%E6%96%B0" + asOwner);
        const ApiReply made = server.answer("POST", "/api/v5/healths/user_club_create.json", "application/x-www-form-urlencoded",
                                            "club_name=%E5%A4%9C%E8%B7%91&description=%E4%B8%80%E8%B5%B7&club_purview=1" + asOwner);
        ASSERT_EQ(posted.code(), ApiReply::Success) << posted.body().toStdString();
        ASSERT_EQ(made.code(), ApiReply::Success) << made.body().toStdString();
        EXPECT_GT(DevServerTest::data(posted).value("topic_id").toLongLong(), std::max<qint64>(old.deletedPost, 9603));
        EXPECT_GT(DevServerTest::data(made).value("club_id").toLongLong(), std::max<qint64>(old.deletedCircle, 9204));
    }
}

// The steps a folder had run when the ids of rows deleted before the migration could still come
// back.
constexpr int kStepsBeforeIdsNamedByRows = 10;

// A folder that ran the migration before it read the ids the dropped rows named: a post of a
// circle deleted before it (9300) still names the circle, whose sequence was left below it.
TEST(DataFolderTest, AFolderMigratedBeforeGivesNoNewCircleAnIdItsRowsStillName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        DevServerDatabase database(folder.path());
        QString error;
        ASSERT_TRUE(database.open(&error)) << error.toStdString();
        for (const char* statement :
             {"INSERT INTO community_topics (id, club_id, author_id, author_name, content, like_count, collect_count,"
              " review_count, created_at, updated_at) VALUES (9650, 9300, 9501, '王营养师', '旧圈子的帖子', 0, 0, 0,"
              " '2026-12-01 08:00:00', '2026-12-01 08:00:00')",
              "UPDATE sqlite_sequence SET seq = 9204 WHERE name = 'community_clubs'"})
            ASSERT_TRUE(database.execute(QString::fromUtf8(statement))) << statement << ": " << database.lastError().toStdString();
        ASSERT_TRUE(database.execute(QStringLiteral("PRAGMA user_version = %1").arg(kStepsBeforeIdsNamedByRows)));
    }
    DevServer server(folder.path());
    server.log().setSink([](const QString&) {});
    QString error;
    ASSERT_TRUE(server.openData(QStringLiteral("http://127.0.0.1:5555/"), &error)) << error.toStdString();
    const ApiReply signedUp = server.answer("POST", "/api/v5/users/sign_up.json", "application/x-www-form-urlencoded",
                                            "login=13800000075&password=secret1&account_name=%E5%B0%8F%E4%BA%AE&gender=1"
                                            "&height=172&birthday=1990-05-06");
    ASSERT_EQ(signedUp.code(), ApiReply::Success) << signedUp.body().toStdString();
    const QVariantMap user = DevServerTest::data(signedUp).value("user").toMap();
    const ApiReply made = server.answer(
        "POST", "/api/v5/healths/user_club_create.json", "application/x-www-form-urlencoded",
        "club_name=%E5%A4%9C%E8%B7%91&description=%E4%B8%80%E8%B5%B7&club_purview=1&user_id=" + user.value("id").toByteArray()
            + "&terminal_user_session_key=" + user.value("terminal_user_session_key").toByteArray());
    ASSERT_EQ(made.code(), ApiReply::Success) << made.body().toStdString();
    EXPECT_GT(DevServerTest::data(made).value("club_id").toLongLong(), 9300);
}

// Pictures of posts deleted before a delete took them along stayed listed and were served; a
// file a delete or an upload killed halfway left sits in the folder unlisted.
TEST_F(DevServerTest, StoredFilesNoRowNamesAreNeitherServedNorKeptOnceTheServerStarts)
{
    const DevServerMember owner = member(QStringLiteral("13800000076"));
    const QString shown = storedPicture(owner), orphaned = storedPicture(owner);
    const ApiReply posted = post(QStringLiteral("v5/healths/topic_save.json"),
                                 {{"terminal_user_session_key", owner.key}, {"user_id", QString::number(owner.id)},
                                  {"club_id", "9101"}, {"content", "留下的"}, {"img_list", shown}});
    ASSERT_TRUE(envelope(posted).isSuccess()) << posted.body().toStdString();
    const QString stray = QStringLiteral("uploads/stray.jpg");
    {
        QFile file(folder.filePath(QStringLiteral("files/") + stray));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("JPEGDATA");
    }
    ASSERT_TRUE(server->context().database.execute(QStringLiteral("PRAGMA user_version = %1").arg(kStepsBeforeIdsNamedByRows)));
    ASSERT_TRUE(isServed(orphaned));

    server.reset();
    server = std::make_unique<DevServer>(folder.path());
    server->log().setSink([](const QString&) {});
    QString error;
    ASSERT_NE(server->start(0, &error), 0) << error.toStdString();

    EXPECT_TRUE(isServed(shown) && isKept(shown));
    EXPECT_FALSE(isServed(orphaned) || isKept(orphaned));
    EXPECT_FALSE(isKept(stray));
}

TEST(DataFolderTest, AFolderOfANewerServerIsRefusedAndLeftAlone)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        DevServerDatabase database(folder.path());
        QString error;
        ASSERT_TRUE(database.open(&error)) << error.toStdString();
        ASSERT_TRUE(database.execute(QStringLiteral("PRAGMA user_version = %1").arg(DevServerMigrations::latestVersion() + 1)));
    }
    DevServer server(folder.path());
    server.log().setSink([](const QString&) {});
    QString error;
    EXPECT_FALSE(server.openData(QStringLiteral("http://127.0.0.1:9/"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("newer"))) << error.toStdString();
    SqliteDatabase raw(QDir(folder.path()).filePath(QStringLiteral("devserver.sqlite")));
    ASSERT_TRUE(raw.open());
    SqliteResultSet version = raw.executeQuery(QStringLiteral("PRAGMA user_version"));
    ASSERT_TRUE(version.next());
    EXPECT_EQ(version.intForColumnIndex(0), DevServerMigrations::latestVersion() + 1);
}

TEST_F(DevServerTest, StoredPicturesAreServedAtTheAddressOfTheServerThatAnswers)
{
    const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'p');
    const QByteArray body = "--b\r\nContent-Disposition: form-data; name=\"login\"\r\n\r\n13800000073\r\n"
                            "--b\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\npw\r\n"
                            "--b\r\nContent-Disposition: form-data; name=\"avatar\"; filename=\"a.png\"\r\n"
                            "Content-Type: image/png\r\n\r\n"
                            + picture + "\r\n--b--\r\n";
    ASSERT_TRUE(envelope(server->answer("POST", "/api/v5/users/sign_up.json", "multipart/form-data; boundary=b", body))
                    .isSuccess());

    // The next run listens on another port.
    server.reset();
    server = std::make_unique<DevServer>(folder.path());
    server->log().setSink([](const QString&) {});
    QString error;
    ASSERT_TRUE(server->openData(QStringLiteral("http://127.0.0.1:6001/"), &error)) << error.toStdString();
    const ApiReply again = signIn(QStringLiteral("13800000073"), QStringLiteral("pw"));
    const QString avatar = data(again).value("user").toMap().value("user_profile").toMap().value("avatar").toString();
    ASSERT_TRUE(avatar.startsWith(QStringLiteral("http://127.0.0.1:6001/files/avatars/"))) << avatar.toStdString();
    EXPECT_EQ(server->answer("GET", QUrl(avatar).path().toUtf8(), QByteArray(), QByteArray()).body(), picture);

    DevServerDatabase database(folder.path());
    ASSERT_TRUE(database.open(&error));
    const QString stored = database.row("SELECT avatar FROM profiles").value("avatar").toString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("avatars/"))) << "stored as its key: " << stored.toStdString();
}

// The data folder may be given in any form the shell allows: relative to the working folder,
// with "." and "..", with a trailing slash, absolute. Whichever form, the server keeps and serves
// every stored file the database names.
TEST(DataFolderTest, EveryStoredFileIsKeptWhateverFormTheDataFolderIsGivenIn)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid() && QDir(base.path()).mkpath(QStringLiteral("other")));
    const QString data = QDir(base.path()).filePath(QStringLiteral("d1"));
    const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'p');
    QString key;
    {
        DevServer server(data);
        server.log().setSink([](const QString&) {});
        QString error;
        ASSERT_TRUE(server.openData(QStringLiteral("http://127.0.0.1:6001/"), &error)) << error.toStdString();
        const QByteArray body = "--b\r\nContent-Disposition: form-data; name=\"login\"\r\n\r\n13800000074\r\n"
                                "--b\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\npw\r\n"
                                "--b\r\nContent-Disposition: form-data; name=\"avatar\"; filename=\"a.png\"\r\n"
                                "Content-Type: image/png\r\n\r\n"
                                + picture + "\r\n--b--\r\n";
        const ApiReply signedUp = server.answer("POST", "/api/v5/users/sign_up.json", "multipart/form-data; boundary=b", body);
        ASSERT_TRUE(ReplyEnvelope(Json::parse(signedUp.body())).isSuccess()) << signedUp.body().toStdString();
        DevServerDatabase database(data);
        ASSERT_TRUE(database.open(&error));
        key = database.row(QStringLiteral("SELECT avatar FROM profiles")).value(QStringLiteral("avatar")).toString();
    }
    ASSERT_TRUE(key.startsWith(QStringLiteral("avatars/"))) << key.toStdString();
    const QString file = QDir(data).filePath(QStringLiteral("files/") + key);
    ASSERT_TRUE(QFile::exists(file));

    const QString workingFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(base.path()));
    struct BackToTheWorkingFolder {
        QString path;
        ~BackToTheWorkingFolder() { QDir::setCurrent(path); }
    } back{workingFolder};
    const QList<QPair<const char*, QString>> forms{
        {"relative", QStringLiteral("d1")},
        {"relative with a dot and a trailing slash", QStringLiteral("./d1/")},
        {"relative through another folder", QStringLiteral("other/../d1")},
        {"absolute", data},
        {"absolute through another folder", QDir(base.path()).filePath(QStringLiteral("other/../d1"))},
    };
    for (const auto& [name, folder] : forms) {
        SCOPED_TRACE(name);
        DevServer server(folder);
        server.log().setSink([](const QString&) {});
        QString error;
        ASSERT_NE(server.start(0, &error), 0) << error.toStdString();
        EXPECT_TRUE(QFile::exists(file));
        EXPECT_EQ(server.answer("GET", "/files/" + key.toUtf8(), QByteArray(), QByteArray()).body(), picture);
    }
}

} // namespace
