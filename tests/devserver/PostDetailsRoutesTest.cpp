#include "DevServerFixture.h"

#include "DevServerDatabase.h"

namespace {

using RemindFields = QList<QPair<QString, QString>>;

class PostDetailsRoutesTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        author = member(QStringLiteral("13800000051"));
        runner = member(QStringLiteral("13800000052"));
        stranger = member(QStringLiteral("13800000053"));
        closed = member(QStringLiteral("13800000054"));
        DevServerDatabase side(folder.path());
        QString error;
        ASSERT_TRUE(side.open(&error)) << error.toStdString();
        ASSERT_TRUE(side.execute(QStringLiteral("INSERT INTO community_club_members VALUES (9001, ?), (9001, ?)"),
                                 {runner.id, closed.id}));
    }

    // `from` becomes `to`'s friend (group 2) or family (1); `from` opens his topics as asked.
    void relate(const DevServerMember& from, const DevServerMember& to, const char* group, const char* topics)
    {
        const RemindFields flags{{"my_info", "1"}, {"my_measuring", "0"}, {"my_topic", topics}, {"my_notice", "1"},
                                 {"my_attention", "1"}};
        const ApiReply asked = post(QStringLiteral("v5/healths/user_relation_request.json"),
                                    RemindFields{{"terminal_user_session_key", from.key},
                                                 {"request_account_name", to.login}, {"group_flag", group}} + flags);
        ASSERT_TRUE(envelope(asked).isSuccess()) << asked.body().toStdString();
        const ApiReply agreed = post(QStringLiteral("v5/healths/user_request_check.json"),
                                     RemindFields{{"terminal_user_session_key", to.key},
                                                  {"id", data(asked).value(QStringLiteral("id")).toString()},
                                                  {"request_flag", "1"}} + flags);
        ASSERT_TRUE(envelope(agreed).isSuccess()) << agreed.body().toStdString();
    }

    ApiReply remindList(const DevServerMember& asker, const QString& clubId)
    {
        return get(QStringLiteral("v5/healths/user_remind_list.json"),
                   {{"terminal_user_session_key", asker.key}, {"user_id", QString::number(asker.id)}, {"club_id", clubId}});
    }

    DevServerMember author, runner, stranger, closed;
};

} // namespace

TEST_F(PostDetailsRoutesTest, RemindListHoldsRelationsWhoMaySeeTopicsMembersMarked)
{
    EXPECT_EQ(data(remindList(author, "9001")).value("exist_flag").toInt(), -1);

    relate(author, stranger, "2", "1");
    // Related, allowed, but nobody in the circle.
    EXPECT_EQ(data(remindList(author, "9001")).value("exist_flag").toInt(), -2);

    relate(author, runner, "1", "1");
    relate(author, closed, "2", "0");  // a member, but the author keeps his topics from him
    const QVariantMap list = data(remindList(author, "9001"));
    EXPECT_EQ(list.value("exist_flag").toInt(), 0);
    const QVariantList groups = list.value("group_names").toList();
    ASSERT_EQ(groups.size(), 2);
    const QVariantList family = groups.at(0).toList();
    EXPECT_EQ(family.at(0).toMap().value("group_name").toString(), "远程家人");
    ASSERT_EQ(family.size(), 2);
    EXPECT_EQ(family.at(1).toMap().value("user_id").toLongLong(), runner.id);
    EXPECT_EQ(family.at(1).toMap().value("is_club_flag").toInt(), 1);
    const QVariantList friends = groups.at(1).toList();
    ASSERT_EQ(friends.size(), 2);
    EXPECT_EQ(friends.at(1).toMap().value("user_id").toLongLong(), stranger.id);
    EXPECT_EQ(friends.at(1).toMap().value("is_club_flag").toInt(), 0);
}

TEST_F(PostDetailsRoutesTest, RemindListRefusesBadInput)
{
    EXPECT_EQ(remindList(author, "").code(), ApiReply::MissingField);
    EXPECT_EQ(remindList(author, "club").code(), ApiReply::MalformedRequest);
    EXPECT_EQ(get(QStringLiteral("v5/healths/user_remind_list.json"), {{"terminal_user_session_key", "nope"},
                                                                      {"club_id", "9001"}})
                  .code(),
              ApiReply::NotSignedIn);
}
