// Circles users made, after their creation: the code and background every page reads, the
// members as the maker and the members see them, removing, inviting again and the invited
// user's answer from his system messages, editing and deleting. Everyone else is refused.
#include "DevServerFixture.h"

#include "DevServerDatabase.h"

#include <QJsonArray>

namespace {

using Fields = QList<QPair<QString, QString>>;

class UserCircleRoutesTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        maker = member(QStringLiteral("13800000071"));
        runner = member(QStringLiteral("13800000072"));
        stranger = member(QStringLiteral("13800000073"));
    }

    static Fields as(const DevServerMember& who, qint64 clubId, const Fields& extra = {})
    {
        Fields fields{{"terminal_user_session_key", who.key}, {"user_id", QString::number(who.id)},
                      {"club_id", QString::number(clubId)}};
        return fields + extra;
    }

    QString storedPicture()
    {
        const QString token = data(get(QStringLiteral("v5/files/uptoken.json"), {{"terminal_user_session_key", maker.key}}))
                                  .value(QStringLiteral("uptoken"))
                                  .toString();
        const QByteArray body = "--q\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\n" + token.toUtf8()
                                + "\r\n--q\r\nContent-Disposition: form-data; name=\"file\"; filename=\"file\"\r\n"
                                  "Content-Type: image/jpeg\r\n\r\nJPEGDATA\r\n--q--\r\n";
        const ApiReply stored = server->answer("POST", "/upload", "multipart/form-data; boundary=q", body);
        return Json::parse(stored.body()).toMap().value(QStringLiteral("key")).toString();
    }

    qint64 createCircle(const QString& purview, const QString& backKey = QString())
    {
        const ApiReply made = post(QStringLiteral("v5/healths/user_club_create.json"),
                                   {{"terminal_user_session_key", maker.key}, {"user_id", QString::number(maker.id)},
                                    {"club_name", "夜跑小分队"}, {"description", "晚上一起跑"},
                                    {"club_purview", purview}, {"back_images", backKey}});
        EXPECT_EQ(made.code(), ApiReply::Success) << made.body().toStdString();
        return data(made).value("club_id").toLongLong();
    }

    void join(const DevServerMember& who, qint64 clubId)
    {
        const ApiReply joined = post(QStringLiteral("v5/healths/club_join_exit_save.json"),
                                     as(who, clubId, {{"request_flag", "1"}, {"role_type", "0"}}));
        ASSERT_EQ(joined.code(), ApiReply::Success) << joined.body().toStdString();
    }

    QStringList memberNames(const DevServerMember& viewer, qint64 clubId)
    {
        QStringList names;
        for (const QVariant& entry : data(get(QStringLiteral("v5/healths/user_club_member.json"), as(viewer, clubId)))
                                         .value("club_user_list")
                                         .toList())
            names << entry.toMap().value("user_id").toString();
        return names;
    }

    QVariantList pendingNotices(const DevServerMember& who)
    {
        return data(get(QStringLiteral("v5/healths/my_notice_list.json"),
                        {{"terminal_user_session_key", who.key}, {"user_id", QString::number(who.id)}, {"page", "1"}}))
            .value("notice_list")
            .toList();
    }

    DevServerMember maker;
    DevServerMember runner;
    DevServerMember stranger;
};

} // namespace

TEST_F(UserCircleRoutesTest, ANewCircleHasItsCodeAndItsBackgroundOnEveryPage)
{
    const QString key = storedPicture();
    ASSERT_FALSE(key.isEmpty());
    const qint64 clubId = createCircle("1", key);
    const QVariantMap details =
        data(get(QStringLiteral("v5/healths/club_detail.json"), as(runner, clubId)));
    EXPECT_EQ(details.value("club_code").toString(), QStringLiteral("C") + QString::number(clubId));
    EXPECT_EQ(details.value("back_images").toString(), QStringLiteral("http://127.0.0.1:9/files/") + key);
    EXPECT_EQ(details.value("manage_flag").toInt(), 0);
    EXPECT_EQ(details.value("user_info").toMap().value("user_id").toLongLong(), maker.id);
    EXPECT_EQ(data(get(QStringLiteral("v5/healths/club_detail.json"), as(maker, clubId))).value("manage_flag").toInt(), 1);

    // The feed's head reads the same, also after a restart.
    restartServer();
    const QVariantMap head = data(get(QStringLiteral("v5/healths/club_expert_index.json"),
                                      {{"terminal_user_session_key", maker.key}, {"user_id", QString::number(maker.id)},
                                       {"view_id", QString::number(clubId)}, {"request_flag", "club"}}));
    EXPECT_EQ(head.value("club_code").toString(), QStringLiteral("C") + QString::number(clubId));
    EXPECT_EQ(head.value("back_images").toString(), QStringLiteral("http://127.0.0.1:9/files/") + key);
}

TEST_F(UserCircleRoutesTest, MembersSeeEachOtherAndOnlyTheMakerRemovesThem)
{
    const qint64 clubId = createCircle("1");
    join(runner, clubId);
    const QStringList everyone{QString::number(maker.id), QString::number(runner.id)};
    EXPECT_EQ(memberNames(maker, clubId), everyone);
    EXPECT_EQ(memberNames(runner, clubId), everyone);
    const QVariantMap makerView = data(get(QStringLiteral("v5/healths/user_club_member.json"), as(maker, clubId)));
    EXPECT_EQ(makerView.value("manage_flag").toInt(), 1);
    EXPECT_EQ(makerView.value("club_user_list").toList().first().toMap().value("manage_flag").toInt(), 1);

    const Fields removeRunner{{"view_id", QString::number(runner.id)}};
    const QString del = QStringLiteral("v5/healths/user_club_member_del.json");
    const struct {
        const char* name;
        ApiReply reply;
        int code;
    } refusals[] = {
        {"an outsider reads the members", get(QStringLiteral("v5/healths/user_club_member.json"), as(stranger, clubId)),
         ApiReply::Forbidden},
        {"a member removes another", post(del, as(runner, clubId, {{"view_id", QString::number(maker.id)}})),
         ApiReply::Forbidden},
        {"the maker removes himself", post(del, as(maker, clubId, {{"view_id", QString::number(maker.id)}})),
         ApiReply::Forbidden},
        {"the maker removes an outsider", post(del, as(maker, clubId, {{"view_id", QString::number(stranger.id)}})),
         ApiReply::NotFound},
        {"someone speaks for the maker", post(del, {{"terminal_user_session_key", stranger.key},
                                                    {"user_id", QString::number(maker.id)},
                                                    {"club_id", QString::number(clubId)},
                                                    {"view_id", QString::number(runner.id)}}),
         ApiReply::Forbidden},
        {"a seeded circle is no user's", get(QStringLiteral("v5/healths/user_club_member.json"), as(maker, 9001)),
         ApiReply::NotFound},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        EXPECT_EQ(refusal.reply.code(), refusal.code) << refusal.reply.body().toStdString();
    }
    EXPECT_EQ(memberNames(maker, clubId), everyone);

    ASSERT_EQ(post(del, as(maker, clubId, removeRunner)).code(), ApiReply::Success);
    EXPECT_EQ(memberNames(maker, clubId), QStringList{QString::number(maker.id)});
    EXPECT_EQ(get(QStringLiteral("v5/healths/user_club_member.json"), as(runner, clubId)).code(), ApiReply::Forbidden);
}

TEST_F(UserCircleRoutesTest, ARemovedMemberIsInvitedAgainAndAgreesFromHisSystemMessages)
{
    const qint64 clubId = createCircle("2");
    {
        DevServerDatabase side(folder.path());
        QString error;
        ASSERT_TRUE(side.open(&error)) << error.toStdString();
        ASSERT_TRUE(side.execute(QStringLiteral("INSERT INTO community_club_members VALUES (?, ?)"), {clubId, runner.id}));
    }
    ASSERT_EQ(post(QStringLiteral("v5/healths/user_club_member_del.json"),
                   as(maker, clubId, {{"view_id", QString::number(runner.id)}}))
                  .code(),
              ApiReply::Success);

    // The maker finds him among the former members; strangers cannot be invited.
    const QVariantList groups =
        data(get(QStringLiteral("v5/healths/user_invite_list.json"), as(maker, clubId))).value("group_names").toList();
    ASSERT_EQ(groups.size(), 2);
    const QVariantList former = groups.at(1).toList();
    ASSERT_EQ(former.size(), 2);
    EXPECT_EQ(former.at(0).toMap().value("member_category_name").toString(), "以前的成员");
    EXPECT_EQ(former.at(1).toMap().value("user_id").toLongLong(), runner.id);
    const QString invitePath = QStringLiteral("v5/healths/user_invite_save.json");
    EXPECT_EQ(post(invitePath, as(maker, clubId, {{"club_name", "夜跑小分队"}, {"user_list", QString::number(stranger.id)}}))
                  .code(),
              ApiReply::Forbidden);
    EXPECT_EQ(post(invitePath, as(maker, clubId, {{"club_name", "夜跑小分队"}, {"user_list", "1;drop"}})).code(),
              ApiReply::MalformedRequest);
    EXPECT_EQ(post(invitePath, as(stranger, clubId, {{"club_name", "夜跑小分队"}, {"user_list", QString::number(runner.id)}}))
                  .code(),
              ApiReply::Forbidden);
    ASSERT_EQ(post(invitePath, as(maker, clubId, {{"club_name", "夜跑小分队"}, {"user_list", QString::number(runner.id)}}))
                  .code(),
              ApiReply::Success);

    // The invitation waits in his system messages, from the circle.
    const QVariantList notices = pendingNotices(runner);
    ASSERT_EQ(notices.size(), 1);
    const QVariantMap notice = notices.first().toMap();
    EXPECT_EQ(notice.value("operate_type").toString(), "club_request_user");
    EXPECT_EQ(notice.value("notice_from_name").toString(), "夜跑小分队");
    EXPECT_TRUE(pendingNotices(maker).isEmpty());
    const QString id = notice.value("id").toString();
    const QVariantMap circle = data(get(QStringLiteral("v5/healths/message_view.json"),
                                        {{"terminal_user_session_key", runner.key}, {"user_id", QString::number(runner.id)},
                                         {"id", id}, {"role_type", "2"}}));
    EXPECT_EQ(circle.value("club_name").toString(), "夜跑小分队");
    EXPECT_EQ(get(QStringLiteral("v5/healths/message_view.json"),
                  {{"terminal_user_session_key", stranger.key}, {"user_id", QString::number(stranger.id)}, {"id", id},
                   {"role_type", "2"}})
                  .code(),
              ApiReply::NotFound);

    // Only he answers it, once; agreeing makes him a member although the circle admits by request.
    const QString check = QStringLiteral("v5/healths/user_check.json");
    EXPECT_EQ(post(check, {{"terminal_user_session_key", stranger.key}, {"id", id}, {"request_flag", "1"}}).code(),
              ApiReply::NotFound);
    ASSERT_EQ(post(check, {{"terminal_user_session_key", runner.key}, {"id", id}, {"request_flag", "1"}}).code(),
              ApiReply::Success);
    EXPECT_EQ(post(check, {{"terminal_user_session_key", runner.key}, {"id", id}, {"request_flag", "0"}}).code(),
              ApiReply::NotFound);
    EXPECT_EQ(memberNames(maker, clubId), (QStringList{QString::number(maker.id), QString::number(runner.id)}));
    EXPECT_TRUE(pendingNotices(runner).isEmpty());
}

TEST_F(UserCircleRoutesTest, OnlyTheMakerEditsAndDeletesTheCircle)
{
    const qint64 clubId = createCircle("1");
    join(runner, clubId);
    const QString key = storedPicture();
    const Fields edit{{"club_name", "晨跑小分队"}, {"description", "早上跑"}, {"club_purview", "2"}, {"back_images", key}};
    const Fields noUser{{"terminal_user_session_key", runner.key}, {"club_id", QString::number(clubId)}};
    EXPECT_EQ(post(QStringLiteral("v5/healths/user_club_edit.json"), noUser + edit).code(), ApiReply::Forbidden);
    EXPECT_EQ(post(QStringLiteral("v5/healths/user_club_del.json"), as(runner, clubId)).code(), ApiReply::Forbidden);

    const Fields makerOnly{{"terminal_user_session_key", maker.key}, {"club_id", QString::number(clubId)}};
    EXPECT_EQ(post(QStringLiteral("v5/healths/user_club_edit.json"),
                   makerOnly + Fields{{"club_name", "名字实在是太长了超过十个字"}, {"description", "早"}, {"club_purview", "1"}})
                  .code(),
              ApiReply::MalformedRequest);
    const ApiReply edited = post(QStringLiteral("v5/healths/user_club_edit.json"), makerOnly + edit);
    ASSERT_EQ(edited.code(), ApiReply::Success) << edited.body().toStdString();
    EXPECT_EQ(data(edited).value("club_name").toString(), "晨跑小分队");
    EXPECT_EQ(data(edited).value("club_purview").toInt(), 2);
    EXPECT_EQ(data(edited).value("back_images").toString(), QStringLiteral("http://127.0.0.1:9/files/") + key);
    const QVariantMap seen = data(get(QStringLiteral("v5/healths/club_detail.json"), as(runner, clubId)));
    EXPECT_EQ(seen.value("description").toString(), "早上跑");

    ASSERT_EQ(post(QStringLiteral("v5/healths/user_club_del.json"), as(maker, clubId)).code(), ApiReply::Success);
    EXPECT_NE(get(QStringLiteral("v5/healths/club_detail.json"), as(runner, clubId)).code(), ApiReply::Success);
    EXPECT_EQ(post(QStringLiteral("v5/healths/user_club_del.json"), as(maker, clubId)).code(), ApiReply::NotFound);
}

TEST_F(UserCircleRoutesTest, AMemberSetsWhatHeOpensToTheCircle)
{
    const qint64 clubId = createCircle("1");
    join(runner, clubId);
    const Fields club{{"request_flag", "club"}, {"role_type", "0"}};
    const ApiReply changed = post(QStringLiteral("v5/healths/purview_change.json"),
                                  as(runner, clubId, club + Fields{{"my_measuring", "1"}, {"my_topic", "0"}}));
    ASSERT_EQ(changed.code(), ApiReply::Success) << changed.body().toStdString();
    QVariantMap opened;
    for (const QVariant& entry :
         data(get(QStringLiteral("v5/healths/purview_view.json"), as(runner, clubId, club))).value("purview").toList())
        opened.insert(entry.toMap().value("flag").toString(), entry.toMap().value("value").toInt());
    EXPECT_EQ(opened, (QVariantMap{{"my_measuring", 1}, {"my_topic", 0}}));
    EXPECT_EQ(get(QStringLiteral("v5/healths/purview_view.json"), as(stranger, clubId, club)).code(), ApiReply::Forbidden);
    EXPECT_EQ(post(QStringLiteral("v5/healths/purview_change.json"), as(stranger, clubId, club + Fields{{"my_info", "1"}}))
                  .code(),
              ApiReply::Forbidden);
}
