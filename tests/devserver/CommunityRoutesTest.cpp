#include "DevServerFixture.h"

#include "DevServerDatabase.h"

namespace {

using CommunityFields = QList<QPair<QString, QString>>;

using Member = DevServerMember;

class CommunityRoutesTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        a = member(QStringLiteral("13800000031"));
        b = member(QStringLiteral("13800000032"));
        DevServerDatabase side(folder.path());
        QString error;
        ASSERT_TRUE(side.open(&error)) << error.toStdString();
        ASSERT_TRUE(side.execute(QStringLiteral("INSERT INTO community_club_members VALUES (9001, ?), (9002, ?)"), {a.id, a.id}));
        ASSERT_TRUE(side.execute(QStringLiteral("INSERT INTO community_expert_follows VALUES (9501, ?)"), {a.id}));
    }

    ApiReply home(const Member& viewer, const QString& userId)
    {
        return get(QStringLiteral("v5/healths/health_main.json"),
                   {{"terminal_user_session_key", viewer.key}, {"user_id", userId}});
    }

    void befriend(const Member& from, const Member& to, const QString& attention = QStringLiteral("1"))
    {
        const CommunityFields flags{{"my_info", "1"}, {"my_measuring", "0"}, {"my_topic", "1"}, {"my_notice", "1"},
                                    {"my_attention", attention}};
        const ApiReply asked = post(QStringLiteral("v5/healths/user_relation_request.json"),
                                    CommunityFields{{"terminal_user_session_key", from.key},
                                                    {"request_account_name", to.login}, {"group_flag", "2"}} + flags);
        ASSERT_TRUE(envelope(asked).isSuccess()) << asked.body().toStdString();
        const ApiReply agreed = post(QStringLiteral("v5/healths/user_request_check.json"),
                                     CommunityFields{{"terminal_user_session_key", to.key},
                                                     {"id", data(asked).value(QStringLiteral("id")).toString()},
                                                     {"request_flag", "1"}} + flags);
        ASSERT_TRUE(envelope(agreed).isSuccess()) << agreed.body().toStdString();
    }

    Member a;
    Member b;
};

} // namespace

TEST_F(CommunityRoutesTest, HomeDataHoldsTheUsersCirclesExpertsAndTheSharedSections)
{
    const QVariantMap home = data(this->home(a, QString::number(a.id)));
    EXPECT_EQ(home.value("ad_url").toList().size(), 3);
    EXPECT_EQ(home.value("rafu").toList().size(), 2);
    const QVariantList clubs = home.value("my_club").toList();
    ASSERT_EQ(clubs.size(), 2);
    EXPECT_EQ(clubs.at(0).toMap().value("club_name").toString(), "晨跑俱乐部");
    EXPECT_EQ(clubs.at(0).toMap().value("member_count").toInt(), 1);
    EXPECT_EQ(clubs.at(1).toMap().value("club_type").toInt(), 1);
    EXPECT_EQ(home.value("my_expert").toList().size(), 1);
    EXPECT_EQ(home.value("my_bbs").toList().size(), 2);
    EXPECT_TRUE(data(this->home(b, QString::number(b.id))).value("my_club").toList().isEmpty());
}

TEST_F(CommunityRoutesTest, AnotherUsersCirclesGoOnlyToRelatedAccounts)
{
    const ApiReply refused = home(b, QString::number(a.id));
    EXPECT_EQ(refused.code(), ApiReply::Forbidden);
    EXPECT_FALSE(refused.body().contains("晨跑俱乐部"));
    befriend(a, b);
    EXPECT_EQ(data(home(b, QString::number(a.id))).value("my_club").toList().size(), 2);
}

TEST_F(CommunityRoutesTest, AnotherUsersCirclesAndExpertsNeedTheFollowedCirclesPermission)
{
    const Member c = member(QStringLiteral("13800000033"));
    const Member d = member(QStringLiteral("13800000034"));
    befriend(a, b, QStringLiteral("1"));
    befriend(a, c, QStringLiteral("0"));
    const struct {
        const char* who;
        Member viewer;
        int code;
    } cases[] = {
        {"the user himself", a, ApiReply::Success},
        {"a friend he opened his followed circles to", b, ApiReply::Success},
        {"a friend he did not open them to", c, ApiReply::Forbidden},
        {"a stranger", d, ApiReply::Forbidden},
    };
    for (const auto& sample : cases) {
        const ApiReply reply = home(sample.viewer, QString::number(a.id));
        EXPECT_EQ(reply.code(), sample.code) << sample.who;
        const QVariantMap shown = data(reply);
        EXPECT_EQ(shown.value("my_club").toList().size(), sample.code == ApiReply::Success ? 2 : 0) << sample.who;
        EXPECT_EQ(shown.value("my_expert").toList().size(), sample.code == ApiReply::Success ? 1 : 0) << sample.who;
        EXPECT_EQ(reply.body().contains("王营养师"), sample.code == ApiReply::Success) << sample.who;
    }
    // Closing it later takes the circles away again.
    ASSERT_TRUE(envelope(post(QStringLiteral("v5/healths/purview_change.json"),
                              {{"terminal_user_session_key", a.key}, {"user_id", QString::number(a.id)},
                               {"request_flag", "friend"}, {"follow_user_id", QString::number(b.id)}, {"role_type", "0"},
                               {"my_info", "1"}, {"my_measuring", "0"}, {"my_topic", "1"}, {"my_notice", "1"},
                               {"my_attention", "0"}}))
                    .isSuccess());
    EXPECT_EQ(home(b, QString::number(a.id)).code(), ApiReply::Forbidden);
}

TEST_F(CommunityRoutesTest, BadInputIsRefusedWithTheEnvelopesCodes)
{
    const struct {
        const char* path;
        CommunityFields fields;
        int code;
    } cases[] = {
        {"v5/healths/health_main.json", {}, ApiReply::MissingField},
        {"v5/healths/health_main.json", {{"user_id", "1 OR 1=1"}}, ApiReply::MalformedRequest},
        {"v5/healths/topic_index.json", {{"topic_class", "all"}}, ApiReply::MalformedRequest},
        {"v5/healths/topic_detail.json", {{"topic_id", "x"}}, ApiReply::MalformedRequest},
        {"v5/healths/topic_detail.json", {{"topic_id", "1"}}, ApiReply::Forbidden},
        {"v5/healths/affiliate_status.json", {{"request_type", "2"}}, ApiReply::MalformedRequest},
        {"v5/healths/affiliate_status.json", {}, ApiReply::MissingField},
    };
    for (const auto& c : cases) {
        CommunityFields fields{{"terminal_user_session_key", a.key}};
        if (QString(c.path) != "v5/healths/health_main.json")
            fields.append({"user_id", QString::number(a.id)});
        fields.append(c.fields);
        EXPECT_EQ(get(QString::fromLatin1(c.path), fields).code(), c.code) << c.path;
    }
    EXPECT_EQ(get(QStringLiteral("v5/healths/health_main.json"), {{"user_id", QString::number(a.id)}}).code(),
              ApiReply::NotSignedIn);
}

TEST_F(CommunityRoutesTest, HotTopicsAndOnePost)
{
    const QVariantList hot = data(get(QStringLiteral("v5/healths/topic_index.json"),
                                      {{"terminal_user_session_key", a.key}, {"user_id", QString::number(a.id)},
                                       {"topic_class", "hot"}}))
                                 .value("topic_list")
                                 .toList();
    ASSERT_GE(hot.size(), 2);
    EXPECT_GE(hot.at(0).toMap().value("like_count").toInt(), hot.at(1).toMap().value("like_count").toInt());
    const QString id = hot.at(0).toMap().value("topic_id").toString();
    const QVariantMap post = data(get(QStringLiteral("v5/healths/topic_detail.json"),
                                      {{"terminal_user_session_key", b.key}, {"user_id", QString::number(b.id)},
                                       {"topic_id", id}, {"page", "1"}}));
    EXPECT_EQ(post.value("topic_id").toString(), id);
    EXPECT_EQ(post.value("club_name").toString(), "晨跑俱乐部");
}

TEST_F(CommunityRoutesTest, ApplicationsAreTheAccountsOwn)
{
    for (const char* type : {"0", "1"}) {
        const ApiReply own = get(QStringLiteral("v5/healths/affiliate_status.json"),
                                 {{"terminal_user_session_key", a.key}, {"user_id", QString::number(a.id)},
                                  {"request_type", type}});
        EXPECT_EQ(data(own).value("apply_status").toInt(), 0) << type;
    }
    EXPECT_EQ(get(QStringLiteral("v5/healths/affiliate_status.json"),
                  {{"terminal_user_session_key", b.key}, {"user_id", QString::number(a.id)}, {"request_type", "0"}})
                  .code(),
              ApiReply::Forbidden);
}
