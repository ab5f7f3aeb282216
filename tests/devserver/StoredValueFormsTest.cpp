// Every value a route stores is taken only in the form and range the app gives it: anything else
// is answered 40002 and leaves the database as it was, on every route that stores it.
#include "DevServerAdmin.h"
#include "DevServerFixture.h"

#include <QDate>
#include <QJsonArray>

#include <functional>

namespace {

using Fields = QList<QPair<QString, QString>>;

const QString kMegabyte = QString(1024 * 1024, QLatin1Char('x'));

QString withNul(const char* text)
{
    return QString::fromUtf8(text) + QChar(0) + QStringLiteral("tail");
}

QString day(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// One field's values: those the app's forms and pickers give, and those they never do.
struct FieldForms
{
    QString field;
    QStringList fitting;
    QStringList misfits;
};

QList<FieldForms> profileForms()
{
    const QDate today = QDate::currentDate();
    const QDate earliest(today.year() - 80, 1, 1);
    const QStringList numberMisfits{"NaN", "1e308", "-1", "abc", "inf", kMegabyte};
    return {
        {"gender", {"0", "1"}, {"2", "-1", "abc", withNul("1")}},
        {"height", {"30", "220", "172.5"}, numberMisfits + QStringList{"29", "220.5", "0", withNul("170")}},
        {"birthday", {day(today), day(earliest), "1990-05-06"},
         {day(today.addDays(1)), day(earliest.addDays(-1)), "1990-02-30", "1990-5-6", "abc", kMegabyte, withNul("1990-05-06")}},
        {"waistline", {"0", "80"}, numberMisfits + QStringList{"29", "181", "80.5"}},
        {"hip", {"0", "90"}, numberMisfits + QStringList{"29", "181"}},
        {"weight_goal", {"0", "60", "150", ""}, numberMisfits + QStringList{"151"}},
        {"weight_goal_date", {"", day(today.addDays(30))}, {"abc", "2027-13-01", kMegabyte, withNul("2027-01-01")}},
        {"current_goal_weight", {"61.5", ""}, numberMisfits},
        // The registration screens set a name no limit: any line a person types, up to the bound kept.
        {"account_name", {"小明", "十一个字的名字多了一个字", QString(200, QLatin1Char('n'))},
         {QString(201, QLatin1Char('n')), kMegabyte, "小\x01明", "小\n明", withNul("小明")}},
        {"nick_name", {"宝宝", "", "十一个字的名字多了一个字"}, {QString(201, QLatin1Char('n')), kMegabyte, withNul("宝宝")}},
        {"sign", {"", "十五个字的签名正好是十五个字了"}, {"十六个字的签名多了一个字是十六个字", kMegabyte}},
        {"category_type", {"0", "1"}, {"2", "-1", "abc"}},
    };
}

// A route that stores profile values, with a request it accepts as it stands.
struct StoringRoute
{
    const char* name;
    QByteArray verb;
    QString path;
    QStringList fields;  // the profile fields it stores
};

const QStringList kAllProfileFields{"gender",      "height",   "birthday",    "waistline",           "hip",
                                    "weight_goal", "weight_goal_date", "current_goal_weight", "account_name", "nick_name",
                                    "sign",        "category_type"};
const QStringList kGoalFields{"weight_goal", "weight_goal_date", "current_goal_weight"};

class StoredValueFormsTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        owner = member(QStringLiteral("13800000001"));
    }

    // A request the route accepts: its own fields, then `field` set to `value`.
    Fields acceptedRequest(const StoringRoute& route, const QString& field, const QString& value)
    {
        const QString fresh = QStringLiteral("1390000%1").arg(++serial, 4, 10, QLatin1Char('0'));
        Fields fields{{"gender", "1"}, {"height", "170"}, {"birthday", "1990-05-06"}, {"waistline", "80"}, {"hip", "90"}};
        if (route.path.contains(QLatin1String("reset_goal")))
            fields = {{"user_id", QString::number(owner.id)}, {"weight_goal", "60"}, {"weight_goal_date", "2030-01-01"}};
        if (route.path.contains(QLatin1String("user_profiles/save")))
            fields.append({"user_id", route.name == QLatin1String("NewMember") ? QString() : QString::number(owner.id)});
        if (route.path.contains(QLatin1String("sign_up")) && !route.path.contains(QLatin1String("qq")))
            fields += Fields{{"login", fresh}, {"password", "secret1"}};
        if (route.path.contains(QLatin1String("qq"))) {
            fields.append({"qq_openid", QStringLiteral("QQ-") + fresh});
            fields.append({"qq_access_token", qqToken(QStringLiteral("QQ-") + fresh)});
        }
        if (route.path.contains(QLatin1String("second_user")) || !route.path.contains(QLatin1String("sign_up")))
            fields.append({"terminal_user_session_key", owner.key});
        for (auto& pair : fields) {
            if (pair.first == field) {
                pair.second = value;
                return fields;
            }
        }
        fields.append({field, value});
        return fields;
    }

    ApiReply send(const StoringRoute& route, const Fields& fields)
    {
        return server->answer(route.verb, "/api/" + route.path.toUtf8(), "application/x-www-form-urlencoded", form(fields));
    }

    ApiReply upload(const QJsonObject& entry)
    {
        return post(QStringLiteral("v5/measurements/synchronize.json"),
                    {{"terminal_user_session_key", owner.key},
                     {"json", QString::fromUtf8(QJsonDocument(QJsonObject{{"measurements", QJsonArray{entry}}}).toJson())}});
    }

    DevServerMember owner;
    int serial = 0;
};

const StoringRoute kProfileRoutes[] = {
    {"SignUp", "POST", "v5/users/sign_up.json", kAllProfileFields},
    {"QQSignUp", "POST", "v5/users/sign_up_for_qq.json", kAllProfileFields},
    {"MemberSignUp", "POST", "v5/users/second_user_sign_up.json", kAllProfileFields},
    {"NewMember", "POST", "v5/user_profiles/save.json", kAllProfileFields},
    {"OwnProfile", "POST", "v5/user_profiles/save.json", kAllProfileFields},
    {"Goal", "PUT", "v5/user_profiles/reset_goal.json", kGoalFields},
};

} // namespace

TEST_F(StoredValueFormsTest, EveryProfileFieldOfEveryRouteTakesOnlyTheFormsTheAppSends)
{
    for (const StoringRoute& route : kProfileRoutes) {
        for (const FieldForms& forms : profileForms()) {
            if (!route.fields.contains(forms.field))
                continue;
            for (const QString& value : forms.misfits) {
                SCOPED_TRACE(QStringLiteral("%1 %2=%3").arg(QLatin1String(route.name), forms.field, value.left(40)).toStdString());
                const QString before = storedData();
                const ApiReply reply = send(route, acceptedRequest(route, forms.field, value));
                EXPECT_EQ(reply.code(), ApiReply::MalformedRequest) << reply.body().left(200).toStdString();
                EXPECT_TRUE(before == storedData()) << "nothing is stored";
            }
            for (const QString& value : forms.fitting) {
                SCOPED_TRACE(QStringLiteral("%1 %2=%3 fits").arg(QLatin1String(route.name), forms.field, value).toStdString());
                const ApiReply reply = send(route, acceptedRequest(route, forms.field, value));
                EXPECT_EQ(reply.code(), ApiReply::Success) << reply.body().left(300).toStdString();
            }
        }
    }
}

TEST_F(StoredValueFormsTest, WaistAndHipKeepTheRatioTheirPickersAllow)
{
    const struct {
        const char* waist;
        const char* hip;
        int code;
    } pairs[] = {
        {"45", "90", ApiReply::Success},  // 0.5
        {"44", "90", ApiReply::MalformedRequest},
        {"135", "90", ApiReply::Success},  // 1.5
        {"136", "90", ApiReply::MalformedRequest},
        {"0", "90", ApiReply::Success},  // no waist given
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(std::string(pair.waist) + "/" + pair.hip);
        EXPECT_EQ(post(QStringLiteral("v5/user_profiles/save.json"),
                       {{"terminal_user_session_key", owner.key}, {"user_id", QString::number(owner.id)}, {"gender", "1"},
                        {"height", "170"}, {"birthday", "1990-05-06"}, {"waistline", pair.waist}, {"hip", pair.hip}})
                      .code(),
                  pair.code);
    }
}

TEST_F(StoredValueFormsTest, TheProfileFormsUserIdIsEmptyForANewPersonOrAPersonsId)
{
    const auto save = [&](const QString& userId) {
        return post(QStringLiteral("v5/user_profiles/save.json"),
                    {{"terminal_user_session_key", owner.key}, {"user_id", userId}, {"nick_name", "宝宝"}, {"gender", "1"},
                     {"height", "80"}, {"birthday", day(QDate::currentDate().addYears(-1))}});
    };
    for (const char* misfit : {"abc", "-1", "0", "1e3", "12abc", " 5"}) {
        SCOPED_TRACE(misfit);
        const QString before = storedData();
        EXPECT_EQ(save(QString::fromLatin1(misfit)).code(), ApiReply::MalformedRequest);
        EXPECT_TRUE(before == storedData()) << "no new family member";
    }
    const ApiReply made = save(QString());
    ASSERT_EQ(made.code(), ApiReply::Success) << made.body().toStdString();
    const qint64 child = data(made).value(QStringLiteral("user")).toMap().value(QStringLiteral("id")).toLongLong();
    EXPECT_EQ(save(QString::number(child)).code(), ApiReply::Success);
    EXPECT_EQ(put(QStringLiteral("v5/user_profiles/reset_goal.json"),
                  {{"terminal_user_session_key", owner.key}, {"user_id", "-1"}, {"weight_goal", "50"}})
                  .code(),
              ApiReply::MalformedRequest);
}

namespace {

// [[[...]]] `depth` arrays deep around a number.
QJsonValue deeplyNested(int depth)
{
    QJsonValue value = 40.1;
    for (int i = 0; i < depth; ++i)
        value = QJsonArray{value};
    return value;
}

} // namespace

TEST_F(StoredValueFormsTest, AMeasurementTakesAWeightARateTheClockAndAPersonAsThePhoneWritesThem)
{
    const QJsonObject good{{"user_id", QString::number(owner.id)}, {"weight", "61.5"}, {"bodyfat", "20.5"},
                           {"local_updated_at", "2024-03-01 08:00:00"}};
    const struct {
        const char* field;
        QJsonValue value;
        int code;
    } cases[] = {
        {"weight", "NaN", ApiReply::MalformedRequest},
        {"weight", "1e308", ApiReply::MalformedRequest},
        {"weight", 1e308, ApiReply::MalformedRequest},
        {"weight", "-1", ApiReply::MalformedRequest},
        {"weight", "0", ApiReply::MalformedRequest},
        {"weight", "6553.6", ApiReply::MalformedRequest},
        {"weight", "abc", ApiReply::MalformedRequest},
        {"weight", withNul("61.5"), ApiReply::MalformedRequest},
        {"weight", "6553.5", ApiReply::Success},
        {"weight", 61.5, ApiReply::Success},
        {"bodyfat", "-0.1", ApiReply::MalformedRequest},
        {"bodyfat", "100.1", ApiReply::MalformedRequest},
        {"bodyfat", "NaN", ApiReply::MalformedRequest},
        {"bodyfat", "0", ApiReply::Success},
        {"local_updated_at", "abc", ApiReply::MalformedRequest},
        {"local_updated_at", "2024-03-01", ApiReply::MalformedRequest},
        {"local_updated_at", "2024-02-30 08:00:00", ApiReply::MalformedRequest},
        {"local_updated_at", "2024-03-01 24:00:00", ApiReply::MalformedRequest},
        {"local_updated_at", "2024-03-01 08:00:00'; --", ApiReply::MalformedRequest},
        {"local_updated_at", withNul("2024-03-01 08:00:00"), ApiReply::MalformedRequest},
        {"local_updated_at", "2024-03-01 23:59:59", ApiReply::Success},
        {"user_id", "abc", ApiReply::MalformedRequest},
        {"user_id", "-1", ApiReply::MalformedRequest},
        {"uuid", withNul("u-1"), ApiReply::MalformedRequest},
        {"muscle", QString(201, QLatin1Char('4')), ApiReply::MalformedRequest},
        {"body_shape", "偏\n胖", ApiReply::MalformedRequest},
        {"muscle", "40.1", ApiReply::Success},
        {"body_shape", "标准", ApiReply::Success},
        {"muscle", withNul("40.1"), ApiReply::MalformedRequest},
        // Beside texts the phone sends its row's number and null for a value its record lacks;
        // nothing else, however it is wrapped.
        {"id", 12, ApiReply::Success},
        {"scale_name", QJsonValue(QJsonValue::Null), ApiReply::Success},
        {"muscle", 40.1, ApiReply::Success},
        {"muscle", 1e308, ApiReply::MalformedRequest},
        {"id", 9007199254740994.0, ApiReply::MalformedRequest},
        {"muscle", true, ApiReply::MalformedRequest},
        {"muscle", QJsonArray{QString(1024 * 1024, QLatin1Char('4'))}, ApiReply::MalformedRequest},
        {"muscle", deeplyNested(500), ApiReply::MalformedRequest},
        {"muscle", QJsonObject{{"value", "40.1"}}, ApiReply::MalformedRequest},
        {"muscle", QJsonArray{}, ApiReply::MalformedRequest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + QJsonDocument(QJsonArray{c.value}).toJson(QJsonDocument::Compact).left(30).toStdString());
        QJsonObject entry = good;
        entry.insert(QString::fromLatin1(c.field), c.value);
        const QString before = storedData();
        EXPECT_EQ(upload(entry).code(), c.code);
        if (c.code != ApiReply::Success)
            EXPECT_TRUE(before == storedData()) << "nothing is stored";
    }
}

TEST_F(StoredValueFormsTest, ANulInAnyFieldRefusesTheRequestBeforeAnythingIsStored)
{
    const QString before = storedData();
    const ApiReply reply = post(QStringLiteral("v5/diaries.json"),
                                {{"terminal_user_session_key", owner.key}, {"json", withNul("{\"diaries\":[]}")}});
    EXPECT_EQ(reply.code(), ApiReply::MalformedRequest);
    EXPECT_EQ(post(QStringLiteral("v5/users/sign_up.json"), {{"login", withNul("13800000002")}, {"password", "secret1"}}).code(),
              ApiReply::MalformedRequest);
    EXPECT_TRUE(before == storedData());
}

namespace {

// The forms of the texts and amounts kept as they were sent, with a request each route accepts.
const QStringList kLineFits{"名字 有空格", QString(200, QLatin1Char('n'))};
const QStringList kLineMisfits{QString(201, QLatin1Char('n')), kMegabyte, "名\x01字", "名\n字", "名\x7f字"};
const QStringList kTextFits{"第一行\n第二行\r\n\t缩进的一行", QString(20000, QLatin1Char('n'))};
const QStringList kTextMisfits{QString(20001, QLatin1Char('n')), kMegabyte, "文\x01字", "文\x1b[31m字"};
const QStringList kAmountFits{"0", "150"};
const QStringList kAmountMisfits{"-1", "abc", "NaN", "1e308", "1.5", "100000001", withNul("150")};

class KeptFieldFormsTest : public StoredValueFormsTest
{
public:
    // What the owner keeps already, for the requests to change or name.
    void SetUp() override
    {
        StoredValueFormsTest::SetUp();
        ownerId = QString::number(owner.id);
        dietDay = data(put(QStringLiteral("v5/foods_and_sports/day_start.json"),
                           {{"terminal_user_session_key", owner.key}, {"current_date", "2015-06-09"}}))
                      .value(QStringLiteral("food_sport_record_id"))
                      .toString();
        foodEntry = data(send("PUT", "v5/foods_and_sports/add_food.json", foodFields(dietDay)))
                        .value(QStringLiteral("data_id"))
                        .toString();
        sportEntry = data(send("PUT", "v5/foods_and_sports/add_sport.json", sportFields(dietDay)))
                         .value(QStringLiteral("data_id"))
                         .toString();
        manualRecord = data(send("PUT", "v5/foods_and_sports/add_food_history.json",
                                 {{"food_history_params[][name]", "自制沙拉"}, {"food_history_params[][calorie]", "120"}}))
                           .value(QStringLiteral("data_id_ary"))
                           .toList()
                           .value(0)
                           .toString();
        ASSERT_FALSE(dietDay.isEmpty() || foodEntry.isEmpty() || sportEntry.isEmpty() || manualRecord.isEmpty());

        const DevServerMember other = member(QStringLiteral("13800000002"));
        friendId = QString::number(other.id);
        const ApiReply asked = post(QStringLiteral("v5/healths/user_relation_request.json"),
                                    {{"terminal_user_session_key", other.key}, {"request_account_name", owner.login},
                                     {"group_flag", "2"}});
        ASSERT_TRUE(envelope(post(QStringLiteral("v5/healths/user_request_check.json"),
                                  {{"terminal_user_session_key", owner.key},
                                   {"id", data(asked).value(QStringLiteral("id")).toString()},
                                   {"request_flag", "1"}}))
                        .isSuccess());

        ASSERT_TRUE(envelope(send("POST", "v5/healths/club_join_exit_save.json",
                                  {{"user_id", ownerId}, {"club_id", "9001"}, {"request_flag", "1"}, {"role_type", "0"}}))
                        .isSuccess());
        topic = data(send("POST", "v5/healths/topic_save.json", topicFields())).value(QStringLiteral("topic_id")).toString();
        ASSERT_FALSE(topic.isEmpty());
        circle = data(send("POST", "v5/healths/user_club_create.json",
                           {{"user_id", ownerId}, {"club_name", "夜跑小分队"}, {"description", "晚上一起跑"},
                            {"club_purview", "1"}, {"back_images", ""}}))
                     .value(QStringLiteral("club_id"))
                     .toString();
        ASSERT_FALSE(circle.isEmpty());
    }

    ApiReply send(const QByteArray& verb, const char* path, Fields fields, const QString& key = QString())
    {
        fields.append({"terminal_user_session_key", key.isNull() ? owner.key : key});
        return server->answer(verb, QByteArray("/api/") + path, "application/x-www-form-urlencoded", form(fields));
    }

    static Fields foodFields(const QString& day)
    {
        return {{"food_sport_record_id", day}, {"code", "dinner"}, {"name", "饭"}, {"calorie", "350"},
                {"food_id", "17"}, {"intake_value", "150"}, {"demo", ""}};
    }
    static Fields sportFields(const QString& day)
    {
        return {{"food_sport_record_id", day}, {"code", "aerobic"}, {"name", "跑步"}, {"calorie", "200"},
                {"sport_id", "3"}, {"duration_value", "30"}};
    }
    static Fields circleEdit(KeptFieldFormsTest& t)
    {
        return {{"user_id", t.ownerId}, {"club_id", t.circle}, {"club_name", "晨跑小分队"}, {"description", "早上跑"},
                {"club_purview", "2"}, {"back_images", ""}};
    }
    static Fields scale(KeptFieldFormsTest&)
    {
        return {{"mac", "C8:FD:19:0A:00:01"}, {"scale_type", "4"}, {"demo", ""}};
    }
    static Fields foodSubmission(KeptFieldFormsTest& t)
    {
        return {{"food_history_id", t.manualRecord}, {"name", "自制沙拉"}, {"food_category_id", "2"},
                {"per_calorie", "120"}, {"description", "生菜和番茄"}, {"food_practice", "拌匀"}};
    }
    Fields topicFields() const
    {
        return {{"user_id", ownerId}, {"account_name", "小明"}, {"club_id", "9001"}, {"content", "一起晨跑吧"}};
    }

    QString ownerId;
    QString friendId;
    QString dietDay;
    QString foodEntry;
    QString sportEntry;
    QString manualRecord;
    QString topic;
    QString circle;
};

// A field of a route, a request the route accepts, and the values to put in the field.
struct KeptField
{
    const char* route;
    QByteArray verb;
    const char* path;
    QString field;
    std::function<Fields(KeptFieldFormsTest&)> accepted;
    QStringList fitting;
    QStringList misfits;
};

Fields placed(Fields fields, const QString& field, const QString& value)
{
    for (auto& pair : fields) {
        if (pair.first == field) {
            pair.second = value;
            return fields;
        }
    }
    fields.append({field, value});
    return fields;
}

const KeptField kKeptFields[] = {
    {"SaveDevice", "POST", "v5/commons/save_device.json", "demo",
     &KeptFieldFormsTest::scale,
     kLineFits + QStringList{""}, kLineMisfits},
    {"SaveDevice", "POST", "v5/commons/save_device.json", "mac",
     &KeptFieldFormsTest::scale,
     {"C8:FD:19:0A:00:02"}, kLineMisfits},
    {"SaveDevice", "POST", "v5/commons/save_device.json", "scale_type",
     &KeptFieldFormsTest::scale,
     // "-2" is the type of a scale the server has no model for.
     {"0", "4", "-2"}, {"abc", "1e3", "4.5", "1000000", "-1000000"}},
    {"SignUp", "POST", "v5/users/sign_up.json", "login",
     [](KeptFieldFormsTest&) { return Fields{{"login", "13900000001"}, {"password", "secret1"}}; },
     {"13900000002", "someone@example.com"}, kLineMisfits},
    {"EditCircle", "POST", "v5/healths/user_club_edit.json", "club_name", &KeptFieldFormsTest::circleEdit,
     {"晨跑小分队", "十个字的圈子名字正好"}, {"十一个字的圈子名字多一个", "晨\x01跑", "晨\n跑"}},
    {"EditCircle", "POST", "v5/healths/user_club_edit.json", "description", &KeptFieldFormsTest::circleEdit,
     {"第一行\n第二行", QString(140, QLatin1Char('n'))}, {QString(141, QLatin1Char('n')), "早上\x01跑"}},
    {"Remark", "POST", "v5/healths/update_remark.json", "remark",
     [](KeptFieldFormsTest& t) { return Fields{{"follow_user_id", t.friendId}, {"remark", "老王"}}; },
     kLineFits + QStringList{""}, kLineMisfits},
    // Feedback is a text of several lines bounded by its page's 500.
    {"Feedback", "POST", "v5/feedbacks", "content", [](KeptFieldFormsTest&) { return Fields{{"content", "很好用"}}; },
     {kTextFits.front(), QString(500, QLatin1Char('n'))}, {QString(501, QLatin1Char('n')), kMegabyte, "文\x01字", "文\x1b[31m字"}},
    {"Post", "POST", "v5/healths/topic_save.json", "content", [](KeptFieldFormsTest& t) { return t.topicFields(); },
     kTextFits, kTextMisfits},
    {"Comment", "POST", "v5/healths/re_topic_save.json", "content",
     [](KeptFieldFormsTest& t) { return Fields{{"user_id", t.ownerId}, {"topic_id", t.topic}, {"content", "加油"}}; },
     kTextFits, kTextMisfits},
    {"MemberGroup", "POST", "v5/healths/member_group_create.json", "groip_name",
     [](KeptFieldFormsTest& t) { return Fields{{"user_id", t.ownerId}, {"groip_name", "快走组"}}; }, kLineFits,
     kLineMisfits},
    {"QQHealth", "POST", "v5/measurements/synchronize_qq.json", "openid",
     [](KeptFieldFormsTest&) {
         return Fields{{"access_token", "T0KEN"}, {"openid", "0PENID"}, {"oauth_consumer_key", "100000"}};
     },
     kLineFits, kLineMisfits},
    {"AddFood", "PUT", "v5/foods_and_sports/add_food.json", "name",
     [](KeptFieldFormsTest& t) { return KeptFieldFormsTest::foodFields(t.dietDay); }, kLineFits, kLineMisfits},
    {"AddFood", "PUT", "v5/foods_and_sports/add_food.json", "intake_value",
     [](KeptFieldFormsTest& t) { return KeptFieldFormsTest::foodFields(t.dietDay); }, kAmountFits, kAmountMisfits},
    {"AddFood", "PUT", "v5/foods_and_sports/add_food.json", "demo",
     [](KeptFieldFormsTest& t) { return KeptFieldFormsTest::foodFields(t.dietDay); }, {"2碗", ""}, kLineMisfits},
    {"UpdateFood", "PUT", "v5/foods_and_sports/update_food.json", "name",
     [](KeptFieldFormsTest& t) { return Fields{{"data_id", t.foodEntry}, {"name", "米饭"}, {"calorie", "300"}}; },
     kLineFits, kLineMisfits},
    {"UpdateFood", "PUT", "v5/foods_and_sports/update_food.json", "intake_value",
     [](KeptFieldFormsTest& t) {
         return Fields{{"data_id", t.foodEntry}, {"calorie", "300"}, {"intake_value", "200"}, {"demo", ""}};
     },
     kAmountFits, kAmountMisfits},
    {"AddSport", "PUT", "v5/foods_and_sports/add_sport.json", "duration_value",
     [](KeptFieldFormsTest& t) { return KeptFieldFormsTest::sportFields(t.dietDay); }, kAmountFits, kAmountMisfits},
    {"AddSport", "PUT", "v5/foods_and_sports/add_sport.json", "name",
     [](KeptFieldFormsTest& t) { return KeptFieldFormsTest::sportFields(t.dietDay); }, kLineFits, kLineMisfits},
    {"UpdateSport", "PUT", "v5/foods_and_sports/update_sport.json", "duration_value",
     [](KeptFieldFormsTest& t) { return Fields{{"data_id", t.sportEntry}, {"calorie", "250"}, {"duration_value", "40"}}; },
     kAmountFits, kAmountMisfits},
    {"AddFoods", "PUT", "v5/foods_and_sports/add_multiple_food.json", "food_params[][name]",
     [](KeptFieldFormsTest& t) {
         return Fields{{"food_sport_record_id", t.dietDay},
                       {"food_params[][name]", "苹果"},
                       {"food_params[][calorie]", "50"},
                       {"food_params[][code]", "lunch"}};
     },
     kLineFits, kLineMisfits},
    {"AddSports", "PUT", "v5/foods_and_sports/add_multiple_sport.json", "sport_params[][name]",
     [](KeptFieldFormsTest& t) {
         return Fields{{"food_sport_record_id", t.dietDay},
                       {"sport_params[][name]", "跳绳"},
                       {"sport_params[][calorie]", "80"},
                       {"sport_params[][code]", "aerobic"}};
     },
     kLineFits, kLineMisfits},
    {"ManualFood", "PUT", "v5/foods_and_sports/add_food_history.json", "food_history_params[][name]",
     [](KeptFieldFormsTest&) {
         return Fields{{"food_history_params[][name]", "凉面"}, {"food_history_params[][calorie]", "300"}};
     },
     kLineFits, kLineMisfits},
    {"ManualSport", "PUT", "v5/foods_and_sports/add_sport_history.json", "sport_history_params[][name]",
     [](KeptFieldFormsTest&) {
         return Fields{{"sport_history_params[][name]", "爬山"}, {"sport_history_params[][calorie]", "300"}};
     },
     kLineFits, kLineMisfits},
    {"SubmitFood", "PUT", "v5/foods_and_sports/upload_food.json", "name",
     &KeptFieldFormsTest::foodSubmission,
     kLineFits, kLineMisfits},
    {"SubmitFood", "PUT", "v5/foods_and_sports/upload_food.json", "description",
     &KeptFieldFormsTest::foodSubmission,
     kTextFits, kTextMisfits},
    {"SubmitFood", "PUT", "v5/foods_and_sports/upload_food.json", "food_practice",
     &KeptFieldFormsTest::foodSubmission,
     kTextFits, kTextMisfits},
    {"SubmitSport", "PUT", "v5/foods_and_sports/upload_sport.json", "description",
     [](KeptFieldFormsTest& t) {
         return Fields{{"sport_history_id", t.manualRecord}, {"name", "爬山"}, {"exercise_category_id", "41"},
                       {"per_calorie", "300"}, {"description", "一小时"}};
     },
     kTextFits, kTextMisfits},
};

} // namespace

TEST_F(KeptFieldFormsTest, EveryTextAndAmountARouteKeepsTakesOnlyTheFormsTheAppSends)
{
    for (const KeptField& kept : kKeptFields) {
        for (const QString& value : kept.misfits) {
            SCOPED_TRACE(QStringLiteral("%1 %2=%3").arg(QLatin1String(kept.route), kept.field, value.left(30)).toStdString());
            const Fields fields = placed(kept.accepted(*this), kept.field, value);
            const QString before = storedData();
            const ApiReply reply = send(kept.verb, kept.path, fields);
            EXPECT_EQ(reply.code(), ApiReply::MalformedRequest) << reply.body().left(200).toStdString();
            EXPECT_TRUE(before == storedData()) << "nothing is stored";
        }
        for (const QString& value : kept.fitting) {
            SCOPED_TRACE(QStringLiteral("%1 %2=%3 fits").arg(QLatin1String(kept.route), kept.field, value.left(30)).toStdString());
            const ApiReply reply = send(kept.verb, kept.path, placed(kept.accepted(*this), kept.field, value));
            EXPECT_EQ(reply.code(), ApiReply::Success) << reply.body().left(300).toStdString();
            // A record under review is not sent again: the reviewer refuses it before the next value.
            if (QString::fromLatin1(kept.route).startsWith(QLatin1String("Submit")) && reply.code() == ApiReply::Success)
                ASSERT_TRUE(DevServerAdmin(server->context())
                                .reviewSubmission(data(reply).value(QStringLiteral("id")).toLongLong(), false, QStringLiteral("重复"))
                                .done);
        }
    }
}

TEST_F(KeptFieldFormsTest, AnApplicationKeepsItsTextsOnlyInTheFormsTheAppSends)
{
    // One application waits for review at a time: each request comes from an account of its own.
    int serial = 0;
    const auto apply = [&](const QString& field, const QString& value, const char* type) {
        const DevServerMember applicant = member(QStringLiteral("1370000%1").arg(++serial, 4, 10, QLatin1Char('0')));
        const Fields fields{{"user_id", QString::number(applicant.id)}, {"request_type", type}, {"content", "我是营养师"},
                            {"name", "王芳"}, {"tel", "13700000000"}, {"club_name", "营养圈"}};
        const QString before = storedData();
        const ApiReply reply = send("POST", "v5/healths/affiliate_save.json", placed(fields, field, value), applicant.key);
        return std::make_pair(reply, before != storedData());
    };
    const struct
    {
        const char* field;
        const char* type;
        QStringList fitting;
        QStringList misfits;
    } fields[] = {
        {"content", "0", kTextFits, kTextMisfits},
        {"name", "0", kLineFits, kLineMisfits},
        {"club_name", "1", kLineFits, kLineMisfits},
    };
    for (const auto& f : fields) {
        for (const QString& value : f.misfits) {
            SCOPED_TRACE(QStringLiteral("%1=%2").arg(QLatin1String(f.field), value.left(30)).toStdString());
            const auto [reply, stored] = apply(QLatin1String(f.field), value, f.type);
            EXPECT_EQ(reply.code(), ApiReply::MalformedRequest) << reply.body().left(200).toStdString();
            EXPECT_FALSE(stored);
        }
        for (const QString& value : f.fitting) {
            SCOPED_TRACE(QStringLiteral("%1=%2 fits").arg(QLatin1String(f.field), value.left(30)).toStdString());
            const auto [reply, stored] = apply(QLatin1String(f.field), value, f.type);
            EXPECT_EQ(reply.code(), ApiReply::Success) << reply.body().left(200).toStdString();
            EXPECT_TRUE(stored);
        }
    }
}

TEST_F(KeptFieldFormsTest, ADiaryEntryKeepsItsTextOnlyInTheFormTheWriteScreenGives)
{
    const auto upload = [&](const QJsonValue& content) {
        const QJsonObject entry{{"user_id", ownerId}, {"measurement_id", "0"}, {"mood_type", "1"}, {"weather_type", "1"},
                                {"content", content}, {"local_created_at", "2024-03-01 08:00:00"}};
        return send("POST", "v5/diaries.json",
                    {{"json", QString::fromUtf8(QJsonDocument(QJsonObject{{"diaries", QJsonArray{entry}}}).toJson())}});
    };
    // The form body holds no NUL, but the JSON inside it may spell one out.
    for (const QString& misfit : {withNul("今天"), QStringLiteral("今\x01天"), QString(501, QLatin1Char('n')), QString()}) {
        SCOPED_TRACE(misfit.left(30).toStdString());
        const QString before = storedData();
        EXPECT_EQ(upload(misfit).code(), ApiReply::MalformedRequest);
        EXPECT_TRUE(before == storedData());
    }
    EXPECT_EQ(upload(QStringLiteral("第一行\n第二行")).code(), ApiReply::Success);
    EXPECT_EQ(upload(QString(500, QLatin1Char('n'))).code(), ApiReply::Success);
}
