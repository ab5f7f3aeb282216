// Every value a route stores is taken only in the form and range the app gives it: anything else
// is answered 40002 and leaves the database as it was, on every route that stores it.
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
        if (route.path.contains(QLatin1String("qq")))
            fields.append({"qq_openid", QStringLiteral("QQ-") + fresh});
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
        {"muscle", withNul("40.1"), ApiReply::MalformedRequest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.value.toVariant().toString().left(30).toStdString());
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
