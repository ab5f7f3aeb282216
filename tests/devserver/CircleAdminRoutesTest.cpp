#include "DevServerFixture.h"

#include "DevServerDatabase.h"

#include <QDate>

namespace {

using Fields = QList<QPair<QString, QString>>;

class CircleAdminRoutesTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        manager = member(QStringLiteral("13800000051"));
        runner = member(QStringLiteral("13800000052"));
        stranger = member(QStringLiteral("13800000053"));
    }

    ApiReply create(const DevServerMember& who, const Fields& extra = {})
    {
        Fields fields{{"terminal_user_session_key", who.key}, {"user_id", QString::number(who.id)},
                      {"club_name", "跑团"},                   {"description", "一起跑"},
                      {"club_purview", "1"},                   {"back_images", ""}};
        for (const QPair<QString, QString>& field : extra) {
            const QString name = field.first;
            fields.erase(std::remove_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == name; }),
                         fields.end());
            fields << field;
        }
        return post(QStringLiteral("v5/healths/user_club_create.json"), fields);
    }

    qint64 createdClub()
    {
        const ApiReply reply = create(manager);
        EXPECT_EQ(reply.code(), ApiReply::Success) << reply.body().toStdString();
        return data(reply).value("club_id").toLongLong();
    }

    void sideExecute(const QString& sql, const QVariantList& arguments)
    {
        DevServerDatabase side(folder.path());
        QString error;
        ASSERT_TRUE(side.open(&error)) << error.toStdString();
        ASSERT_TRUE(side.execute(sql, arguments)) << side.lastError().toStdString();
    }

    ApiReply race(const DevServerMember& who, qint64 clubId, const QString& flag, const QString& gender = QString())
    {
        Fields fields{{"terminal_user_session_key", who.key}, {"user_id", QString::number(who.id)},
                      {"club_id", QString::number(clubId)}, {"request_flag", flag}};
        if (!gender.isNull())
            fields << qMakePair(QStringLiteral("gender"), gender);
        return get(QStringLiteral("v5/healths/race.json"), fields);
    }

    ApiReply ownGet(const DevServerMember& who, const QString& path)
    {
        return get(path, {{"terminal_user_session_key", who.key}, {"user_id", QString::number(who.id)}});
    }

    DevServerMember manager;
    DevServerMember runner;
    DevServerMember stranger;
};

} // namespace

TEST_F(CircleAdminRoutesTest, TheMakerManagesTheNewCircle)
{
    const ApiReply made = create(manager, {{"club_purview", "2"}});
    ASSERT_EQ(made.code(), ApiReply::Success) << made.body().toStdString();
    const QVariantMap circle = data(made);
    EXPECT_EQ(circle.value("club_name").toString(), "跑团");
    EXPECT_EQ(circle.value("club_purview").toInt(), 2);
    EXPECT_EQ(circle.value("member_count").toInt(), 1);
    const qint64 clubId = circle.value("club_id").toLongLong();
    ASSERT_GT(clubId, 0);
    sideExecute(QStringLiteral("INSERT INTO community_topics (id, club_id, author_id, author_name, content, like_count,"
                               " collect_count, review_count, created_at) VALUES (77001, ?, ?, '跑者', '今天五公里', 0, 0, 0,"
                               " '2026-12-14 07:00:00')"),
                {clubId, runner.id});

    const QVariantMap home = data(ownGet(manager, QStringLiteral("v5/healths/club_home.json")));
    EXPECT_EQ(home.value("club_id").toLongLong(), clubId);
    const QVariantList topics = home.value("topic_list").toList();
    ASSERT_EQ(topics.size(), 1);
    EXPECT_EQ(topics.first().toMap().value("content").toString(), "今天五公里");
    EXPECT_EQ(topics.first().toMap().value("user_info").toMap().value("user_id").toLongLong(), runner.id);

    const QVariantList groups = data(ownGet(manager, QStringLiteral("v5/healths/member_list.json"))).value("group_names").toList();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.first().toList(), (QVariantList{QVariantMap{{"member_category_name", "全部会员"}}}))
        << "the manager is not his own member row";
}

TEST_F(CircleAdminRoutesTest, GroupsTakeOnlyTheCirclesMembers)
{
    const qint64 clubId = createdClub();
    sideExecute(QStringLiteral("INSERT INTO community_club_members VALUES (?, ?)"), {clubId, runner.id});
    const auto group = [&](const QStringList& ids) {
        Fields fields{{"terminal_user_session_key", manager.key}, {"user_id", QString::number(manager.id)},
                      {"groip_name", "减脂"}};
        for (const QString& id : ids)
            fields << qMakePair(QStringLiteral("request_user_id[]"), id);
        return post(QStringLiteral("v5/healths/member_group_create.json"), fields);
    };
    EXPECT_EQ(group({QString::number(stranger.id)}).code(), ApiReply::Forbidden);
    EXPECT_EQ(group({"x"}).code(), ApiReply::MalformedRequest);
    ASSERT_EQ(group({QString::number(runner.id)}).code(), ApiReply::Success);

    const QVariantList groups = data(ownGet(manager, QStringLiteral("v5/healths/member_list.json"))).value("group_names").toList();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.at(0).toList().size(), 2) << "everyone: the header and the runner";
    const QVariantList made = groups.at(1).toList();
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(made.at(0).toMap().value("member_category_name").toString(), "减脂");
    EXPECT_EQ(made.at(1).toMap().value("user_id").toLongLong(), runner.id);
}

TEST_F(CircleAdminRoutesTest, TheRaceRanksTheCirclesMembers)
{
    const qint64 clubId = createdClub();
    sideExecute(QStringLiteral("INSERT INTO community_club_members VALUES (?, ?)"), {clubId, runner.id});
    sideExecute(QStringLiteral("UPDATE profiles SET gender = '1' WHERE user_id IN (?, ?)"), {manager.id, runner.id});
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    sideExecute(QStringLiteral("INSERT INTO measurements (user_id, account_id, uuid, local_updated_at, entry) VALUES"
                               " (?, ?, 'm1', ?, '{\"score\": 81.5}'), (?, ?, 'm2', ?, '{\"score\": 90}'),"
                               " (?, ?, 'm3', ?, '{\"score\": 70}')"),
                {manager.id, manager.id, today + " 08:00:00", runner.id, runner.id, today + " 07:00:00", runner.id,
                 runner.id, yesterday + " 07:00:00"});

    const QVariantMap score = data(race(manager, clubId, "score", "1"));
    const QVariantList top = score.value("top_list").toList();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top.at(0).toMap().value("user_id").toLongLong(), runner.id);
    EXPECT_EQ(top.at(1).toMap().value("i_flag").toInt(), 1);
    EXPECT_DOUBLE_EQ(top.at(1).toMap().value("value").toDouble(), 81.5);
    EXPECT_EQ(score.value("my").toMap().value("ranking").toInt(), 2);
    EXPECT_TRUE(data(race(manager, clubId, "score", "0")).value("top_list").toList().isEmpty());

    const QVariantMap days = data(race(manager, clubId, "measurement"));
    EXPECT_EQ(days.value("top_list").toList().at(0).toMap().value("value").toInt(), 2);
    EXPECT_EQ(days.value("my").toMap().value("value").toInt(), 1);
    const QVariantMap kicked = data(race(runner, clubId, "kicked"));
    EXPECT_EQ(kicked.value("my").toMap().value("value").toInt(), 0);
    EXPECT_TRUE(kicked.value("top_list").toList().isEmpty()) << "nobody was kicked: nobody has a place";
}

TEST_F(CircleAdminRoutesTest, AMemberWithNothingToRankHasNoPlace)
{
    const qint64 clubId = createdClub();
    sideExecute(QStringLiteral("INSERT INTO community_club_members VALUES (?, ?)"), {clubId, runner.id});
    sideExecute(QStringLiteral("UPDATE profiles SET gender = '1' WHERE user_id IN (?, ?)"), {manager.id, runner.id});
    // The runner measured once, long ago; the manager has a measurement without a score.
    sideExecute(QStringLiteral("INSERT INTO measurements (user_id, account_id, uuid, local_updated_at, entry) VALUES"
                               " (?, ?, 'r1', '2020-01-01 07:00:00', '{\"score\": 77}'), (?, ?, 'm1', ?, '{\"weight\": 70}')"),
                {runner.id, runner.id, manager.id, manager.id, QDate::currentDate().toString(Qt::ISODate) + " 08:00:00"});
    struct Case { const char* flag; const char* gender; int rows; int myRanking; };
    const Case cases[] = {{"score", "1", 1, 0}, {"measurement", "", 1, 1}, {"kicked", "", 0, 0}};
    for (const Case& c : cases) {
        const QVariantMap ranking = data(race(manager, clubId, c.flag, c.gender));
        const QVariantList top = ranking.value("top_list").toList();
        ASSERT_EQ(top.size(), c.rows) << c.flag;
        if (!top.isEmpty())
            EXPECT_EQ(top.at(0).toMap().value("ranking").toInt(), 1) << c.flag;
        EXPECT_EQ(ranking.value("my").toMap().value("ranking").toInt(), c.myRanking) << c.flag;
    }
}

TEST_F(CircleAdminRoutesTest, RefusesBadInputAndStrangers)
{
    const qint64 clubId = createdClub();
    struct Case
    {
        const char* name;
        ApiReply reply;
        int code;
    };
    const Case cases[] = {
        {"another user's id", create(manager, {{"user_id", QString::number(runner.id)}}), ApiReply::Forbidden},
        {"no name", create(manager, {{"club_name", ""}}), ApiReply::MissingField},
        {"eleven characters", create(manager, {{"club_name", "一二三四五六七八九十一"}}), ApiReply::MalformedRequest},
        {"141-character slogan", create(manager, {{"description", QString(141, 'a')}}), ApiReply::MalformedRequest},
        {"unknown purview", create(manager, {{"club_purview", "3"}}), ApiReply::MalformedRequest},
        {"a picture the store never had", create(manager, {{"back_images", "circles/none"}}), ApiReply::MalformedRequest},
        {"a climbing key", create(manager, {{"back_images", "../devserver.sqlite"}}), ApiReply::MalformedRequest},
        {"home of no manager", ownGet(runner, QStringLiteral("v5/healths/club_home.json")), ApiReply::Forbidden},
        {"members of no manager", ownGet(runner, QStringLiteral("v5/healths/member_list.json")), ApiReply::Forbidden},
        {"race of a stranger", race(stranger, clubId, "measurement"), ApiReply::Forbidden},
        {"race without gender", race(manager, clubId, "score"), ApiReply::MalformedRequest},
        {"race of another kind", race(manager, clubId, "shake"), ApiReply::MalformedRequest},
        {"race of a bad circle", race(manager, 0, "kicked"), ApiReply::MalformedRequest},
        {"no session", get(QStringLiteral("v5/healths/club_home.json"), {{"user_id", QString::number(manager.id)}}),
         ApiReply::NotSignedIn},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.reply.code(), c.code) << c.name << ": " << c.reply.body().toStdString();
}

TEST_F(CircleAdminRoutesTest, TheManagerSeesTheProfileOfHisMembersOnlyAsFarAsTheyOpenedIt)
{
    const qint64 clubId = createdClub();
    sideExecute(QStringLiteral("INSERT INTO community_club_members VALUES (?, ?)"), {clubId, runner.id});
    // The member page asks with the manager as "my_id" and the member as "user_id".
    const auto profile = [&](const DevServerMember& asker, const DevServerMember& shown) {
        return get(QStringLiteral("v5/healths/user_detail.json"),
                   {{"terminal_user_session_key", asker.key}, {"my_id", QString::number(asker.id)},
                    {"user_id", QString::number(shown.id)}});
    };

    const ApiReply closed = profile(manager, runner);
    ASSERT_EQ(closed.code(), ApiReply::Success) << closed.body().toStdString();
    EXPECT_EQ(data(closed).value("user_name").toString(), runner.login);
    EXPECT_FALSE(data(closed).value("account_name").toString().isEmpty());
    EXPECT_FALSE(closed.body().contains("1990-05-06")) << "the runner opened nothing to the circle";
    EXPECT_EQ(data(closed).value("relation_flag").toInt(), 0);

    sideExecute(QStringLiteral("INSERT INTO circle_member_purviews VALUES (?, ?, 'my_info', '1')"), {clubId, runner.id});
    EXPECT_EQ(data(profile(manager, runner)).value("birthday").toString(), "1990-05-06");

    const struct {
        const char* name;
        const DevServerMember* asker;
        const DevServerMember* shown;
    } refused[] = {
        {"the manager of someone in none of his circles", &manager, &stranger},
        {"a member of his manager", &runner, &manager},
        {"a stranger of a member", &stranger, &runner},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const ApiReply reply = profile(*c.asker, *c.shown);
        EXPECT_EQ(reply.code(), ApiReply::Forbidden);
        EXPECT_FALSE(reply.body().contains(c.shown->login.toUtf8()));
    }
}
