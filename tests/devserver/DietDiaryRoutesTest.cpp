#include "DevServerFixture.h"

namespace {

using DiaryFields = QList<QPair<QString, QString>>;

class DietDiaryRoutesTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        key = signUp(QStringLiteral("13800000001"));
    }

    ApiReply diary(const char* endpoint, DiaryFields fields, const QString& asKey = QString())
    {
        fields.append({"terminal_user_session_key", asKey.isNull() ? key : asKey});
        return put(QStringLiteral("v5/foods_and_sports/") + QLatin1String(endpoint), fields);
    }

    QString dayRecordId(const char* date)
    {
        return data(diary("day_start.json", {{"current_date", date}})).value("food_sport_record_id").toString();
    }

    QString key;
};

} // namespace

TEST_F(DietDiaryRoutesTest, EntriesMakeTheDayTheMonthAndTheFirstDiaryDate)
{
    const QString record = dayRecordId("2015-06-09");
    ASSERT_FALSE(record.isEmpty());
    const ApiReply added = diary("add_food.json", {{"food_sport_record_id", record}, {"code", "dinner"}, {"name", "饭"},
                                                   {"calorie", "350"}, {"food_id", "17"}, {"intake_value", "150"}});
    ASSERT_EQ(added.code(), ApiReply::Success) << added.body().toStdString();
    const QString dataId = data(added).value("data_id").toString();
    ASSERT_EQ(diary("add_sport.json", {{"food_sport_record_id", record}, {"code", "aerobic"}, {"name", "跑步"},
                                       {"calorie", "200"}, {"sport_id", "3"}}).code(),
              ApiReply::Success);

    // The day after the 9th, asked from the 9th; its first diary date is the 9th.
    const QVariantMap next = data(diary("day_start.json", {{"current_date", "2015-06-09"}, {"direction", "1"}}));
    EXPECT_EQ(next.value("current_date"), "2015-06-10");
    EXPECT_EQ(next.value("first_current_date"), "2015-06-09");
    const QVariantMap day = data(diary("day_start.json", {{"current_date", "2015-06-10"}, {"direction", "0"}}));
    EXPECT_EQ(day.value("total_intake_calorie").toInt(), 350);
    EXPECT_EQ(day.value("total_consume_calorie").toInt(), 200);
    const QVariantList foods = day.value("foods").toList();
    ASSERT_EQ(foods.size(), 8);
    EXPECT_EQ(foods.at(4).toList().first().toMap().value("food_id"), "17");
    EXPECT_EQ(foods.at(6).toList().first().toMap().value("name"), "跑步");

    ASSERT_EQ(diary("update_food.json", {{"data_id", dataId}, {"name", "米饭"}, {"calorie", "300"}}).code(), ApiReply::Success);
    const QVariantList month = data(diary("calendar.json", {{"current_month", "2015-06"}})).value("month_datas").toList();
    ASSERT_EQ(month.size(), 1);
    EXPECT_EQ(month.first().toMap().value("current_date"), "2015-06-09");
    EXPECT_EQ(month.first().toMap().value("total_intake_calorie").toInt(), 300);
    ASSERT_EQ(diary("delete_food.json", {{"data_id", dataId}}).code(), ApiReply::Success);
    EXPECT_EQ(data(diary("day_start.json", {{"current_date", "2015-06-09"}})).value("total_intake_calorie").toInt(), 0);
}

TEST_F(DietDiaryRoutesTest, ManualRecordsAddToTheDayInOrderAndDeleteByName)
{
    const QString record = dayRecordId("2015-06-10");
    const ApiReply many = diary("add_multiple_food.json",
                                {{"food_sport_record_id", record},
                                 {"food_params[][calorie]", "100"}, {"food_params[][code]", "lunch"},
                                 {"food_params[][food_id]", "0"}, {"food_params[][name]", "a"},
                                 {"food_params[][calorie]", "150"}, {"food_params[][code]", "lunch"},
                                 {"food_params[][food_id]", "0"}, {"food_params[][name]", "b"}});
    ASSERT_EQ(many.code(), ApiReply::Success) << many.body().toStdString();
    const QVariantList ids = data(many).value("data_id_ary").toList();
    ASSERT_EQ(ids.size(), 2);
    const QVariantList lunch =
        data(diary("day_start.json", {{"current_date", "2015-06-10"}})).value("foods").toList().at(2).toList();
    ASSERT_EQ(lunch.size(), 2);
    EXPECT_EQ(lunch.at(0).toMap().value("data_id"), ids.at(0).toString());
    EXPECT_EQ(lunch.at(1).toMap().value("name"), "b");

    for (const char* name : {"a", "b", "c", "a"})
        ASSERT_EQ(diary("add_food_history.json", {{"food_history_params[][calorie]", "10"},
                                                  {"food_history_params[][code]", "lunch"},
                                                  {"food_history_params[][name]", name}}).code(),
                  ApiReply::Success);
    auto historyNames = [this] {
        QStringList names;
        for (const QVariant& r : data(diary("get_history_for_food.json", {})).value("history_ary").toList())
            names << r.toMap().value("name").toString();
        return names;
    };
    EXPECT_EQ(historyNames(), (QStringList{"a", "c", "b"}));  // the same name replaced, newest first
    ASSERT_EQ(diary("delete_food_history.json", {{"names", "a,c"}}).code(), ApiReply::Success);
    EXPECT_EQ(historyNames(), QStringList{"b"});
    EXPECT_TRUE(data(diary("get_history_for_sport.json", {})).value("history_ary").toList().isEmpty());
}

TEST_F(DietDiaryRoutesTest, RefusesOtherAccountsAndBrokenInput)
{
    const QString record = dayRecordId("2015-06-10");
    const QString dataId = data(diary("add_food.json", {{"food_sport_record_id", record}, {"code", "lunch"},
                                                        {"name", "饭"}, {"calorie", "100"}}))
                               .value("data_id")
                               .toString();
    const QString other = signUp(QStringLiteral("13800000002"));
    struct Case
    {
        const char* endpoint;
        DiaryFields fields;
        bool asOther;
        int code;
    };
    const Case cases[] = {
        {"add_food.json", {{"food_sport_record_id", record}, {"code", "lunch"}, {"name", "x"}, {"calorie", "1"}}, true, ApiReply::Forbidden},
        {"update_food.json", {{"data_id", dataId}, {"calorie", "1"}}, true, ApiReply::Forbidden},
        {"delete_food.json", {{"data_id", dataId}}, true, ApiReply::Forbidden},
        {"delete_sport.json", {{"data_id", dataId}}, false, ApiReply::Forbidden},  // a food is no sport
        {"add_food.json", {{"food_sport_record_id", record}, {"code", "aerobic"}, {"name", "x"}, {"calorie", "1"}}, false, ApiReply::MalformedRequest},
        {"add_food.json", {{"food_sport_record_id", record}, {"code", "lunch"}, {"name", "x"}}, false, ApiReply::MissingField},
        // Without a name only a library item's id names the entry.
        {"add_food.json", {{"food_sport_record_id", record}, {"code", "lunch"}, {"calorie", "1"}}, false, ApiReply::MalformedRequest},
        {"add_food.json", {{"food_sport_record_id", record}, {"code", "lunch"}, {"name", "x"}, {"calorie", "inf"}}, false, ApiReply::MalformedRequest},
        {"day_start.json", {{"current_date", "2015-06-10"}, {"direction", "2"}}, false, ApiReply::MalformedRequest},
        {"calendar.json", {{"current_month", "2015-13"}}, false, ApiReply::MalformedRequest},
        {"add_food_history.json", {{"food_history_params[][calorie]", "10"}, {"food_history_params[][code]", "lunch"},
                                   {"food_history_params[][name]", "饭,菜"}}, false, ApiReply::MalformedRequest},
        {"add_multiple_food.json", {{"food_sport_record_id", record}, {"food_params[][name]", "a"}}, false, ApiReply::MalformedRequest},
    };
    for (const Case& c : cases)
        EXPECT_EQ(diary(c.endpoint, c.fields, c.asOther ? other : key).code(), c.code) << c.endpoint;
    EXPECT_EQ(put(QStringLiteral("v5/foods_and_sports/calendar.json"), {{"current_month", "2015-06"}}).code(),
              ApiReply::NotSignedIn);
    // The other account's diary is its own and empty.
    EXPECT_TRUE(data(diary("calendar.json", {{"current_month", "2015-06"}}, other)).value("month_datas").toList().isEmpty());
}

TEST_F(DietDiaryRoutesTest, TheBasicBurnIsTheNewestMeasurementsRateInTensOfKcal)
{
    const qint64 userId = userIdOf(post(QStringLiteral("v5/users/session_sign_in.json"), {{"terminal_user_session_key", key}}));
    ASSERT_GT(userId, 0);
    EXPECT_EQ(data(diary("day_start.json", {{"current_date", "2015-06-09"}})).value("basic_calorie").toInt(), 1500)
        << "no measurement yet";
    struct Case { const char* bmr; int basic; };
    const Case cases[] = {{"145.3", 1453}, {"153.0", 1530}, {"98.76", 988}, {"0", 1500}, {"", 1500}, {"abc", 1500}, {"-12", 1500}};
    int serial = 0;
    for (const Case& c : cases) {
        ++serial;
        const QJsonObject entry{{"id", QString::number(serial)}, {"user_id", QString::number(userId)}, {"weight", "60.0"}, {"bodyfat", "22.0"},
                                {"bmr", QString::fromLatin1(c.bmr)},
                                {"local_updated_at", QStringLiteral("2015-06-01 08:00:%1").arg(serial, 2, 10, QLatin1Char('0'))},
                                {"uuid", QStringLiteral("bmr-%1").arg(serial)}};
        ASSERT_EQ(post(QStringLiteral("v5/measurements/synchronize.json"),
                       {{"terminal_user_session_key", key},
                        {"json", QString::fromUtf8(QJsonDocument(QJsonObject{{"measurements", QJsonArray{entry}}}).toJson())}})
                      .code(),
                  ApiReply::Success);
        EXPECT_EQ(data(diary("day_start.json", {{"current_date", "2015-06-09"}})).value("basic_calorie").toInt(), c.basic) << c.bmr;
    }
}
