// Every reply that names someone to chat with carries his chat account: the one his own sign-in
// gives him, for a friend and for a circle's member; a health expert's one of his own, the same
// in every reply about him and never an account's.
#include "DevServerFixture.h"

#include "DevServerDatabase.h"

#include <QSet>

namespace {

using Fields = QList<QPair<QString, QString>>;

class ChatAccountRepliesTest : public DevServerTest
{
public:
    QString chatAccountOf(const DevServerMember& who)
    {
        const QVariantMap user =
            data(post(QStringLiteral("v5/users/session_sign_in.json"), {{"terminal_user_session_key", who.key}}))
                .value(QStringLiteral("user"))
                .toMap();
        EXPECT_FALSE(user.value(QStringLiteral("password_im")).toString().isEmpty());
        return user.value(QStringLiteral("username_im")).toString();
    }

    void sideExecute(const QString& sql, const QVariantList& arguments)
    {
        DevServerDatabase side(folder.path());
        QString error;
        ASSERT_TRUE(side.open(&error)) << error.toStdString();
        ASSERT_TRUE(side.execute(sql, arguments)) << side.lastError().toStdString();
    }

    Fields as(const DevServerMember& who, const Fields& more = {}) const
    {
        Fields fields{{"terminal_user_session_key", who.key}, {"user_id", QString::number(who.id)}};
        return fields + more;
    }
};

} // namespace

TEST_F(ChatAccountRepliesTest, FriendsAndMembersAreNamedByTheChatAccountOfTheirOwnSignIn)
{
    const DevServerMember manager = member(QStringLiteral("13800000061"));
    const DevServerMember runner = member(QStringLiteral("13800000062"));
    const QString runnersChat = chatAccountOf(runner);
    ASSERT_FALSE(runnersChat.isEmpty());
    EXPECT_NE(chatAccountOf(manager), runnersChat);

    // Friends: asked and agreed, each lists the other under his own chat account.
    const ApiReply asked = post(QStringLiteral("v5/healths/user_relation_request.json"),
                                {{"terminal_user_session_key", manager.key}, {"request_account_name", runner.login},
                                 {"group_flag", "2"}, {"my_info", "1"}});
    ASSERT_TRUE(envelope(asked).isSuccess()) << asked.body().toStdString();
    ASSERT_TRUE(envelope(post(QStringLiteral("v5/healths/user_request_check.json"),
                              {{"terminal_user_session_key", runner.key},
                               {"id", data(asked).value(QStringLiteral("id")).toString()},
                               {"request_flag", "1"}, {"my_info", "1"}}))
                    .isSuccess());
    const QVariantList groups =
        data(get(QStringLiteral("v5/healths/user_relation.json"), as(manager))).value(QStringLiteral("group_names")).toList();
    const QVariantList friends = groups.value(1).toList();
    ASSERT_EQ(friends.size(), 2) << "the heading and the runner";
    EXPECT_EQ(friends.at(1).toMap().value(QStringLiteral("username_im")).toString(), runnersChat);

    // A circle's member, in its manager's member list.
    const ApiReply made = post(QStringLiteral("v5/healths/user_club_create.json"),
                               as(manager, {{"club_name", "跑团"}, {"description", "一起跑"}, {"club_purview", "1"},
                                            {"back_images", ""}}));
    ASSERT_EQ(made.code(), ApiReply::Success) << made.body().toStdString();
    sideExecute(QStringLiteral("INSERT INTO community_club_members VALUES (?, ?)"),
                {data(made).value(QStringLiteral("club_id")).toLongLong(), runner.id});
    const QVariantList everyone = data(get(QStringLiteral("v5/healths/member_list.json"), as(manager)))
                                      .value(QStringLiteral("group_names"))
                                      .toList()
                                      .value(0)
                                      .toList();
    ASSERT_EQ(everyone.size(), 2);
    EXPECT_EQ(everyone.at(1).toMap().value(QStringLiteral("username_im")).toString(), runnersChat);
}

// A member writes to a user's circle at its maker's account wherever the circle is listed, as its
// details name it; the server's own circles have nobody to write to.
TEST_F(ChatAccountRepliesTest, AUsersCircleIsNamedByItsMakersChatAccountInEveryListAsInItsDetails)
{
    const DevServerMember manager = member(QStringLiteral("13800000064"));
    const DevServerMember runner = member(QStringLiteral("13800000065"));
    const ApiReply made = post(QStringLiteral("v5/healths/user_club_create.json"),
                               as(manager, {{"club_name", "夜跑团"}, {"description", "一起跑"}, {"club_purview", "1"},
                                            {"back_images", ""}}));
    ASSERT_EQ(made.code(), ApiReply::Success) << made.body().toStdString();
    const qint64 circle = data(made).value(QStringLiteral("club_id")).toLongLong();
    sideExecute(QStringLiteral("INSERT INTO community_club_members VALUES (?, ?), (9002, ?)"),
                {circle, runner.id, runner.id});

    const QString managersChat = chatAccountOf(manager);
    const QString inDetails = data(get(QStringLiteral("v5/healths/club_detail.json"),
                                       as(runner, {{"club_id", QString::number(circle)}})))
                                  .value(QStringLiteral("username_im"))
                                  .toString();
    EXPECT_EQ(inDetails, managersChat);

    const auto chatAccountsListed = [](const QVariantList& circles) {
        QMap<qint64, QString> named;
        for (const QVariant& entry : circles)
            if (entry.toMap().contains(QStringLiteral("club_id")))
                named.insert(entry.toMap().value(QStringLiteral("club_id")).toLongLong(),
                             entry.toMap().value(QStringLiteral("username_im")).toString());
        return named;
    };
    const QMap<qint64, QString> expected{{circle, managersChat}, {9002, QString()}};
    const QVariantList relations = data(get(QStringLiteral("v5/healths/user_relation.json"), as(runner)))
                                       .value(QStringLiteral("group_names"))
                                       .toList();
    EXPECT_EQ(chatAccountsListed(relations.value(3).toList()), expected) << "the relation list";
    const QVariantList home = data(get(QStringLiteral("v5/healths/health_main.json"), as(runner)))
                                  .value(QStringLiteral("my_club"))
                                  .toList();
    EXPECT_EQ(chatAccountsListed(home), expected) << "the community home";
}

TEST_F(ChatAccountRepliesTest, AnExpertHasOneChatAccountInEveryReplyAboutHimAndNoAccountHasIt)
{
    const DevServerMember reader = member(QStringLiteral("13800000063"));
    sideExecute(QStringLiteral("INSERT INTO community_club_members VALUES (9002, ?)"), {reader.id});
    QSet<QString> names;
    for (const QVariant& entry : data(get(QStringLiteral("v5/healths/expert_list.json"),
                                          as(reader, {{"request_flag", "week"}, {"page", "1"}})))
                                     .value(QStringLiteral("expert_list"))
                                     .toList())
        names.insert(entry.toMap().value(QStringLiteral("username_im")).toString());
    EXPECT_FALSE(names.contains(QString())) << "every listed expert has one";

    const auto expertsChat = [&](const QString& path, const Fields& fields) {
        return data(get(path, as(reader, fields))).value(QStringLiteral("username_im")).toString();
    };
    const QString fromDetail = expertsChat(QStringLiteral("v5/healths/expert_detail.json"), {{"expert_id", "9501"}});
    EXPECT_TRUE(names.contains(fromDetail));
    EXPECT_EQ(expertsChat(QStringLiteral("v5/healths/club_expert_index.json"), {{"view_id", "9501"}, {"page", "1"}}),
              fromDetail)
        << "the topic tab's contact button writes to the same account";
    bool listedInCircle = false;
    for (const QVariant& entry : data(get(QStringLiteral("v5/healths/club_expert_list.json"),
                                          {{"terminal_user_session_key", reader.key}, {"club_id", "9002"}}))
                                     .value(QStringLiteral("expert_list"))
                                     .toList())
        if (entry.toMap().value(QStringLiteral("user_id")).toLongLong() == 9501)
            listedInCircle = entry.toMap().value(QStringLiteral("username_im")).toString() == fromDetail;
    EXPECT_TRUE(listedInCircle);

    EXPECT_FALSE(names.contains(chatAccountOf(reader)));
}
