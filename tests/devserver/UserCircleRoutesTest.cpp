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

    QString storedPicture() { return DevServerTest::storedPicture(maker); }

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
    EXPECT_EQ(details.value("username_im").toString(), QStringLiteral("quenvar%1").arg(maker.id))
        << "the circle is written to at its maker's chat account";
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
        {"an outsider reads a seeded circle's members", get(QStringLiteral("v5/healths/user_club_member.json"), as(maker, 9001)),
         ApiReply::Forbidden},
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

// Without its maker nobody could manage the circle, answer its requests or delete it.
TEST_F(UserCircleRoutesTest, TheMakerCannotQuitHisOwnCircleButAMemberCan)
{
    const qint64 clubId = createCircle("1");
    join(runner, clubId);
    const Fields quit{{"request_flag", "0"}, {"role_type", "0"}};
    const QString path = QStringLiteral("v5/healths/club_join_exit_save.json");
    const ApiReply refused = post(path, as(maker, clubId, quit));
    EXPECT_EQ(refused.code(), ApiReply::Forbidden) << refused.body().toStdString();
    EXPECT_TRUE(json(refused).value("status").toMap().value("message").toString().contains(QStringLiteral("删除圈子")))
        << refused.body().toStdString();
    const QStringList everyone{QString::number(maker.id), QString::number(runner.id)};
    EXPECT_EQ(memberNames(maker, clubId), everyone);
    EXPECT_EQ(data(get(QStringLiteral("v5/healths/club_detail.json"), as(maker, clubId))).value("manage_flag").toInt(), 1);

    ASSERT_EQ(post(path, as(runner, clubId, quit)).code(), ApiReply::Success);
    EXPECT_EQ(memberNames(maker, clubId), QStringList{QString::number(maker.id)});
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

// A circle's background the maker replaces leaves the data folder, unless another row still
// shows it; the one it shows stays.
TEST_F(UserCircleRoutesTest, AReplacedBackgroundLeavesTheDataFolder)
{
    const qint64 clubId = createCircle("1");
    const QString first = storedPicture();
    const QString second = storedPicture();
    const auto editWith = [&](const QString& back) {
        const Fields fields{{"terminal_user_session_key", maker.key}, {"club_id", QString::number(clubId)},
                            {"club_name", "晨跑小分队"}, {"description", "早上跑"}, {"club_purview", "1"}, {"back_images", back}};
        const ApiReply edited = post(QStringLiteral("v5/healths/user_club_edit.json"), fields);
        EXPECT_EQ(edited.code(), ApiReply::Success) << edited.body().toStdString();
    };
    editWith(first);
    ASSERT_TRUE(isKept(first));
    editWith(second);
    EXPECT_FALSE(isServed(first) || isKept(first));
    EXPECT_TRUE(isServed(second) && isKept(second));
    editWith(second);
    EXPECT_TRUE(isServed(second) && isKept(second)) << "a background kept as it was stays";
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

namespace {

// Counts of what hangs on one circle and on its posts, read from the data folder itself.
class DeletedCircleTest : public UserCircleRoutesTest
{
public:
    void SetUp() override
    {
        UserCircleRoutesTest::SetUp();
        side = std::make_unique<DevServerDatabase>(folder.path());
        QString error;
        ASSERT_TRUE(side->open(&error)) << error.toStdString();
    }

    int count(const QString& sql, const QVariantList& arguments)
    {
        return side->row(QStringLiteral("SELECT COUNT(*) AS n FROM ") + sql, arguments).value("n").toInt();
    }

    qint64 publish(const DevServerMember& author, qint64 clubId, const QString& content, const QString& pictures = {})
    {
        const ApiReply posted = post(QStringLiteral("v5/healths/topic_save.json"),
                                     as(author, clubId, {{"content", content}, {"img_list", pictures}}));
        EXPECT_EQ(posted.code(), ApiReply::Success) << posted.body().toStdString();
        return data(posted).value("topic_id").toLongLong();
    }

    qint64 review(const DevServerMember& who, qint64 topicId, const Fields& more = {})
    {
        const ApiReply saved = post(QStringLiteral("v5/healths/re_topic_save.json"),
                                    Fields{{"terminal_user_session_key", who.key}, {"user_id", QString::number(who.id)},
                                           {"topic_id", QString::number(topicId)}, {"content", "加油"}}
                                        + more);
        EXPECT_EQ(saved.code(), ApiReply::Success) << saved.body().toStdString();
        return data(saved).value("id").toLongLong();
    }

    void mark(const QString& path, const DevServerMember& who, qint64 topicId)
    {
        const ApiReply marked = post(path, {{"terminal_user_session_key", who.key}, {"user_id", QString::number(who.id)},
                                            {"topic_id", QString::number(topicId)}, {"request_flag", "1"}});
        ASSERT_EQ(marked.code(), ApiReply::Success) << marked.body().toStdString();
    }

    std::unique_ptr<DevServerDatabase> side;
};

} // namespace

TEST_F(DeletedCircleTest, EverythingOnACircleGoesWithItAndNoIdComesBack)
{
    const qint64 clubId = createCircle("2");
    // B is invited in, a stranger asks to join and waits; a third account is invited and has
    // not answered yet.
    DevServerMember invited = member(QStringLiteral("13800000074"));
    for (const DevServerMember* who : {&runner, &invited})
        ASSERT_TRUE(side->execute(QStringLiteral("INSERT INTO relations (user_id, other_id, group_flag) VALUES (?, ?, 2), (?, ?, 2)"),
                                  {maker.id, who->id, who->id, maker.id}));
    ASSERT_EQ(post(QStringLiteral("v5/healths/user_invite_save.json"),
                   as(maker, clubId, {{"user_list", QString::number(runner.id) + "," + QString::number(invited.id)}}))
                  .code(),
              ApiReply::Success);
    const QVariantList invitations = pendingNotices(runner);
    ASSERT_EQ(invitations.size(), 1);
    ASSERT_EQ(post(QStringLiteral("v5/healths/user_check.json"),
                   {{"terminal_user_session_key", runner.key}, {"user_id", QString::number(runner.id)},
                    {"id", invitations.first().toMap().value("id").toString()}, {"request_flag", "1"}})
                  .code(),
              ApiReply::Success);
    join(stranger, clubId);

    // A posts two pictures; B likes, collects and comments with a picture; A answers.
    const QStringList pictures{storedPicture(), storedPicture(), storedPicture()};
    const qint64 topicId = publish(maker, clubId, "两张照片", pictures.at(0) + "," + pictures.at(1));
    mark(QStringLiteral("v5/healths/topic_like.json"), runner, topicId);
    mark(QStringLiteral("v5/healths/topic_collect.json"), runner, topicId);
    const qint64 comment = review(runner, topicId, {{"img_list", pictures.at(2)}});
    for (const QString& picture : pictures)
        ASSERT_TRUE(isServed(picture) && isKept(picture));
    const qint64 reply = review(maker, topicId,
                                {{"re_id", QString::number(comment)}, {"re_id_second", QString::number(comment)},
                                 {"topic_to", QString::number(runner.id)}});
    ASSERT_TRUE(side->execute(QStringLiteral("INSERT INTO community_notices (to_id, from_id, kind, topic_id, content, created_at)"
                                             " VALUES (?, ?, 'remind', ?, '提醒你看', '2026-12-15 08:00:00')"),
                              {runner.id, maker.id, topicId}));
    ASSERT_EQ(post(QStringLiteral("v5/healths/member_group_create.json"),
                   as(maker, clubId, {{"groip_name", "跑友"}, {"request_user_id", QString::number(runner.id)}}))
                  .code(),
              ApiReply::Success);
    const qint64 groupId = side->row(QStringLiteral("SELECT id FROM admin_member_groups WHERE club_id = ?"), {clubId})
                               .value("id")
                               .toLongLong();
    ASSERT_GT(groupId, 0);

    ASSERT_EQ(post(QStringLiteral("v5/healths/user_club_del.json"), as(maker, clubId)).code(), ApiReply::Success);

    const struct {
        const char* what;
        QString table;
        qint64 id;
    } leftovers[] = {
        {"the circle", "community_clubs WHERE id = ?", clubId},
        {"its page", "circle_profiles WHERE club_id = ?", clubId},
        {"its maker's row", "admin_circles WHERE club_id = ?", clubId},
        {"its members", "community_club_members WHERE club_id = ?", clubId},
        {"what members opened to it", "circle_member_purviews WHERE club_id = ?", clubId},
        {"the waiting application", "relation_requests WHERE club_id = ?", clubId},
        {"the invitations", "circle_invitations WHERE club_id = ?", clubId},
        {"its member groups", "admin_member_groups WHERE club_id = ?", clubId},
        {"who was in them", "admin_member_group_users WHERE group_id = ?", groupId},
        {"its posts", "community_topics WHERE club_id = ?", clubId},
        {"the post's pictures", "community_topic_pictures WHERE topic_id = ?", topicId},
        {"the post's likes", "community_topic_likes WHERE topic_id = ?", topicId},
        {"the post's collects", "community_topic_collects WHERE topic_id = ?", topicId},
        {"the post's reviews", "community_topic_reviews WHERE topic_id = ?", topicId},
        {"the review's picture", "community_review_pictures WHERE review_id = ?", comment},
        {"the reminder of the post", "community_notices WHERE topic_id = ?", topicId},
    };
    for (const auto& left : leftovers)
        EXPECT_EQ(count(left.table, {left.id}), 0) << left.what;
    for (const QString& picture : pictures)
        EXPECT_FALSE(isServed(picture) || isKept(picture)) << "the stored picture " << picture.toStdString();
    EXPECT_TRUE(pendingNotices(invited).isEmpty()) << "an invitation into a circle that is gone";
    EXPECT_TRUE(pendingNotices(runner).isEmpty()) << "the reminder of a post that is gone";

    // The next circle, post and review are new, with ids never seen before, and nothing on them.
    const qint64 nextClub = createCircle("1");
    EXPECT_GT(nextClub, clubId);
    EXPECT_EQ(memberNames(maker, nextClub), QStringList{QString::number(maker.id)});
    const qint64 nextTopic = publish(runner, 9101, "纯文字");
    EXPECT_GT(nextTopic, topicId);
    const QVariantMap shown = data(get(QStringLiteral("v5/healths/topic_detail.json"),
                                       {{"terminal_user_session_key", runner.key}, {"user_id", QString::number(runner.id)},
                                        {"topic_id", QString::number(nextTopic)}}));
    EXPECT_TRUE(shown.value("img_list").toList().isEmpty());
    EXPECT_EQ(shown.value("like_count").toInt(), 0);
    EXPECT_EQ(shown.value("collect_count").toInt(), 0);
    EXPECT_EQ(shown.value("review_count").toInt(), 0);
    EXPECT_EQ(count(QStringLiteral("community_topic_collects WHERE user_id = ?"), {runner.id}), 0);
    EXPECT_GT(review(stranger, nextTopic), reply);

    // Also after a restart, and after the newest circle and post are deleted too.
    restartServer();
    ASSERT_EQ(post(QStringLiteral("v5/healths/user_club_del.json"), as(maker, nextClub)).code(), ApiReply::Success);
    ASSERT_EQ(post(QStringLiteral("v5/healths/topic_del.json"),
                   {{"terminal_user_session_key", runner.key}, {"user_id", QString::number(runner.id)},
                    {"topic_id", QString::number(nextTopic)}})
                  .code(),
              ApiReply::Success);
    EXPECT_GT(createCircle("1"), nextClub);
    EXPECT_GT(publish(runner, 9101, "又一条"), nextTopic);
}

TEST_F(UserCircleRoutesTest, EveryPageAMemberOpensAnswersOnSeededAndMadeCircles)
{
    const qint64 made = createCircle("1");
    join(runner, made);
    // The server's own open circle and its institution, joined the same way.
    join(runner, 9001);
    join(runner, 9202);
    const struct {
        const char* route;
        QByteArray verb;
        QString path;
        Fields more;
    } routes[] = {
        {"成员", "GET", QStringLiteral("v5/healths/user_club_member.json"), {}},
        {"⚙ what he opened", "GET", QStringLiteral("v5/healths/purview_view.json"), {{"request_flag", "club"}, {"role_type", "0"}}},
        {"⚙ changing it", "POST", QStringLiteral("v5/healths/purview_change.json"),
         {{"request_flag", "club"}, {"role_type", "0"}, {"my_measuring", "1"}}},
        {"inviting: whom", "GET", QStringLiteral("v5/healths/user_invite_list.json"), {}},
        {"the circle's details", "GET", QStringLiteral("v5/healths/club_detail.json"), {}},
        {"the rankings", "GET", QStringLiteral("v5/healths/race.json"), {{"request_flag", "measurement"}}},
    };
    for (const qint64 clubId : {made, qint64(9001), qint64(9202)}) {
        for (const auto& route : routes) {
            SCOPED_TRACE(std::string(route.route) + " of circle " + std::to_string(clubId));
            const Fields fields = as(runner, clubId, route.more);
            const ApiReply reply = route.verb == "GET" ? get(route.path, fields) : post(route.path, fields);
            EXPECT_EQ(reply.code(), ApiReply::Success) << reply.body().toStdString();
            // An outsider is refused as outsiders are, not told the circle is missing.
            if (route.path != QLatin1String("v5/healths/club_detail.json")) {
                const Fields outside = as(stranger, clubId, route.more);
                const ApiReply refused = route.verb == "GET" ? get(route.path, outside) : post(route.path, outside);
                EXPECT_EQ(refused.code(), ApiReply::Forbidden) << refused.body().toStdString();
            }
        }
    }
    // The members' list names the members; only a made circle has its maker first.
    EXPECT_EQ(memberNames(runner, 9001), QStringList{QString::number(runner.id)}) << "the server's own circles have no maker";
    EXPECT_EQ(memberNames(runner, made), (QStringList{QString::number(maker.id), QString::number(runner.id)}));
    // Nobody edits, deletes or removes members of the server's own circles.
    EXPECT_EQ(post(QStringLiteral("v5/healths/user_club_del.json"), as(runner, 9001)).code(), ApiReply::Forbidden);
    EXPECT_EQ(post(QStringLiteral("v5/healths/user_club_member_del.json"),
                   as(runner, 9001, {{"view_id", QString::number(runner.id)}}))
                  .code(),
              ApiReply::Forbidden);
    // A column board and a circle that never was are not circles.
    for (const qint64 missingClub : {qint64(9101), qint64(8999)})
        EXPECT_EQ(get(QStringLiteral("v5/healths/user_club_member.json"), as(runner, missingClub)).code(),
                  ApiReply::NotFound)
            << missingClub;
}

TEST_F(UserCircleRoutesTest, AMemberWhoLeavesOrIsRemovedLeavesTheMakersGroupsToo)
{
    const struct {
        const char* how;
        QString path;
        bool byTheMaker;
    } ways[] = {
        {"he quits", QStringLiteral("v5/healths/club_join_exit_save.json"), false},
        {"the maker removes him", QStringLiteral("v5/healths/user_club_member_del.json"), true},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        const qint64 clubId = createCircle("1");
        join(runner, clubId);
        ASSERT_EQ(post(QStringLiteral("v5/healths/member_group_create.json"),
                       as(maker, clubId, {{"groip_name", "跑友"}, {"request_user_id", QString::number(runner.id)}}))
                      .code(),
                  ApiReply::Success);
        const ApiReply left = way.byTheMaker
                                  ? post(way.path, as(maker, clubId, {{"view_id", QString::number(runner.id)}}))
                                  : post(way.path, as(runner, clubId, {{"request_flag", "0"}, {"role_type", "0"}}));
        ASSERT_EQ(left.code(), ApiReply::Success) << left.body().toStdString();
        // The maker's member list: "全部会员" and his group, both without the runner now.
        const QVariantList groups = data(get(QStringLiteral("v5/healths/member_list.json"), as(maker, clubId)))
                                        .value("group_names")
                                        .toList();
        ASSERT_EQ(groups.size(), 2);
        for (const QVariant& group : groups)
            EXPECT_EQ(group.toList().size(), 1) << "only the group's heading is left";
        // So that the next circle is this maker's newest, the one his member list reads.
        ASSERT_EQ(post(QStringLiteral("v5/healths/user_club_del.json"), as(maker, clubId)).code(), ApiReply::Success);
    }
}

// Both member lists, byte for byte as the app has always read them: a name that needs escapes, one
// left empty (the login shows in its place where the list does that), head pictures stored here
// and kept as they came, and the manager's groups, one of them empty.
TEST_F(UserCircleRoutesTest, BothMemberListsReadByteForByteAsBefore)
{
    const qint64 clubId = createCircle("1");
    join(runner, clubId);
    join(stranger, clubId);
    DevServerDatabase& database = server->context().database;
    ASSERT_TRUE(database.execute(QStringLiteral("UPDATE profiles SET account_name = ?, avatar = 'face.jpg' WHERE user_id = ?"),
                                 {QStringLiteral("跑\"者\\一"), runner.id}));
    ASSERT_TRUE(database.execute(
        QStringLiteral("UPDATE profiles SET account_name = '', avatar = 'https://cdn.example.com/s.png', gender = 0"
                       " WHERE user_id = ?"),
        {stranger.id}));
    const auto group = [&](const QString& name, const QList<qint64>& ids) {
        Fields fields{{"terminal_user_session_key", maker.key}, {"user_id", QString::number(maker.id)}, {"groip_name", name}};
        for (const qint64 id : ids)
            fields << qMakePair(QStringLiteral("request_user_id[]"), QString::number(id));
        return post(QStringLiteral("v5/healths/member_group_create.json"), fields);
    };
    ASSERT_TRUE(envelope(group(QStringLiteral("跑团"), {stranger.id, runner.id})).isSuccess());
    ASSERT_TRUE(envelope(group(QStringLiteral("空组"), {})).isSuccess());

    // The answers of the server before its member lists were written straight as text.
    const QString runnerSeen = QStringLiteral(
        R"("account_name":"跑\"者\\一","avatar":"http://127.0.0.1:9/files/face.jpg","gender":1,)");
    const QString strangerSeen = QStringLiteral(R"("avatar":"https://cdn.example.com/s.png","gender":0,)");
    const QString members = QStringLiteral(
        R"({"club_user_list":[{"account_name":"小明","avatar":"","gender":1,"manage_flag":1,"role_type":0,"user_id":%1},)"
        R"({%4"manage_flag":0,"role_type":0,"user_id":%2},{"account_name":"13800000073",%5"manage_flag":0,"role_type":0,)"
        R"("user_id":%3}],"manage_flag":%6})")
                                .arg(maker.id)
                                .arg(runner.id)
                                .arg(stranger.id)
                                .arg(runnerSeen, strangerSeen);
    const QString grouped = QStringLiteral(R"({%1"user_id":%2,"username_im":"quenvar%2"},{"account_name":"",%3"user_id":%4,)"
                                           R"("username_im":"quenvar%4"})")
                                .arg(runnerSeen)
                                .arg(runner.id)
                                .arg(strangerSeen)
                                .arg(stranger.id);
    const QString groups = QStringLiteral(R"({"group_names":[[{"member_category_name":"全部会员"},%1],)"
                                          R"([{"member_category_name":"跑团"},%1],[{"member_category_name":"空组"}]]})")
                               .arg(grouped);
    const auto answer = [](const QString& data) {
        return QStringLiteral(R"({"data":%1,"status":{"code":20000,"message":"成功","no":"20000"}})").arg(data);
    };
    const struct {
        const char* list;
        ApiReply reply;
        QString body;
    } cases[] = {
        {"a member's view of the members", get(QStringLiteral("v5/healths/user_club_member.json"), as(runner, clubId)),
         answer(members.arg(0))},
        {"the maker's view of the members", get(QStringLiteral("v5/healths/user_club_member.json"), as(maker, clubId)),
         answer(members.arg(1))},
        {"the manager's groups", get(QStringLiteral("v5/healths/member_list.json"),
                                     {{"terminal_user_session_key", maker.key}, {"user_id", QString::number(maker.id)}}),
         answer(groups)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromUtf8(c.reply.body()).toStdString(), c.body.toStdString()) << c.list;
}
