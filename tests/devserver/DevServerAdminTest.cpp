// The keeper's commands: a circle manager and a health expert made of signed-up accounts, as
// the sign-in and the community then see them.
#include "DevServerFixture.h"

#include "DevServerAdmin.h"

namespace {

using AdminFields = QList<QPair<QString, QString>>;

class DevServerAdminTest : public DevServerTest
{
public:
    AdminFields as(const DevServerMember& who, const AdminFields& more = {}) const
    {
        return AdminFields{{"terminal_user_session_key", who.key}, {"user_id", QString::number(who.id)}} + more;
    }
    // The role the account's session sign-in answers, as the app stores it.
    int roleAtSignIn(const DevServerMember& who)
    {
        return data(post(QStringLiteral("v5/users/session_sign_in.json"), {{"terminal_user_session_key", who.key}}))
            .value("user").toMap().value("role_type").toInt();
    }
};

} // namespace

TEST_F(DevServerAdminTest, AManagerGetsACircleOfHisOwnOnceAndSignsInAsRoleTwo)
{
    const DevServerMember manager = member(QStringLiteral("13700000001"));
    EXPECT_EQ(get(QStringLiteral("v5/healths/club_home.json"), as(manager)).code(), ApiReply::Forbidden);
    DevServerAdmin admin(server->context());
    const DevServerAdmin::Outcome made = admin.makeManager(manager.login);
    ASSERT_TRUE(made.done) << made.text.toStdString();
    EXPECT_EQ(roleAtSignIn(manager), 2);
    const ApiReply home = get(QStringLiteral("v5/healths/club_home.json"), as(manager));
    ASSERT_EQ(home.code(), ApiReply::Success) << home.body().toStdString();
    EXPECT_EQ(data(home).value("club_name").toString(), QStringLiteral("小明的圈子"));
    const qint64 clubId = data(home).value("club_id").toLongLong();

    // Made again, he keeps his one circle.
    ASSERT_TRUE(admin.makeManager(manager.login).done);
    EXPECT_EQ(data(get(QStringLiteral("v5/healths/club_home.json"), as(manager))).value("club_id").toLongLong(), clubId);
    EXPECT_FALSE(admin.makeManager(QStringLiteral("13799999999")).done);
}

TEST_F(DevServerAdminTest, AnExpertIsListedWithHisNameAndSignsInAsRoleOne)
{
    const DevServerMember expert = member(QStringLiteral("13700000002"));
    const DevServerMember reader = member(QStringLiteral("13700000003"));
    DevServerAdmin admin(server->context());
    const DevServerAdmin::Outcome made = admin.makeExpert(expert.login);
    ASSERT_TRUE(made.done) << made.text.toStdString();
    EXPECT_EQ(roleAtSignIn(expert), 1);
    const QVariantMap detail = data(get(QStringLiteral("v5/healths/expert_detail.json"),
                                        as(reader, {{"expert_id", QString::number(expert.id)}})));
    EXPECT_EQ(detail.value("account_name").toString(), QStringLiteral("小明"));
    EXPECT_EQ(detail.value("fans_count").toInt(), 0);
    const ApiReply followed = post(QStringLiteral("v5/healths/user_attention.json"),
                                   as(reader, {{"follow_user_id", QString::number(expert.id)}, {"request_flag", "1"}, {"role_type", "0"}}));
    ASSERT_TRUE(envelope(followed).isSuccess()) << followed.body().toStdString();
    // The follow's reply, the profile and the expert's home count the same fans.
    EXPECT_EQ(data(followed).value("fans_count").toInt(), 1);
    EXPECT_EQ(data(get(QStringLiteral("v5/healths/expert_detail.json"), as(reader, {{"expert_id", QString::number(expert.id)}})))
                  .value("fans_count").toInt(),
              1);
    EXPECT_EQ(data(get(QStringLiteral("v5/healths/club_expert_index.json"),
                       as(reader, {{"view_id", QString::number(expert.id)}, {"page", "1"}})))
                  .value("fans_count").toInt(),
              1);
    const QVariantList mine = data(get(QStringLiteral("v5/healths/health_main.json"), as(reader))).value("my_expert").toList();
    ASSERT_EQ(mine.size(), 1);
    EXPECT_EQ(mine.at(0).toMap().value("user_id").toLongLong(), expert.id);
    EXPECT_FALSE(admin.makeExpert(QStringLiteral("13799999999")).done);
}
