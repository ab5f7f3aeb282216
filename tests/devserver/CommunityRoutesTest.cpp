#include "DevServerFixture.h"

#include "DevServerDatabase.h"

#include <QImage>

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

TEST_F(CommunityRoutesTest, AFriendSeesNoCircleOfHisThatIsNotPublicUnlessHeIsInIt)
{
    const Member c = member(QStringLiteral("13800000035"));
    befriend(a, b);
    befriend(a, c);
    DevServerDatabase side(folder.path());
    QString error;
    ASSERT_TRUE(side.open(&error)) << error.toStdString();
    // 9204 is a circle that is not public; c is in it with a.
    ASSERT_TRUE(side.execute(QStringLiteral("INSERT INTO community_club_members VALUES (9204, ?), (9204, ?)"), {a.id, c.id}));
    const QVariantMap hidden = side.row(QStringLiteral("SELECT name, description FROM community_clubs WHERE id = 9204"));
    ASSERT_FALSE(hidden.isEmpty());

    const struct {
        const char* who;
        Member viewer;
        bool seesIt;
    } cases[] = {
        {"the user himself", a, true},
        {"a friend outside the circle", b, false},
        {"a friend in the circle too", c, true},
    };
    for (const auto& sample : cases) {
        const ApiReply reply = home(sample.viewer, QString::number(a.id));
        ASSERT_EQ(reply.code(), ApiReply::Success) << sample.who;
        EXPECT_EQ(data(reply).value("my_club").toList().size(), sample.seesIt ? 3 : 2) << sample.who;
        for (const char* field : {"name", "description"})
            EXPECT_EQ(QString::fromUtf8(reply.body()).contains(hidden.value(QLatin1String(field)).toString()), sample.seesIt)
                << sample.who << " " << field;
    }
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
        // A post that is gone, or never was, as on every path that names a post.
        {"v5/healths/topic_detail.json", {{"topic_id", "1"}}, ApiReply::MalformedRequest},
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

TEST_F(CommunityRoutesTest, EveryPictureAndPageTheHomeNamesIsServed)
{
    const QVariantMap home = data(this->home(a, QString::number(a.id)));
    struct Named { QString address; QSize size; };
    QList<Named> pictures;
    QStringList pages;
    for (const QVariant& banner : home.value("ad_url").toList()) {
        pictures.append({banner.toMap().value("file_url").toString(), QSize(640, 200)});
        if (!banner.toMap().value("link_url").toString().isEmpty())
            pages << banner.toMap().value("link_url").toString();
    }
    for (const QVariant& article : home.value("rafu").toList()) {
        pictures.append({article.toMap().value("img_url").toString(), QSize(180, 100)});
        pages << article.toMap().value("link_url").toString();
    }
    ASSERT_EQ(pictures.size(), 5);
    EXPECT_EQ(pages.size(), 4) << "the second banner has no link";
    for (const Named& picture : pictures) {
        const QUrl url(picture.address);
        EXPECT_EQ(url.host(), "127.0.0.1") << picture.address.toStdString();
        const ApiReply reply = server->answer("GET", url.path().toUtf8(), QByteArray(), QByteArray());
        ASSERT_EQ(reply.httpStatus(), 200) << picture.address.toStdString();
        EXPECT_EQ(reply.contentType(), "image/png");
        EXPECT_EQ(QImage::fromData(reply.body(), "PNG").size(), picture.size) << picture.address.toStdString();
    }
    const QString firstTitle = home.value("rafu").toList().at(0).toMap().value("title").toString();
    for (const QString& page : pages) {
        const ApiReply reply = server->answer("GET", QUrl(page).path().toUtf8(), QByteArray(), QByteArray());
        ASSERT_EQ(reply.httpStatus(), 200) << page.toStdString();
        EXPECT_TRUE(reply.contentType().startsWith("text/html"));
        EXPECT_TRUE(reply.body().contains("<img src=\"http://127.0.0.1:9/content/")) << page.toStdString();
    }
    EXPECT_TRUE(server->answer("GET", QUrl(pages.at(2)).path().toUtf8(), {}, {}).body().contains(firstTitle.toUtf8()));

    // Only the named pictures and pages: nothing else of the program or the disk.
    for (const char* path : {"/content/community-banner-9.png", "/content/../content/community-banner-1.png",
                             "/content/%2e%2e%2fdevserver.sqlite", "/content/", "/community/articles/3",
                             "/community/articles/01", "/community/articles/1x", "/community/ad/2", "/community/ad/0"})
        EXPECT_EQ(server->answer("GET", path, {}, {}).httpStatus(), 404) << path;
}

TEST_F(CommunityRoutesTest, HotTopicsCarryTheAskersMarksTheAuthorsRoleAndCountsThatAgree)
{
    auto hot = [&](const Member& viewer) {
        return data(get(QStringLiteral("v5/healths/topic_index.json"),
                        {{"terminal_user_session_key", viewer.key}, {"user_id", QString::number(viewer.id)}, {"topic_class", "hot"}}))
            .value("topic_list")
            .toList();
    };
    const QVariantList before = hot(a);
    ASSERT_GE(before.size(), 3);
    const QVariantMap first = before.at(0).toMap();
    EXPECT_EQ(first.value("content").toString(), QStringLiteral("早餐吃好，一天不饿")) << "the most liked first";
    EXPECT_EQ(first.value("user_info").toMap().value("role_type").toInt(), 1) << "written by an expert";
    EXPECT_EQ(first.value("like_flag").toInt(), 0);
    // Each count is what the post's details list.
    for (const QVariant& entry : before) {
        const QVariantMap topic = entry.toMap();
        const QVariantMap details = data(get(QStringLiteral("v5/healths/topic_detail.json"),
                                             {{"terminal_user_session_key", a.key}, {"user_id", QString::number(a.id)},
                                              {"topic_id", topic.value("topic_id").toString()}, {"page", "1"}}));
        EXPECT_EQ(topic.value("like_count").toInt(), details.value("like_list").toList().size());
        int reviews = 0;
        for (const QVariant& thread : details.value("review_list").toList())
            reviews += thread.toList().size();
        EXPECT_EQ(topic.value("review_count").toInt(), reviews);
        EXPECT_EQ(topic.value("updated_at"), details.value("updated_at"));
    }

    const QString topicId = first.value("topic_id").toString();
    for (const char* path : {"v5/healths/topic_like.json", "v5/healths/topic_collect.json"})
        ASSERT_TRUE(envelope(post(QString::fromLatin1(path), {{"terminal_user_session_key", a.key}, {"user_id", QString::number(a.id)},
                                                              {"topic_id", topicId}, {"request_flag", "1"}}))
                        .isSuccess())
            << path;
    const QVariantMap liked = hot(a).at(0).toMap();
    EXPECT_EQ(liked.value("like_flag").toInt(), 1);
    EXPECT_EQ(liked.value("collect_flag").toInt(), 1);
    EXPECT_EQ(liked.value("like_count").toInt(), first.value("like_count").toInt() + 1);
    EXPECT_EQ(liked.value("collect_count").toInt(), first.value("collect_count").toInt() + 1);
    const QVariantMap seenByB = hot(b).at(0).toMap();
    EXPECT_EQ(seenByB.value("like_flag").toInt(), 0) << "the marks are the asker's own";
    EXPECT_EQ(seenByB.value("like_count").toInt(), liked.value("like_count").toInt());

    // A comment leaves the post's time alone: the list and the details read the same stamp.
    const QString stamp = liked.value("updated_at").toString();
    ASSERT_TRUE(envelope(post(QStringLiteral("v5/healths/re_topic_save.json"),
                              {{"terminal_user_session_key", a.key}, {"user_id", QString::number(a.id)},
                               {"topic_id", topicId}, {"content", "学到了"}}))
                    .isSuccess());
    const QVariantMap commented = hot(a).at(0).toMap();
    EXPECT_EQ(commented.value("updated_at").toString(), stamp);
    EXPECT_EQ(commented.value("review_count").toInt(), liked.value("review_count").toInt() + 1);
}

TEST_F(CommunityRoutesTest, TheRelationListNamesTheFollowedExpertsAndTheJoinedCircles)
{
    auto groups = [&](const Member& viewer) {
        return data(get(QStringLiteral("v5/healths/user_relation.json"),
                        {{"terminal_user_session_key", viewer.key}, {"user_id", QString::number(viewer.id)}}))
            .value("group_names")
            .toList();
    };
    const QVariantList mine = groups(a);
    ASSERT_EQ(mine.size(), 4);
    const QVariantList experts = mine.at(2).toList();
    ASSERT_EQ(experts.size(), 2) << "the heading and one expert";
    EXPECT_EQ(experts.at(1).toMap().value("user_id").toLongLong(), 9501);
    EXPECT_EQ(experts.at(1).toMap().value("account_name").toString(), QStringLiteral("王营养师"));
    EXPECT_EQ(experts.at(1).toMap().value("role_type").toInt(), 1);
    const QVariantList circles = mine.at(3).toList();
    ASSERT_EQ(circles.size(), 3);
    EXPECT_EQ(circles.at(1).toMap().value("club_id").toLongLong(), 9001);
    EXPECT_EQ(circles.at(1).toMap().value("club_name").toString(), QStringLiteral("晨跑俱乐部"));
    EXPECT_EQ(circles.at(1).toMap().value("member_count").toInt(), 1);
    EXPECT_EQ(circles.at(2).toMap().value("club_type").toInt(), 1);
    // The same circles as the home lists; another account's are not in his list.
    EXPECT_EQ(data(home(a, QString::number(a.id))).value("my_club").toList().size(), 2);
    EXPECT_EQ(groups(b).at(2).toList().size(), 1);
    EXPECT_EQ(groups(b).at(3).toList().size(), 1);
}

// The phone keeps the remarks of the family and the friends the list names by their relation
// kind: each entry of those two groups says which it is.
TEST_F(CommunityRoutesTest, TheRelationListSaysWhichRelationEveryFamilyMemberAndFriendIs)
{
    befriend(a, b);
    const Member c = member(QStringLiteral("13800000034"));
    const ApiReply asked = post(QStringLiteral("v5/healths/user_relation_request.json"),
                                {{"terminal_user_session_key", a.key}, {"request_account_name", c.login},
                                 {"group_flag", "1"}, {"my_info", "1"}});
    ASSERT_TRUE(envelope(asked).isSuccess()) << asked.body().toStdString();
    ASSERT_TRUE(envelope(post(QStringLiteral("v5/healths/user_request_check.json"),
                              {{"terminal_user_session_key", c.key},
                               {"id", data(asked).value(QStringLiteral("id")).toString()},
                               {"request_flag", "1"}, {"my_info", "1"}}))
                    .isSuccess());
    const ApiReply kept = post(QStringLiteral("v5/user_profiles/save.json"),
                               {{"terminal_user_session_key", a.key}, {"user_id", ""}, {"nick_name", "妈妈"},
                                {"gender", "0"}, {"height", "160"}, {"birthday", "1965-01-02"}});
    ASSERT_TRUE(envelope(kept).isSuccess()) << kept.body().toStdString();
    const qint64 keptId = data(kept).value("user").toMap().value("id").toLongLong();

    const QVariantList groups = data(get(QStringLiteral("v5/healths/user_relation.json"),
                                         {{"terminal_user_session_key", a.key}, {"user_id", QString::number(a.id)}}))
                                    .value("group_names")
                                    .toList();
    ASSERT_EQ(groups.size(), 4);
    QMap<qint64, int> kinds;
    for (int group = 0; group < 2; ++group)
        for (const QVariant& entry : groups.at(group).toList().mid(1))
            kinds.insert(entry.toMap().value("user_id").toLongLong(), entry.toMap().value("group_flag").toInt());
    const QMap<qint64, int> expected{{keptId, 1}, {c.id, 1}, {b.id, 2}};
    EXPECT_EQ(kinds, expected) << "a member kept on the phone and a remote one are family, b a friend";
}

TEST_F(CommunityRoutesTest, AReminderOfATopicReachesTheRemindedAsAnUnreadNotice)
{
    befriend(a, b);
    const Member c = member(QStringLiteral("13800000033"));
    auto notices = [&](const Member& viewer) {
        return data(get(QStringLiteral("v5/healths/my_notice_list.json"),
                        {{"terminal_user_session_key", viewer.key}, {"user_id", QString::number(viewer.id)}, {"page", "1"}}));
    };
    EXPECT_EQ(notices(b).value("friend_notice_flag").toInt(), 0);
    // A reminds B and C of a topic in his circle; C is no relation of his and is passed over.
    const ApiReply saved = post(QStringLiteral("v5/healths/topic_save.json"),
                                {{"terminal_user_session_key", a.key}, {"user_id", QString::number(a.id)},
                                 {"account_name", "小明"}, {"club_id", "9001"}, {"content", "一起晨跑吧"},
                                 {"user_list", QStringLiteral("%1,%2,%1").arg(b.id).arg(c.id)}});
    ASSERT_TRUE(envelope(saved).isSuccess()) << saved.body().toStdString();
    const QString topicId = data(saved).value("topic_id").toString();

    const QVariantMap forB = notices(b);
    EXPECT_EQ(forB.value("friend_notice_flag").toInt(), 1);
    EXPECT_EQ(forB.value("data_num_notice").toInt(), 1);
    EXPECT_EQ(forB.value("data_num").toInt(), 1);
    const QVariantList list = forB.value("notice_list").toList();
    ASSERT_EQ(list.size(), 1) << "one notice, however often he was named";
    const QVariantMap notice = list.at(0).toMap();
    EXPECT_EQ(notice.value("operate_flag").toInt(), 0);
    EXPECT_EQ(notice.value("notice_type").toInt(), 4);
    EXPECT_EQ(notice.value("relation_id").toString(), topicId);
    EXPECT_EQ(notice.value("notice_from_id").toLongLong(), a.id);
    EXPECT_EQ(notice.value("notice_from_name").toString(), QStringLiteral("小明"));
    EXPECT_TRUE(notice.contains("view_flag"));
    EXPECT_TRUE(notices(c).value("notice_list").toList().isEmpty());
    EXPECT_EQ(notices(a).value("friend_notice_flag").toInt(), 0);

    // Reported read by its reader (and not by another), the red point goes and the notice stays.
    const QString uuid = notice.value("msg_uuid").toString();
    ASSERT_TRUE(envelope(post(QStringLiteral("v5/healths/message_status_update.json"),
                              {{"terminal_user_session_key", c.key}, {"user_id", QString::number(c.id)}, {"msg_uuid_ary", uuid + ","}}))
                    .isSuccess());
    EXPECT_EQ(notices(b).value("friend_notice_flag").toInt(), 1);
    ASSERT_TRUE(envelope(post(QStringLiteral("v5/healths/message_status_update.json"),
                              {{"terminal_user_session_key", b.key}, {"user_id", QString::number(b.id)}, {"msg_uuid_ary", uuid + ","}}))
                    .isSuccess());
    const QVariantMap read = notices(b);
    EXPECT_EQ(read.value("friend_notice_flag").toInt(), 0);
    EXPECT_EQ(read.value("data_num_notice").toInt(), 0);
    ASSERT_EQ(read.value("notice_list").toList().size(), 1);
    EXPECT_FALSE(read.value("notice_list").toList().at(0).toMap().contains("view_flag"));
    // The notice survives a restart of the server.
    restartServer();
    EXPECT_EQ(notices(b).value("notice_list").toList().size(), 1);
}

TEST_F(CommunityRoutesTest, APostShowsItsAuthorsOwnHeadPictureAndGender)
{
    {
        DevServerDatabase side(folder.path());
        QString error;
        ASSERT_TRUE(side.open(&error)) << error.toStdString();
        ASSERT_TRUE(side.execute(QStringLiteral("UPDATE profiles SET gender = '0', avatar = 'avatars/a.jpg' WHERE user_id = ?"),
                                 {a.id}));
        ASSERT_TRUE(side.execute(QStringLiteral("UPDATE profiles SET gender = '1', avatar = '' WHERE user_id = ?"), {b.id}));
        ASSERT_TRUE(side.execute(QStringLiteral("INSERT INTO community_club_members VALUES (9001, ?)"), {b.id}));
    }
    struct Case {
        const Member* author;
        int gender;
        QString avatar;
    };
    for (const Case& c : {Case{&a, 0, QStringLiteral("http://127.0.0.1:9/files/avatars/a.jpg")}, Case{&b, 1, QString()}}) {
        const ApiReply saved = post(QStringLiteral("v5/healths/topic_save.json"),
                                    {{"terminal_user_session_key", c.author->key}, {"user_id", QString::number(c.author->id)},
                                     {"account_name", c.author->login}, {"club_id", "9001"}, {"content", "今天跑了五公里"}});
        ASSERT_TRUE(envelope(saved).isSuccess()) << saved.body().toStdString();
        const QVariantMap shown = data(get(QStringLiteral("v5/healths/topic_detail.json"),
                                           {{"terminal_user_session_key", a.key}, {"user_id", QString::number(a.id)},
                                            {"topic_id", data(saved).value("topic_id").toString()}, {"page", "1"}}))
                                      .value("user_info")
                                      .toMap();
        EXPECT_EQ(shown.value("user_id").toLongLong(), c.author->id);
        EXPECT_EQ(shown.value("gender").toInt(), c.gender) << c.author->login.toStdString();
        EXPECT_EQ(shown.value("avatar").toString(), c.avatar) << c.author->login.toStdString();
    }
}
