// An application to join a circle that admits by request reaches the circle's maker as a
// "user_request_club" message among his pending requests; he reads who asks and agrees or
// refuses, and the applicant becomes a member or may ask again. Nobody else answers it, and a
// relation answer never answers it. A circle manager's account opens his circle's details.
#include "DevServerFixture.h"

#include "DevServerAdmin.h"

namespace {

using Fields = QList<QPair<QString, QString>>;

class CircleApplicationRoutesTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        maker = member(QStringLiteral("13800000091"));
        applicant = member(QStringLiteral("13800000092"));
        stranger = member(QStringLiteral("13800000093"));
        const ApiReply made = post(QStringLiteral("v5/healths/user_club_create.json"),
                                   as(maker, {{"club_name", "夜跑小分队"}, {"description", "晚上一起跑"},
                                              {"club_purview", "2"}, {"back_images", ""}}));
        ASSERT_EQ(made.code(), ApiReply::Success) << made.body().toStdString();
        clubId = data(made).value("club_id").toLongLong();
    }

    static Fields as(const DevServerMember& who, const Fields& more = {})
    {
        return Fields{{"terminal_user_session_key", who.key}, {"user_id", QString::number(who.id)}} + more;
    }
    ApiReply apply(const DevServerMember& who, qint64 club)
    {
        return post(QStringLiteral("v5/healths/club_join_exit_save.json"),
                    as(who, {{"club_id", QString::number(club)}, {"request_flag", "1"}, {"role_type", "0"},
                             {"my_info", "1"}, {"my_measuring", "0"}}));
    }
    QVariantMap notices(const DevServerMember& who)
    {
        return data(get(QStringLiteral("v5/healths/my_notice_list.json"), as(who, {{"page", "1"}})));
    }
    ApiReply answer(const DevServerMember& who, const QString& path, const QString& id, const QString& flag)
    {
        return post(path, as(who, {{"request_flag", flag}, {"request_type", "1"}, {"member_category_id", "0"}, {"id", id}}));
    }
    int standing(const DevServerMember& who)
    {
        return data(get(QStringLiteral("v5/healths/club_detail.json"), as(who, {{"club_id", QString::number(clubId)}})))
            .value("club_status")
            .toInt();
    }
    QStringList members()
    {
        QStringList ids;
        for (const QVariant& entry : data(get(QStringLiteral("v5/healths/user_club_member.json"),
                                              as(maker, {{"club_id", QString::number(clubId)}})))
                                         .value("club_user_list")
                                         .toList())
            ids << entry.toMap().value("user_id").toString();
        return ids;
    }

    static inline const QString kClubCheck = QStringLiteral("v5/healths/club_check.json");

    DevServerMember maker, applicant, stranger;
    qint64 clubId = 0;
};

} // namespace

TEST_F(CircleApplicationRoutesTest, TheMakerFindsTheApplicationUnreadAndAgreeingMakesAMember)
{
    ASSERT_EQ(apply(applicant, clubId).code(), ApiReply::Success);
    EXPECT_EQ(standing(applicant), 2) << "已请求";

    const QVariantMap list = notices(maker);
    EXPECT_EQ(list.value("data_num_undo").toInt(), 1);
    const QVariantList pending = list.value("notice_list").toList();
    ASSERT_EQ(pending.size(), 1);
    const QVariantMap message = pending.first().toMap();
    EXPECT_EQ(message.value("operate_type").toString(), "user_request_club");
    EXPECT_NE(message.value("operate_flag").toInt(), 0) << "a pending request, not a notice";
    EXPECT_EQ(message.value("notice_from_id").toLongLong(), applicant.id);
    EXPECT_EQ(message.value("role_type").toInt(), 0);
    EXPECT_TRUE(message.value("content").toString().contains("夜跑小分队"));
    EXPECT_TRUE(message.contains("view_flag")) << "unread: the red point";
    const QString id = message.value("id").toString();

    // Who asks, with what he opened to the circle, as the answering page reads it.
    const QVariantMap sender =
        data(get(QStringLiteral("v5/healths/message_view.json"), as(maker, {{"id", id}, {"role_type", "0"}})));
    EXPECT_EQ(sender.value("user_id").toLongLong(), applicant.id);
    QVariantMap opened;
    for (const QVariant& entry : sender.value("purview").toList())
        opened.insert(entry.toMap().value("flag").toString(), entry.toMap().value("value").toInt());
    EXPECT_EQ(opened, (QVariantMap{{"my_info", 1}, {"my_measuring", 0}}));

    // Read once listed; the red point is gone the next time.
    ASSERT_EQ(post(QStringLiteral("v5/healths/message_status_update.json"),
                   as(maker, {{"msg_uuid_ary", message.value("msg_uuid").toString() + ","}}))
                  .code(),
              ApiReply::Success);
    EXPECT_FALSE(notices(maker).value("notice_list").toList().first().toMap().contains("view_flag"));

    const ApiReply agreed = answer(maker, kClubCheck, id, "1");
    ASSERT_EQ(agreed.code(), ApiReply::Success) << agreed.body().toStdString();
    EXPECT_EQ(standing(applicant), 4);
    EXPECT_EQ(members(), (QStringList{QString::number(maker.id), QString::number(applicant.id)}));
    EXPECT_TRUE(notices(maker).value("notice_list").toList().isEmpty());
    EXPECT_EQ(answer(maker, kClubCheck, id, "1").code(), ApiReply::NotFound) << "answered once";
    EXPECT_TRUE(logLines.join('\n').contains(QStringLiteral("circle %1 agreed").arg(clubId)));
}

// The maker weighs an application by the applicant's sex, age, height and signature from his
// registration, whether or not the application said what he opens to the circle; only one that
// closes his personal profile keeps them back.
TEST_F(CircleApplicationRoutesTest, TheApplicationCarriesTheApplicantsProfileUnlessItClosesIt)
{
    const struct {
        const char* what;
        Fields opened;
        bool profileShown;
    } cases[] = {
        {"nothing said of what he opens", {}, true},
        {"his profile opened", {{"my_info", "1"}, {"my_measuring", "0"}}, true},
        {"his profile closed", {{"my_info", "0"}, {"my_measuring", "1"}}, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const ApiReply applied = post(QStringLiteral("v5/healths/club_join_exit_save.json"),
                                      as(applicant, Fields{{"club_id", QString::number(clubId)}, {"request_flag", "1"},
                                                           {"role_type", "0"}} + k.opened));
        ASSERT_EQ(applied.code(), ApiReply::Success) << applied.body().toStdString();
        const QVariantList pending = notices(maker).value("notice_list").toList();
        ASSERT_EQ(pending.size(), 1);
        const QString id = pending.first().toMap().value("id").toString();
        const QVariantMap sender =
            data(get(QStringLiteral("v5/healths/message_view.json"), as(maker, {{"id", id}, {"role_type", "0"}})));
        EXPECT_EQ(sender.value("user_id").toLongLong(), applicant.id);
        EXPECT_EQ(sender.value("birthday").toString(), k.profileShown ? "1990-05-06" : "");
        EXPECT_EQ(sender.value("height").toString(), k.profileShown ? "172" : "");
        EXPECT_EQ(sender.value("gender").toString(), k.profileShown ? "1" : "");
        EXPECT_EQ(sender.contains("sign"), k.profileShown);
        // Refused, he may ask again in the next case.
        ASSERT_EQ(answer(maker, kClubCheck, id, "0").code(), ApiReply::Success);
    }
}

TEST_F(CircleApplicationRoutesTest, ARefusedApplicantIsNoMemberAndMayAskAgain)
{
    ASSERT_EQ(apply(applicant, clubId).code(), ApiReply::Success);
    const QString id = notices(maker).value("notice_list").toList().first().toMap().value("id").toString();
    ASSERT_EQ(answer(maker, kClubCheck, id, "0").code(), ApiReply::Success);
    EXPECT_EQ(standing(applicant), 1) << "加入 again";
    EXPECT_EQ(members(), QStringList{QString::number(maker.id)});
    EXPECT_TRUE(notices(maker).value("notice_list").toList().isEmpty());

    ASSERT_EQ(apply(applicant, clubId).code(), ApiReply::Success);
    const QVariantList again = notices(maker).value("notice_list").toList();
    ASSERT_EQ(again.size(), 1);
    EXPECT_NE(again.first().toMap().value("id").toString(), id) << "a new message";
    // Asking twice while waiting is one application.
    ASSERT_EQ(apply(applicant, clubId).code(), ApiReply::Success);
    EXPECT_EQ(notices(maker).value("notice_list").toList().size(), 1);
}

TEST_F(CircleApplicationRoutesTest, OnlyTheMakerAnswersAndOnlyWithTheCirclesAnswer)
{
    ASSERT_EQ(apply(applicant, clubId).code(), ApiReply::Success);
    const QString id = notices(maker).value("notice_list").toList().first().toMap().value("id").toString();
    const struct {
        const char* what;
        ApiReply reply;
        int code;
    } refusals[] = {
        {"another account", answer(stranger, kClubCheck, id, "1"), ApiReply::NotFound},
        {"the applicant himself", answer(applicant, kClubCheck, id, "1"), ApiReply::NotFound},
        {"a relation answer", answer(maker, QStringLiteral("v5/healths/user_request_check.json"), id, "1"),
         ApiReply::NotFound},
        {"an answer that is neither", answer(maker, kClubCheck, id, "2"), ApiReply::MalformedRequest},
        {"no id", post(kClubCheck, as(maker, {{"request_flag", "1"}})), ApiReply::MissingField},
        {"no session", post(kClubCheck, {{"id", id}, {"request_flag", "1"}}), ApiReply::NotSignedIn},
    };
    for (const auto& refusal : refusals)
        EXPECT_EQ(refusal.reply.code(), refusal.code) << refusal.what << ": " << refusal.reply.body().toStdString();
    EXPECT_EQ(standing(applicant), 2);
    EXPECT_EQ(members(), QStringList{QString::number(maker.id)});

    // A relation request to the maker is answered on its own road, not by the circle's.
    ASSERT_EQ(post(QStringLiteral("v5/healths/user_relation_request.json"),
                   as(stranger, {{"request_account_name", maker.login}, {"group_flag", "2"}, {"my_info", "1"}}))
                  .code(),
              ApiReply::Success);
    QString relationId;
    for (const QVariant& entry : notices(maker).value("notice_list").toList())
        if (entry.toMap().value("operate_type") == "friend_request")
            relationId = entry.toMap().value("id").toString();
    ASSERT_FALSE(relationId.isEmpty());
    EXPECT_EQ(answer(maker, kClubCheck, relationId, "1").code(), ApiReply::NotFound);
}

TEST_F(CircleApplicationRoutesTest, AnApplicationToTheServersOwnCircleWaitsForNobodysList)
{
    ASSERT_EQ(apply(applicant, 9201).code(), ApiReply::Success);
    EXPECT_EQ(data(get(QStringLiteral("v5/healths/club_detail.json"), as(applicant, {{"club_id", "9201"}})))
                  .value("club_status")
                  .toInt(),
              2);
    for (const DevServerMember* who : {&maker, &stranger, &applicant})
        EXPECT_TRUE(notices(*who).value("notice_list").toList().isEmpty());
}

TEST_F(CircleApplicationRoutesTest, AManagersAccountOpensTheCircleHeManages)
{
    DevServerAdmin admin(server->context());
    ASSERT_TRUE(admin.makeManager(maker.login).done);
    const qint64 managed = data(get(QStringLiteral("v5/healths/club_home.json"), as(maker))).value("club_id").toLongLong();
    ASSERT_GT(managed, 0);
    // His friend's list gives his own id and role 2; the app asks for "club_id" = that id.
    const ApiReply opened = get(QStringLiteral("v5/healths/club_detail.json"),
                                as(applicant, {{"club_id", QString::number(maker.id)}, {"role_type", "2"}}));
    ASSERT_EQ(opened.code(), ApiReply::Success) << opened.body().toStdString();
    EXPECT_EQ(data(opened).value("club_id").toLongLong(), managed);
    EXPECT_EQ(data(opened).value("user_info").toMap().value("user_id").toLongLong(), maker.id);
    // A circle's own id still names that circle, and an ordinary account names none.
    EXPECT_EQ(data(get(QStringLiteral("v5/healths/club_detail.json"),
                       as(applicant, {{"club_id", QString::number(clubId)}, {"role_type", "2"}})))
                  .value("club_id")
                  .toLongLong(),
              clubId);
    EXPECT_EQ(get(QStringLiteral("v5/healths/club_detail.json"),
                  as(maker, {{"club_id", QString::number(stranger.id)}, {"role_type", "2"}}))
                  .code(),
              ApiReply::Forbidden);
    EXPECT_EQ(get(QStringLiteral("v5/healths/club_detail.json"), as(applicant, {{"club_id", QString::number(maker.id)}}))
                  .code(),
              ApiReply::Forbidden)
        << "without role 2 the id is a circle's";
}
