// The food and sport library paths: categories with the collection, pages, search, the
// collection toggle, and the day entries its record page makes, each account seeing and changing
// only its own.
#include "DevServerFixture.h"

#include <QJsonDocument>

namespace {

using Fields = QList<QPair<QString, QString>>;

class FoodLibraryRoutesTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        key = signUp(QStringLiteral("13800000051"));
        otherKey = signUp(QStringLiteral("13800000052"));
    }

    ApiReply call(const char* name, Fields fields, const QString& session = QString())
    {
        fields.append({"terminal_user_session_key", session.isNull() ? key : session});
        return put(QStringLiteral("v5/foods_and_sports/") + QLatin1String(name), fields);
    }
    static int codeOf(const ApiReply& reply) { return reply.code(); }
    // The diary day the record page adds to.
    QString dayRecord(const QString& session = QString())
    {
        return data(call("day_start.json", {{"current_date", "2015-06-10"}}, session))
            .value("food_sport_record_id")
            .toString();
    }
    static QStringList names(const QVariantList& records)
    {
        QStringList list;
        for (const QVariant& record : records)
            list << record.toMap().value("name").toString();
        return list;
    }

    QString key;
    QString otherKey;
};

TEST_F(FoodLibraryRoutesTest, CategoriesComeWithTheUsersOwnCollection)
{
    EXPECT_EQ(codeOf(call("collect_food.json", {{"food_id", "301"}, {"food_type", "1"}})), 20000);
    const QVariantMap mine = data(call("select_food_categories.json", {}));
    EXPECT_EQ(names(mine.value("single_food").toList()), (QStringList{"水果", "主食"}));
    EXPECT_EQ(names(mine.value("cooked_food").toList()), QStringList{"家常菜"});
    EXPECT_EQ(names(mine.value("collects").toList()), QStringList{"番茄炒蛋"});
    EXPECT_EQ(mine.value("collects").toList().first().toMap().value("collect_flag"), "1");
    EXPECT_TRUE(data(call("select_food_categories.json", {}, otherKey)).value("collects").toList().isEmpty());
    EXPECT_EQ(names(data(call("select_sport_categories.json", {})).value("sport").toList()),
              (QStringList{"有氧运动", "力量训练"}));
    // The toggle takes it out again.
    call("collect_food.json", {{"food_id", "301"}, {"food_type", "1"}});
    EXPECT_TRUE(data(call("select_food_collects.json", {{"page", "1"}})).value("collects").toList().isEmpty());
}

TEST_F(FoodLibraryRoutesTest, PagesOfTwentyAndSearch)
{
    struct Case {
        const char* path;
        Fields fields;
        const char* key;
        int count;
    };
    const Case cases[] = {
        {"select_page_single_foods.json", {{"category_id", "2"}, {"page", "1"}}, "foods", 20},
        {"select_page_single_foods.json", {{"category_id", "2"}, {"page", "2"}}, "foods", 5},
        {"select_page_single_foods.json", {{"category_id", "2"}, {"page", "3"}}, "foods", 0},
        {"select_page_cooked_foods.json", {{"category_id", "11"}, {"page", "1"}}, "foods", 2},
        {"select_page_sports.json", {{"category_id", "21"}, {"page", "1"}}, "sports", 2},
        {"select_foods.json", {{"content", "粥"}, {"page", "1"}}, "foods", 5},
        {"select_foods.json", {{"content", "番茄"}, {"page", "1"}}, "foods", 1},
        {"select_sports.json", {{"content", "跑"}, {"page", "1"}}, "sports", 1},
        {"select_sports.json", {{"content", "   "}, {"page", "1"}}, "sports", 0},
    };
    for (const Case& c : cases) {
        const ApiReply reply = call(c.path, c.fields);
        ASSERT_EQ(codeOf(reply), 20000) << c.path;
        EXPECT_EQ(data(reply).value(c.key).toList().size(), c.count) << c.path;
        EXPECT_EQ(data(reply).value("page"), c.fields.last().second) << c.path;
    }
}

TEST_F(FoodLibraryRoutesTest, BadInputIsRefused)
{
    struct Case {
        const char* path;
        Fields fields;
        int code;
    };
    const Case cases[] = {
        {"select_page_single_foods.json", {{"page", "1"}}, 40001},
        {"select_page_single_foods.json", {{"category_id", "2"}, {"page", "0"}}, 40002},
        {"select_page_single_foods.json", {{"category_id", "2; DROP"}, {"page", "1"}}, 40002},
        {"select_foods.json", {{"page", "1"}}, 40001},
        {"collect_sport.json", {{"sport_id", "999"}}, 40002},
        {"add_food.json", {{"food_id", "101"}, {"code", "brunch"}, {"calorie", "52"}, {"intake_value", "100"},
                           {"food_sport_record_id", "1"}}, 40002},
        {"add_food.json", {{"food_id", "101"}, {"code", "lunch"}, {"calorie", "inf"}, {"intake_value", "100"},
                           {"food_sport_record_id", "1"}}, 40002},
        {"add_food.json", {{"food_id", "999999"}, {"code", "lunch"}, {"calorie", "1"}, {"intake_value", "100"},
                           {"food_sport_record_id", "1"}}, 40002},
        {"add_sport.json", {{"sport_id", "401"}, {"code", "aerobic"}, {"food_sport_record_id", "1"}}, 40001},
        {"update_food.json", {{"data_id", "424242"}, {"calorie", "1"}, {"intake_value", "1"}}, 40300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codeOf(call(c.path, c.fields)), c.code) << c.path;
    EXPECT_EQ(codeOf(call("select_food_categories.json", {}, QStringLiteral("never-issued"))), 40100);
}

TEST_F(FoodLibraryRoutesTest, DayEntriesAreTheirAccountsAlone)
{
    const QString record = dayRecord();
    EXPECT_EQ(codeOf(call("add_food.json", {{"food_id", "101"}, {"code", "lunch"}, {"calorie", "208"},
                                            {"intake_value", "400"}, {"food_sport_record_id", record}},
                          otherKey)),
              40300)
        << "another account's day";
    const ApiReply added = call("add_food.json", {{"food_type", "0"}, {"food_id", "101"}, {"code", "lunch"},
                                                  {"calorie", "208"}, {"intake_value", "400"}, {"demo", "2个"},
                                                  {"food_sport_record_id", record}});
    ASSERT_EQ(codeOf(added), 20000);
    const QString dataId = data(added).value("data_id").toString();
    EXPECT_GT(dataId.toInt(), 0);
    const Fields change{{"data_id", dataId}, {"calorie", "104"}, {"intake_value", "200"}, {"demo", ""}};
    EXPECT_EQ(codeOf(call("update_food.json", change, otherKey)), 40300);
    EXPECT_EQ(codeOf(call("delete_food.json", {{"data_id", dataId}}, otherKey)), 40300);
    EXPECT_EQ(codeOf(call("update_sport.json", {{"data_id", dataId}, {"calorie", "1"}, {"duration_value", "1"}})),
              40300) << "a food entry is not a sport entry";
    EXPECT_EQ(codeOf(call("update_food.json", change)), 20000);
    const QVariantList lunch = data(call("day_start.json", {{"current_date", "2015-06-10"}})).value("foods").toList();
    EXPECT_TRUE(QJsonDocument::fromVariant(lunch).toJson().contains("104")) << "the diary's day shows the change";
    EXPECT_EQ(codeOf(call("delete_food.json", {{"data_id", dataId}})), 20000);
    EXPECT_EQ(codeOf(call("delete_food.json", {{"data_id", dataId}})), 40300);

    const ApiReply sport = call("add_sport.json", {{"sport_id", "401"}, {"code", "anaerobic"}, {"calorie", "0"},
                                                   {"duration_value", "0"}, {"food_sport_record_id", record}});
    EXPECT_EQ(codeOf(sport), 20000);
    restartServer();
    EXPECT_EQ(codeOf(call("delete_sport.json", {{"data_id", data(sport).value("data_id").toString()}})), 20000)
        << "kept across a restart";
}

} // namespace
