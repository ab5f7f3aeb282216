// Who may change or delete what an account keeps: every changing route that can name another's
// data, aimed at the owner's, sent by the owner, a member of his household signed in on his own
// login, his family, a friend with each permission opened to him alone, and a stranger. The whole
// database is compared before and after each request. Routes that only ever change the caller's
// own account (a password, a binding, a new post or circle, a feedback) name nobody else's data.
#include "ChatMessageRoutes.h"
#include "DevServerAdmin.h"
#include "DevServerFixture.h"

#include <QDate>
#include <QJsonArray>

#include <functional>
#include <optional>

namespace {

using Fields = QList<QPair<QString, QString>>;

const QStringList kPermissions = {"my_info", "my_measuring", "my_topic", "my_notice", "my_attention"};

// The owner's things the requests aim at.
struct Targets
{
    qint64 owner = 0;
    qint64 child = 0;  // a member of the owner's household without a login
    QString measurementId;
    QString diaryId;
    QString dietDayId;
    QString foodEntryId;
    QString topicId;
    QString circleId;        // a circle the owner made
    qint64 circleMember = 0; // the household member, who joined it
    QString sportEntryId;
    QString manualFoodId;    // a food the owner typed in himself
    QString submissionId;    // that food, sent to the library's review
    QString requestId;       // a relation asked of the owner, not yet answered
    QString expertId;
    qint64 family = 0;       // the owner's family, who asked him into a circle of his own
    QString invitationId;
};

// A request the owner sends before the case, to have something to change.
struct OwnerStep
{
    QByteArray verb;
    QString path;
    std::function<Fields(const Targets&)> fields;
};

struct ChangeCase
{
    const char* name;
    QByteArray verb;
    QString path;
    std::function<Fields(const Targets&)> fields;
    // Related accounts the Parts let change it too, beside the owner: the family weighs on his scale.
    bool familyMayChange = false;
    std::optional<OwnerStep> before = std::nullopt;
    // The route only ever changes the caller's own rows: anyone else's request changes nothing,
    // but may be answered as done.
    bool othersChangeNothing = false;
};

void PrintTo(const ChangeCase& change, std::ostream* out)
{
    *out << change.name;
}

class ChangeRightsTest : public DevServerTest, public ::testing::WithParamInterface<ChangeCase>
{
public:
    struct Actor
    {
        QString name;
        QString key;
    };

    void SetUp() override
    {
        DevServerTest::SetUp();
        owner = member(QStringLiteral("13800000051"));
        targets.owner = owner.id;
        targets.child = newChild(QStringLiteral("小宝"));

        // A member of the household with a login of his own, signed in on it.
        const qint64 grown = newChild(QStringLiteral("大宝"));
        const ApiReply promoted = post(QStringLiteral("v5/users/second_user_sign_up.json"),
                                       {{"terminal_user_session_key", owner.key}, {"second_user_id", QString::number(grown)},
                                        {"login", "13800000052"}, {"password", "member1"}});
        ASSERT_TRUE(envelope(promoted).isSuccess()) << promoted.body().toStdString();
        const ApiReply memberIn = signIn(QStringLiteral("13800000052"), QStringLiteral("member1"));
        ASSERT_TRUE(envelope(memberIn).isSuccess()) << memberIn.body().toStdString();
        actors.append({QStringLiteral("household member"), sessionKeyOf(memberIn)});
        targets.circleMember = grown;

        actors.append({QStringLiteral("family"), related(QStringLiteral("13800000060"), 1, kPermissions)});
        for (int i = 0; i < kPermissions.size(); ++i)
            actors.append({QStringLiteral("friend with ") + kPermissions.at(i),
                           related(QStringLiteral("1380000006%1").arg(i + 1), 2, {kPermissions.at(i)})});
        actors.append({QStringLiteral("stranger"), signUp(QStringLiteral("13800000070"))});

        targets.measurementId = QString::number(uploadFor(owner.key, owner.id, "owner-1").value(0).toLongLong());
        ASSERT_NE(targets.measurementId, "0");
        const ApiReply diary = post(QStringLiteral("v5/diaries.json"),
                                    {{"terminal_user_session_key", owner.key}, {"json", diaryJson(owner.id)}});
        targets.diaryId = data(diary).value(QStringLiteral("diary_ids")).toList().value(0).toString();
        ASSERT_FALSE(targets.diaryId.isEmpty()) << diary.body().toStdString();
        targets.dietDayId = data(put(QStringLiteral("v5/foods_and_sports/day_start.json"),
                                     {{"terminal_user_session_key", owner.key}, {"current_date", "2015-06-09"}}))
                                .value(QStringLiteral("food_sport_record_id"))
                                .toString();
        ASSERT_FALSE(targets.dietDayId.isEmpty());
        targets.foodEntryId = data(put(QStringLiteral("v5/foods_and_sports/add_food.json"),
                                       {{"terminal_user_session_key", owner.key}, {"food_sport_record_id", targets.dietDayId},
                                        {"code", "dinner"}, {"name", "饭"}, {"calorie", "350"}, {"food_id", "17"},
                                        {"intake_value", "150"}}))
                                  .value(QStringLiteral("data_id"))
                                  .toString();
        ASSERT_FALSE(targets.foodEntryId.isEmpty());
        const ApiReply joined = post(QStringLiteral("v5/healths/club_join_exit_save.json"),
                                     {{"terminal_user_session_key", owner.key}, {"user_id", QString::number(owner.id)},
                                      {"club_id", "9001"}, {"request_flag", "1"}, {"role_type", "0"}});
        ASSERT_TRUE(envelope(joined).isSuccess()) << joined.body().toStdString();
        const ApiReply topic = post(QStringLiteral("v5/healths/topic_save.json"),
                                    {{"terminal_user_session_key", owner.key}, {"user_id", QString::number(owner.id)},
                                     {"account_name", "小明"}, {"club_id", "9001"}, {"content", "一起晨跑吧"}});
        targets.topicId = data(topic).value(QStringLiteral("topic_id")).toString();
        ASSERT_FALSE(targets.topicId.isEmpty()) << topic.body().toStdString();

        const ApiReply circle = post(QStringLiteral("v5/healths/user_club_create.json"),
                                     {{"terminal_user_session_key", owner.key}, {"user_id", QString::number(owner.id)},
                                      {"club_name", "夜跑小分队"}, {"description", "晚上一起跑"}, {"club_purview", "1"},
                                      {"back_images", ""}});
        targets.circleId = data(circle).value(QStringLiteral("club_id")).toString();
        ASSERT_FALSE(targets.circleId.isEmpty()) << circle.body().toStdString();
        const ApiReply memberJoined = post(QStringLiteral("v5/healths/club_join_exit_save.json"),
                                           {{"terminal_user_session_key", actors.first().key},
                                            {"user_id", QString::number(grown)}, {"club_id", targets.circleId},
                                            {"request_flag", "1"}, {"role_type", "0"}});
        ASSERT_TRUE(envelope(memberJoined).isSuccess()) << memberJoined.body().toStdString();

        targets.sportEntryId = data(put(QStringLiteral("v5/foods_and_sports/add_sport.json"),
                                        {{"terminal_user_session_key", owner.key}, {"food_sport_record_id", targets.dietDayId},
                                         {"code", "aerobic"}, {"name", "跑步"}, {"calorie", "200"}, {"sport_id", "3"},
                                         {"duration_value", "30"}}))
                                   .value(QStringLiteral("data_id"))
                                   .toString();
        targets.manualFoodId = data(put(QStringLiteral("v5/foods_and_sports/add_food_history.json"),
                                        {{"terminal_user_session_key", owner.key},
                                         {"food_history_params[][name]", "自制沙拉"},
                                         {"food_history_params[][calorie]", "120"}}))
                                   .value(QStringLiteral("data_id_ary"))
                                   .toList()
                                   .value(0)
                                   .toString();
        targets.submissionId = data(put(QStringLiteral("v5/foods_and_sports/upload_food.json"),
                                        {{"terminal_user_session_key", owner.key}, {"food_history_id", targets.manualFoodId},
                                         {"name", "自制沙拉"}, {"food_category_id", "2"}, {"per_calorie", "120"},
                                         {"description", "生菜和番茄"}}))
                                   .value(QStringLiteral("id"))
                                   .toString();
        // Refused, so that the owner may send the record again.
        ASSERT_TRUE(DevServerAdmin(server->context()).reviewSubmission(targets.submissionId.toLongLong(), false, QStringLiteral("图片不清楚")).done);
        const DevServerMember asker = member(QStringLiteral("13800000080"));
        targets.requestId = data(post(QStringLiteral("v5/healths/user_relation_request.json"),
                                      {{"terminal_user_session_key", asker.key}, {"request_account_name", owner.login},
                                       {"group_flag", "2"}}))
                                .value(QStringLiteral("id"))
                                .toString();
        targets.expertId = server->context()
                               .database.row(QStringLiteral("SELECT id FROM community_experts ORDER BY id LIMIT 1"))
                               .value(QStringLiteral("id"))
                               .toString();
        ASSERT_FALSE(targets.sportEntryId.isEmpty() || targets.manualFoodId.isEmpty() || targets.submissionId.isEmpty()
                     || targets.requestId.isEmpty() || targets.expertId.isEmpty());

        const QString familyKey = actors.at(1).key;
        targets.family = userIdOf(post(QStringLiteral("v5/users/session_sign_in.json"), {{"terminal_user_session_key", familyKey}}));
        const QString familyCircle = data(post(QStringLiteral("v5/healths/user_club_create.json"),
                                               {{"terminal_user_session_key", familyKey}, {"user_id", QString::number(targets.family)},
                                                {"club_name", "一家人"}, {"description", "常联系"}, {"club_purview", "1"},
                                                {"back_images", ""}}))
                                         .value(QStringLiteral("club_id"))
                                         .toString();
        const ApiReply invited = post(QStringLiteral("v5/healths/user_invite_save.json"),
                                      {{"terminal_user_session_key", familyKey}, {"user_id", QString::number(targets.family)},
                                       {"club_id", familyCircle}, {"user_list", QString::number(owner.id)}});
        ASSERT_TRUE(envelope(invited).isSuccess()) << invited.body().toStdString();
        targets.invitationId = server->context()
                                   .database.row(QStringLiteral("SELECT id FROM circle_invitations WHERE to_id = ?"), {owner.id})
                                   .value(QStringLiteral("id"))
                                   .toString();
        ASSERT_FALSE(targets.invitationId.isEmpty());

        if (const std::optional<OwnerStep>& step = GetParam().before) {
            Fields fields = step->fields(targets);
            fields.append({"terminal_user_session_key", owner.key});
            const ApiReply prepared = server->answer(step->verb, "/api/" + step->path.toUtf8(),
                                                     "application/x-www-form-urlencoded", form(fields));
            ASSERT_TRUE(envelope(prepared).isSuccess()) << prepared.body().toStdString();
        }
    }

    qint64 newChild(const QString& name)
    {
        const ApiReply made = post(QStringLiteral("v5/user_profiles/save.json"),
                                   {{"terminal_user_session_key", owner.key}, {"user_id", ""}, {"nick_name", name},
                                    {"gender", "1"}, {"height", "120"}, {"birthday", "2016-01-02"}});
        const qint64 id = data(made).value(QStringLiteral("user")).toMap().value(QStringLiteral("id")).toLongLong();
        EXPECT_GT(id, 0) << made.body().toStdString();
        return id;
    }

    // A new account that asks the owner into a relation; the owner opens only `opened` to it.
    QString related(const QString& login, int group, const QStringList& opened)
    {
        const DevServerMember other = member(login);
        Fields asked{{"terminal_user_session_key", other.key}, {"request_account_name", owner.login},
                     {"group_flag", QString::number(group)}};
        for (const QString& flag : kPermissions)
            asked.append({flag, "1"});
        const ApiReply request = post(QStringLiteral("v5/healths/user_relation_request.json"), asked);
        EXPECT_TRUE(envelope(request).isSuccess()) << request.body().toStdString();
        Fields answer{{"terminal_user_session_key", owner.key}, {"id", data(request).value(QStringLiteral("id")).toString()},
                      {"request_flag", "1"}};
        for (const QString& flag : kPermissions)
            answer.append({flag, opened.contains(flag) ? "1" : "0"});
        const ApiReply agreed = post(QStringLiteral("v5/healths/user_request_check.json"), answer);
        EXPECT_TRUE(envelope(agreed).isSuccess()) << agreed.body().toStdString();
        return other.key;
    }

    static QString measurementJson(qint64 userId, const char* uuid)
    {
        const QJsonObject entry{{"user_id", QString::number(userId)}, {"weight", "61.0"}, {"bodyfat", "20.5"},
                                {"local_updated_at", "2024-03-01 08:00:00"}, {"uuid", uuid}};
        return QString::fromUtf8(QJsonDocument(QJsonObject{{"measurements", QJsonArray{entry}}}).toJson());
    }
    static QString diaryJson(qint64 userId)
    {
        const QJsonObject entry{{"user_id", QString::number(userId)}, {"measurement_id", "0"}, {"mood_type", "1"},
                                {"weather_type", "1"}, {"content", "今天很好"}, {"local_created_at", "2024-03-01 08:00:00"}};
        return QString::fromUtf8(QJsonDocument(QJsonObject{{"diaries", QJsonArray{entry}}}).toJson());
    }
    QVariantList uploadFor(const QString& key, qint64 userId, const char* uuid)
    {
        const ApiReply reply = post(QStringLiteral("v5/measurements/synchronize.json"),
                                    {{"terminal_user_session_key", key}, {"json", measurementJson(userId, uuid)}});
        QVariantList ids;
        for (const QVariant& row : data(reply).value(QStringLiteral("measurements")).toList())
            ids.append(row.toMap().value(QStringLiteral("measurement")).toMap().value(QStringLiteral("data_id")));
        return ids;
    }

    ApiReply send(const QString& key)
    {
        Fields fields = GetParam().fields(targets);
        fields.append({"terminal_user_session_key", key});
        return server->answer(GetParam().verb, "/api/" + GetParam().path.toUtf8(), "application/x-www-form-urlencoded",
                              form(fields));
    }

    DevServerMember owner;
    Targets targets;
    QList<Actor> actors;
};

QString id(qint64 value)
{
    return QString::number(value);
}

const ChangeCase kChanges[] = {
    {"DeleteMeasurement", "PUT", "v5/measurements/delete_history.json",
     [](const Targets& t) { return Fields{{"user_id", id(t.owner)}, {"measurement_id", t.measurementId}}; }},
    {"UploadMeasurement", "POST", "v5/measurements/synchronize.json",
     [](const Targets& t) { return Fields{{"json", ChangeRightsTest::measurementJson(t.owner, "")}}; }, true},
    {"UploadDiary", "POST", "v5/diaries.json",
     [](const Targets& t) { return Fields{{"json", ChangeRightsTest::diaryJson(t.owner)}}; }},
    {"UpdateDiary", "POST", "v5/diaries/update_diary.json",
     [](const Targets& t) {
         const QJsonObject entry{{"diary_id", t.diaryId}, {"content", "改过了"}};
         return Fields{{"json", QString::fromUtf8(QJsonDocument(QJsonObject{{"diaries", QJsonArray{entry}}}).toJson())}};
     }},
    {"DeleteDiary", "PUT", "v5/diaries/delete.json", [](const Targets& t) { return Fields{{"diary_id", t.diaryId}}; }},
    {"SaveProfile", "POST", "v5/user_profiles/save.json",
     [](const Targets& t) {
         return Fields{{"user_id", id(t.owner)}, {"gender", "0"}, {"height", "150"}, {"birthday", "1980-01-01"}};
     }},
    {"SaveChildProfile", "POST", "v5/user_profiles/save.json",
     [](const Targets& t) {
         return Fields{{"user_id", id(t.child)}, {"gender", "0"}, {"height", "150"}, {"birthday", "2010-01-01"}};
     }},
    {"ResetGoal", "PUT", "v5/user_profiles/reset_goal.json",
     [](const Targets& t) { return Fields{{"user_id", id(t.owner)}, {"weight_goal", "50"}}; }},
    {"DeleteMember", "PUT", "v5/users/delete_second_level_users.json",
     [](const Targets& t) { return Fields{{"user_id", id(t.child)}}; }},
    {"GiveMemberALogin", "POST", "v5/users/second_user_sign_up.json",
     [](const Targets& t) {
         return Fields{{"second_user_id", id(t.child)}, {"login", "13800000099"}, {"password", "taken1"}};
     }},
    {"AddFood", "PUT", "v5/foods_and_sports/add_food.json",
     [](const Targets& t) {
         return Fields{{"food_sport_record_id", t.dietDayId}, {"code", "lunch"}, {"name", "面"}, {"calorie", "200"},
                       {"food_id", "18"}, {"intake_value", "100"}};
     }},
    {"UpdateFood", "PUT", "v5/foods_and_sports/update_food.json",
     [](const Targets& t) { return Fields{{"data_id", t.foodEntryId}, {"name", "米饭"}, {"calorie", "300"}}; }},
    {"DeleteFood", "PUT", "v5/foods_and_sports/delete_food.json",
     [](const Targets& t) { return Fields{{"data_id", t.foodEntryId}}; }},
    {"StartPlan", "PUT", "v5/twentyone_plans/user_plan_create.json",
     [](const Targets& t) {
         return Fields{{"user_id", id(t.owner)}, {"plan_id", "1"}, {"profession_id", "2"}, {"measurement_id", t.measurementId}};
     }},
    {"DeleteTopic", "POST", "v5/healths/topic_del.json",
     [](const Targets& t) { return Fields{{"user_id", id(t.owner)}, {"topic_id", t.topicId}}; }},
    {"AddSport", "PUT", "v5/foods_and_sports/add_sport.json",
     [](const Targets& t) {
         return Fields{{"food_sport_record_id", t.dietDayId}, {"code", "aerobic"}, {"name", "跑步"}, {"calorie", "200"},
                       {"sport_id", "3"}};
     }},
    {"CancelPlan", "PUT", "v5/twentyone_plans/user_plan_cancel.json",
     [](const Targets& t) { return Fields{{"user_id", id(t.owner)}}; }, false,
     OwnerStep{"PUT", "v5/twentyone_plans/user_plan_create.json",
               [](const Targets& t) {
                   return Fields{{"user_id", id(t.owner)}, {"plan_id", "1"}, {"profession_id", "2"},
                                 {"measurement_id", t.measurementId}};
               }}},
    {"EditCircle", "POST", "v5/healths/user_club_edit.json",
     [](const Targets& t) {
         return Fields{{"user_id", id(t.owner)}, {"club_id", t.circleId}, {"club_name", "晨跑小分队"}, {"description", "早上跑"},
                       {"club_purview", "2"}, {"back_images", ""}};
     }},
    {"RemoveCircleMember", "POST", "v5/healths/user_club_member_del.json",
     [](const Targets& t) {
         return Fields{{"user_id", id(t.owner)}, {"club_id", t.circleId}, {"view_id", id(t.circleMember)}};
     }},
    {"DeleteCircle", "POST", "v5/healths/user_club_del.json",
     [](const Targets& t) { return Fields{{"user_id", id(t.owner)}, {"club_id", t.circleId}}; }},
    {"UpdateSport", "PUT", "v5/foods_and_sports/update_sport.json",
     [](const Targets& t) {
         return Fields{{"data_id", t.sportEntryId}, {"name", "快跑"}, {"calorie", "250"}, {"duration_value", "40"}};
     }},
    {"DeleteSport", "PUT", "v5/foods_and_sports/delete_sport.json",
     [](const Targets& t) { return Fields{{"data_id", t.sportEntryId}}; }},
    {"AddFoods", "PUT", "v5/foods_and_sports/add_multiple_food.json",
     [](const Targets& t) {
         return Fields{{"food_sport_record_id", t.dietDayId},
                       {"food_params[][name]", "苹果"},
                       {"food_params[][calorie]", "50"},
                       {"food_params[][code]", "lunch"}};
     }},
    {"AddSports", "PUT", "v5/foods_and_sports/add_multiple_sport.json",
     [](const Targets& t) {
         return Fields{{"food_sport_record_id", t.dietDayId},
                       {"sport_params[][name]", "跳绳"},
                       {"sport_params[][calorie]", "80"},
                       {"sport_params[][code]", "aerobic"}};
     }},
    {"UpdateManualFood", "PUT", "v5/foods_and_sports/add_food_history.json",
     [](const Targets& t) {
         return Fields{{"food_history_params[][id]", t.manualFoodId},
                       {"food_history_params[][name]", "凉面"},
                       {"food_history_params[][calorie]", "300"}};
     }},
    {"DeleteManualFood", "PUT", "v5/foods_and_sports/delete_food_history.json",
     [](const Targets&) { return Fields{{"names", "自制沙拉"}}; }, false, std::nullopt, true},
    {"ResubmitFood", "PUT", "v5/foods_and_sports/upload_food.json",
     [](const Targets& t) {
         return Fields{{"id", t.submissionId}, {"food_history_id", t.manualFoodId}, {"name", "新沙拉"},
                       {"food_category_id", "2"}, {"per_calorie", "110"}, {"description", "生菜"}};
     }},
    {"RecordPlanDay", "PUT", "v5/twentyone_plans/details_create.json",
     [](const Targets& t) {
         // The plan starts tomorrow with its first day's measurement kept: its second day is one to record.
         return Fields{{"user_id", id(t.owner)}, {"measurement_id", t.measurementId},
                       {"created_date", QDate::currentDate().addDays(2).toString(QStringLiteral("yyyy-MM-dd"))}};
     },
     false,
     OwnerStep{"PUT", "v5/twentyone_plans/user_plan_create.json",
               [](const Targets& t) {
                   return Fields{{"user_id", id(t.owner)}, {"plan_id", "1"}, {"profession_id", "2"},
                                 {"measurement_id", t.measurementId}};
               }}},
    {"CreateMemberGroup", "POST", "v5/healths/member_group_create.json",
     [](const Targets& t) { return Fields{{"user_id", id(t.owner)}, {"groip_name", "快走组"}}; }},
    {"LeaveCircle", "POST", "v5/healths/club_join_exit_save.json",
     [](const Targets& t) {
         return Fields{{"user_id", id(t.owner)}, {"club_id", "9001"}, {"request_flag", "0"}, {"role_type", "0"}};
     }},
    {"ApplyAsExpert", "POST", "v5/healths/affiliate_save.json",
     [](const Targets& t) {
         return Fields{{"user_id", id(t.owner)}, {"request_type", "0"}, {"content", "我是营养师"}, {"name", "王芳"},
                       {"tel", "13700000000"}};
     }},
    {"FollowExpert", "POST", "v5/healths/user_attention.json",
     [](const Targets& t) {
         return Fields{{"user_id", id(t.owner)}, {"request_flag", "1"}, {"follow_user_id", t.expertId}, {"role_type", "0"}};
     }},
    {"AnswerOwnersRequest", "POST", "v5/healths/user_request_check.json",
     [](const Targets& t) {
         return Fields{{"id", t.requestId}, {"request_flag", "1"}, {"my_info", "1"}, {"my_measuring", "1"}};
     }},
    {"MarkOwnersMessageRead", "POST", "v5/healths/message_status_update.json",
     [](const Targets& t) {
         return Fields{{"user_id", id(t.owner)},
                       {"msg_uuid_ary", ChatMessageRoutes::requestUuid(t.requestId.toLongLong())}};
     }},
    {"UnbindScale", "PUT", "v5/commons/delete_device.json",
     [](const Targets&) { return Fields{{"mac", "C8:FD:19:0A:00:09"}}; }, false,
     OwnerStep{"POST", "v5/commons/save_device.json",
               [](const Targets&) { return Fields{{"mac", "C8:FD:19:0A:00:09"}, {"scale_type", "4"}, {"demo", ""}}; }},
     true},
    {"InviteForOwner", "POST", "v5/healths/user_invite_save.json",
     [](const Targets& t) {
         return Fields{{"user_id", id(t.owner)}, {"club_id", t.circleId}, {"user_list", id(t.family)}};
     }},
    {"AnswerOwnersInvitation", "POST", "v5/healths/user_check.json",
     [](const Targets& t) { return Fields{{"id", t.invitationId}, {"request_flag", "1"}}; }},
    {"PostAsOwner", "POST", "v5/healths/topic_save.json",
     [](const Targets& t) {
         return Fields{{"user_id", id(t.owner)}, {"account_name", "小明"}, {"club_id", "9001"}, {"content", "再跑一次"}};
     }},
    {"CommentAsOwner", "POST", "v5/healths/re_topic_save.json",
     [](const Targets& t) { return Fields{{"user_id", id(t.owner)}, {"topic_id", t.topicId}, {"content", "加油"}}; }},
    {"LikeAsOwner", "POST", "v5/healths/topic_like.json",
     [](const Targets& t) { return Fields{{"user_id", id(t.owner)}, {"topic_id", t.topicId}, {"request_flag", "1"}}; }},
    {"CollectAsOwner", "POST", "v5/healths/topic_collect.json",
     [](const Targets& t) { return Fields{{"user_id", id(t.owner)}, {"topic_id", t.topicId}, {"request_flag", "1"}}; }},
    {"OwnersCircleOpenings", "POST", "v5/healths/purview_change.json",
     [](const Targets& t) {
         return Fields{{"request_flag", "club"}, {"user_id", id(t.owner)}, {"club_id", t.circleId}, {"my_measuring", "1"}};
     }},
    {"CancelRelationWithChild", "POST", "v5/healths/user_relation_cancel.json",
     [](const Targets& t) { return Fields{{"follow_user_id", id(t.child)}}; }, false, std::nullopt, true},
};

} // namespace

TEST_P(ChangeRightsTest, OnlyTheOwnerAndWhomTheRelationsAllowChangeTheData)
{
    // The measurements really are open to the friend they are opened to: reading is not changing.
    const Actor& measuringFriend = actors.at(2 + kPermissions.indexOf(QStringLiteral("my_measuring")));
    EXPECT_TRUE(envelope(get(QStringLiteral("v5/measurements/get_history_dates.json"),
                             {{"terminal_user_session_key", measuringFriend.key}, {"user_id", id(owner.id)}}))
                    .isSuccess());

    for (const Actor& actor : actors) {
        const bool allowed = GetParam().familyMayChange && actor.name == QLatin1String("family");
        const QString before = storedData();
        const ApiReply reply = send(actor.key);
        const QString after = storedData();
        if (allowed) {
            EXPECT_EQ(reply.code(), ApiReply::Success) << actor.name.toStdString() << reply.body().toStdString();
            EXPECT_NE(before, after) << actor.name.toStdString();
        } else {
            if (!GetParam().othersChangeNothing)
                EXPECT_NE(reply.code(), ApiReply::Success) << actor.name.toStdString() << ": " << reply.body().toStdString();
            EXPECT_EQ(before.toStdString(), after.toStdString()) << actor.name.toStdString();
        }
    }
    // The owner's own request is one that changes: the refusals above were not of a broken request.
    const QString before = storedData();
    const ApiReply reply = send(owner.key);
    EXPECT_EQ(reply.code(), ApiReply::Success) << reply.body().toStdString();
    EXPECT_NE(before, storedData());
}

INSTANTIATE_TEST_SUITE_P(EveryChangingRoute, ChangeRightsTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });
