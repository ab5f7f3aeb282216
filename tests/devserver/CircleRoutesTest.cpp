#include "DevServerFixture.h"

#include "DevServerDatabase.h"

namespace {

using CircleFields = QList<QPair<QString, QString>>;

class CircleRoutesTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        a = member(QStringLiteral("13800000051"));
        b = member(QStringLiteral("13800000052"));
    }

    ApiReply list(const DevServerMember& who, const QString& flag, const QString& page, const CircleFields& more = {})
    {
        return get(QStringLiteral("v5/healths/club_list.json"),
                   CircleFields{{"terminal_user_session_key", who.key}, {"user_id", QString::number(who.id)},
                                {"request_flag", flag}, {"page", page}} + more);
    }
    ApiReply detail(const DevServerMember& who, const QString& clubId)
    {
        return get(QStringLiteral("v5/healths/club_detail.json"),
                   {{"terminal_user_session_key", who.key}, {"user_id", QString::number(who.id)}, {"club_id", clubId}});
    }
    ApiReply joinOrExit(const DevServerMember& who, const QString& clubId, const QString& flag, const CircleFields& more = {})
    {
        return post(QStringLiteral("v5/healths/club_join_exit_save.json"),
                    CircleFields{{"terminal_user_session_key", who.key}, {"user_id", QString::number(who.id)},
                                 {"club_id", clubId}, {"request_flag", flag}, {"role_type", "0"}} + more);
    }
    static QStringList names(const ApiReply& reply)
    {
        QStringList found;
        for (const QVariant& club : data(reply).value("club_list").toList())
            found << club.toMap().value("club_name").toString();
        return found;
    }
    int standingOf(const DevServerMember& who, const QString& clubId)
    {
        return data(detail(who, clubId)).value("club_status").toInt();
    }

    DevServerMember a;
    DevServerMember b;
};

} // namespace

TEST_F(CircleRoutesTest, RankingsOrderCirclesAndPageThem)
{
    // Two members for the yoga circle make it the most popular of all time.
    ASSERT_TRUE(envelope(joinOrExit(a, "9001", "1")).isSuccess());
    ASSERT_TRUE(envelope(joinOrExit(a, "9202", "1")).isSuccess());
    ASSERT_TRUE(envelope(joinOrExit(b, "9202", "1")).isSuccess());
    const ApiReply top = list(a, "top", "1");
    ASSERT_TRUE(envelope(top).isSuccess()) << top.body().toStdString();
    EXPECT_EQ(data(top).value("page").toInt(), 1);
    const QStringList ranked = names(top);
    ASSERT_GE(ranked.size(), 6);
    EXPECT_EQ(ranked.at(0), "营养学院");
    EXPECT_EQ(ranked.at(1), "晨跑俱乐部");
    // Column boards are no circles of the rankings.
    EXPECT_FALSE(ranked.contains("体脂秤玩家"));
    const QVariantMap first = data(top).value("club_list").toList().at(0).toMap();
    EXPECT_EQ(first.value("member_count").toInt(), 2);
    EXPECT_EQ(first.value("club_status").toInt(), 4);
    EXPECT_EQ(first.value("club_type").toInt(), 1);
    EXPECT_EQ(first.value("club_purview").toInt(), 1);
    EXPECT_EQ(first.value("club_code").toString(), "J9202");

    EXPECT_TRUE(names(list(a, "top", "2")).isEmpty());
    EXPECT_TRUE(envelope(list(a, "week", "1")).isSuccess());
    EXPECT_EQ(names(list(a, "week", "1")).size(), ranked.size());
    // The standing is the asking user's own.
    EXPECT_EQ(data(list(b, "top", "1")).value("club_list").toList().at(1).toMap().value("club_status").toInt(), 1);
}

TEST_F(CircleRoutesTest, SearchMatchesTheTypedTextLiterally)
{
    EXPECT_EQ(names(list(a, "search", "1", {{"key", "营养"}})), QStringList{"营养学院"});
    EXPECT_TRUE(names(list(a, "search", "1", {{"key", "%"}})).isEmpty());
    EXPECT_TRUE(names(list(a, "search", "1", {{"key", "' OR 1=1 --"}})).isEmpty());
}

TEST_F(CircleRoutesTest, JoiningFollowsTheCirclesMode)
{
    // Free: a member at once; quitting makes him none again.
    ASSERT_TRUE(envelope(joinOrExit(a, "9001", "1")).isSuccess());
    EXPECT_EQ(standingOf(a, "9001"), 4);
    ASSERT_TRUE(envelope(joinOrExit(a, "9001", "0")).isSuccess());
    EXPECT_EQ(standingOf(a, "9001"), 1);
    EXPECT_EQ(joinOrExit(a, "9001", "0").code(), ApiReply::Forbidden);

    // By request: pending, with what the joiner opened to the institution kept.
    ASSERT_TRUE(envelope(joinOrExit(a, "9002", "1", {{"my_info", "1"}, {"my_measuring", "0"}})).isSuccess());
    EXPECT_EQ(standingOf(a, "9002"), 2);
    DevServerDatabase side(folder.path());
    QString error;
    ASSERT_TRUE(side.open(&error)) << error.toStdString();
    EXPECT_EQ(side.rows("SELECT flag, value FROM circle_member_purviews WHERE club_id = 9002 AND user_id = ? ORDER BY flag",
                        {a.id}),
              (QList<QVariantMap>{{{"flag", "my_info"}, {"value", "1"}}, {{"flag", "my_measuring"}, {"value", "0"}}}));

    // Closed to joining, or not public: nobody joins.
    EXPECT_EQ(joinOrExit(a, "9203", "1").code(), ApiReply::Forbidden);
    EXPECT_EQ(joinOrExit(a, "9204", "1").code(), ApiReply::Forbidden);
    EXPECT_EQ(standingOf(a, "9203"), 1);
}

TEST_F(CircleRoutesTest, DetailsAndPremiseGoOnlyWhereTheCircleAllows)
{
    const QVariantMap institution = data(detail(a, "9002"));
    EXPECT_EQ(institution.value("club_name").toString(), "健康管理中心");
    EXPECT_EQ(institution.value("tel").toString(), "010-62345678");
    EXPECT_EQ(institution.value("club_purview").toInt(), 2);

    const ApiReply hidden = detail(a, "9204");
    EXPECT_EQ(hidden.code(), ApiReply::Forbidden);

    const QVariantMap premise = data(get(QStringLiteral("v5/healths/club_join_premise.json"),
                                         {{"terminal_user_session_key", a.key}, {"user_id", QString::number(a.id)},
                                          {"club_id", "9002"}}));
    EXPECT_EQ(premise.value("premise_content").toString(), "加入前请确认愿意向中心开放你的测量数据。");
    const QVariantList entries = premise.value("user_purview").toList();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries.at(1).toMap().value("flag").toString(), "my_measuring");
    EXPECT_EQ(entries.at(1).toMap().value("name").toString(), "测量数据");
    EXPECT_EQ(get(QStringLiteral("v5/healths/club_join_premise.json"),
                  {{"terminal_user_session_key", a.key}, {"user_id", QString::number(a.id)}, {"club_id", "9203"}})
                  .code(),
              ApiReply::Forbidden);
}

TEST_F(CircleRoutesTest, BadRequestsAreRefused)
{
    const struct {
        ApiReply reply;
        int code;
    } cases[] = {
        {list(a, "month", "1"), ApiReply::MalformedRequest},
        {list(a, "week", "0"), ApiReply::MalformedRequest},
        {list(a, "week", "x"), ApiReply::MalformedRequest},
        {get(QStringLiteral("v5/healths/club_list.json"),
             {{"terminal_user_session_key", a.key}, {"user_id", QString::number(a.id)}, {"request_flag", "week"}}),
         ApiReply::MissingField},
        {detail(a, "abc"), ApiReply::MalformedRequest},
        {detail(a, "123456"), ApiReply::Forbidden},
        {joinOrExit(a, "9001", "2"), ApiReply::MalformedRequest},
        // Another account's user: refused whatever the circle.
        {get(QStringLiteral("v5/healths/club_detail.json"),
             {{"terminal_user_session_key", a.key}, {"user_id", QString::number(b.id)}, {"club_id", "9001"}}),
         ApiReply::Forbidden},
        {get(QStringLiteral("v5/healths/club_list.json"),
             {{"terminal_user_session_key", "nobody"}, {"user_id", "1"}, {"request_flag", "week"}, {"page", "1"}}),
         ApiReply::NotSignedIn},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.reply.code(), c.code) << c.reply.body().toStdString();
    EXPECT_EQ(standingOf(b, "9001"), 1);
}

TEST_F(CircleRoutesTest, CircleIndexHoldsTheCircleAndItsTopicsPageByPage)
{
    const auto index = [&](const QString& clubId, const CircleFields& more = {}) {
        return get(QStringLiteral("v5/healths/club_expert_index.json"),
                   CircleFields{{"terminal_user_session_key", a.key}, {"user_id", QString::number(a.id)},
                                {"view_id", clubId}, {"request_flag", "club"}} + more);
    };
    const ApiReply first = index("9001", {{"page", "1"}});
    ASSERT_TRUE(envelope(first).isSuccess()) << first.body().toStdString();
    const QVariantMap page = data(first);
    EXPECT_EQ(page.value("club_name").toString(), "晨跑俱乐部");
    EXPECT_EQ(page.value("club_code").toString(), "C9001");
    EXPECT_EQ(page.value("club_status").toInt(), 1);
    EXPECT_EQ(page.value("page").toInt(), 1);
    const QVariantList topics = page.value("topic_list").toList();
    ASSERT_EQ(topics.size(), 2);
    EXPECT_EQ(page.value("topic_count").toInt(), 2);
    // Newest first; the next page goes after the last one's stamp.
    const QString last = topics.last().toMap().value("updated_at").toString();
    EXPECT_EQ(topics.first().toMap().value("content").toString(), "跑前热身十分钟");
    const QVariantMap after = data(index("9001", {{"last_update_time", last}}));
    EXPECT_TRUE(after.value("topic_list").toList().isEmpty());
    EXPECT_EQ(after.value("page").toInt(), 2);

    EXPECT_EQ(index("9001", {{"last_update_time", "yesterday"}}).code(), ApiReply::MalformedRequest);
    EXPECT_EQ(get(QStringLiteral("v5/healths/club_expert_index.json"),
                  {{"terminal_user_session_key", a.key}, {"user_id", QString::number(a.id)}, {"view_id", "9001"},
                   {"request_flag", "expert_topics"}})
                  .code(),
              ApiReply::MalformedRequest);
    // A circle that is not public keeps its topics to its members.
    EXPECT_EQ(index("9204").code(), ApiReply::Forbidden);
    EXPECT_EQ(index("424242").code(), ApiReply::Forbidden);
}

// Every page that shows circles, byte for byte as the app has always read it: names that need
// escapes, a maker with a head picture, an institution's contact lines, an address kept as it
// came, and the asker's standing in each. Only these two circles show in the lists.
TEST_F(CircleRoutesTest, EveryPageOfCirclesReadsByteForByteAsBefore)
{
    DevServerDatabase& database = server->context().database;
    ASSERT_TRUE(database.execute(QStringLiteral("UPDATE community_clubs SET is_column = 1 WHERE id <> 9002")));
    ASSERT_TRUE(database.execute(QStringLiteral("UPDATE community_clubs SET avatar = 'https://cdn.example.com/9002.png'"
                                                " WHERE id = 9002")));
    ASSERT_TRUE(database.execute(QStringLiteral("UPDATE profiles SET avatar = 'face.jpg' WHERE user_id = ?"), {a.id}));
    const ApiReply created = post(QStringLiteral("v5/healths/user_club_create.json"),
                               {{"terminal_user_session_key", a.key}, {"user_id", QString::number(a.id)},
                                {"club_name", "夜跑\"小队\"\\一🏃"}, {"description", "<b>一起</b>\n跑"}, {"club_purview", "1"}});
    ASSERT_TRUE(envelope(created).isSuccess()) << created.body().toStdString();
    const QString madeId = QString::number(data(created).value("club_id").toLongLong());
    ASSERT_TRUE(envelope(joinOrExit(b, madeId, "1")).isSuccess());
    ASSERT_TRUE(envelope(joinOrExit(b, "9002", "1")).isSuccess());

    // The answers of the server before its lists were written straight as text.
    const QString made = QStringLiteral(
        R"({"account_name":"夜跑\"小队\"\\一🏃","address":"","avatar":"","back_images":"","category_ico":"",)"
        R"("club_code":"C%1","club_id":%1,"club_name":"夜跑\"小队\"\\一🏃","club_purview":1,"club_status":4,"club_type":0,)"
        R"("contact":"","description":"<b>一起</b>\n跑","manage_flag":%3,"member_count":2,"role_type":2,"tel":"",)"
        R"("topic_count":0,"user_id":%1,"user_info":{"account_name":"小明","avatar":"http://127.0.0.1:9/files/face.jpg",)"
        R"("role_type":0,"user_id":%2},"username_im":"quenvar%2"})")
                             .arg(madeId)
                             .arg(a.id);
    const QString institution = QStringLiteral(
        R"({"account_name":"健康管理中心","address":"北京市海淀区","avatar":"https://cdn.example.com/9002.png",)"
        R"("back_images":"","category_ico":"","club_code":"J9002","club_id":9002,"club_name":"健康管理中心",)"
        R"("club_purview":2,"club_status":%1,"club_type":1,"contact":"张老师","description":"专业的体重管理机构",)"
        R"("manage_flag":0,"member_count":0,"role_type":2,"tel":"010-62345678","topic_count":1,"user_id":9002})");
    const auto answer = [](const QString& data) {
        return QStringLiteral(R"({"data":%1,"status":{"code":20000,"message":"成功","no":"20000"}})").arg(data);
    };
    const auto circles = [&](const QStringList& listed, int page) {
        return answer(QStringLiteral(R"({"club_list":[%1],"page":%2})").arg(listed.join(u',')).arg(page));
    };
    const QString seenByMember = made.arg(0);
    const QString seenByMaker = made.arg(1);
    const struct {
        const char* page;
        ApiReply reply;
        QString body;
    } cases[] = {
        {"the week's ranking", list(b, "week", "1"), circles({seenByMember, institution.arg(2)}, 1)},
        {"the circles by members", list(b, "top", "1"), circles({seenByMember, institution.arg(2)}, 1)},
        {"a search", list(b, "search", "1", {{"key", "小队"}}), circles({seenByMember}, 1)},
        {"a page past the end", list(b, "top", "2"), circles({}, 2)},
        {"the maker's own list", list(a, "top", "1"), circles({seenByMaker, institution.arg(1)}, 1)},
        {"a made circle's details", detail(b, madeId), answer(seenByMember)},
        {"an institution's details", detail(a, "9002"), answer(institution.arg(1))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromUtf8(c.reply.body()).toStdString(), c.body.toStdString()) << c.page;
}
