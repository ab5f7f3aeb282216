// The food and sport library paths: categories with the collection, pages, search, the
// collection toggle, and the day entries its record page makes, each account seeing and changing
// only its own; every seeded item's own picture, and the submissions the keeper accepted as
// items of the library.
#include "DevServerFixture.h"

#include "DevServerAdmin.h"

#include <QImage>
#include <QJsonDocument>
#include <QSet>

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

    // Every item a category page lists, of the three libraries.
    QVariantList everyListedItem()
    {
        QVariantList items;
        const QVariantMap foods = data(call("select_food_categories.json", {}));
        const auto pages = [&](const char* path, const QVariantList& categories, const char* key) {
            for (const QVariant& category : categories) {
                for (int page = 1;; ++page) {
                    const QVariantList listed = data(call(path, {{"category_id", category.toMap().value("category_id").toString()},
                                                                 {"page", QString::number(page)}}))
                                                    .value(key)
                                                    .toList();
                    if (listed.isEmpty())
                        break;
                    items += listed;
                }
            }
        };
        pages("select_page_single_foods.json", foods.value("single_food").toList(), "foods");
        pages("select_page_cooked_foods.json", foods.value("cooked_food").toList(), "foods");
        pages("select_page_sports.json", data(call("select_sport_categories.json", {})).value("sport").toList(), "sports");
        return items;
    }
    // What a path of the server's own answers (the seeded pictures, the stored files).
    ApiReply fetch(const QString& address)
    {
        const QString base = QStringLiteral("http://127.0.0.1:9");
        EXPECT_TRUE(address.startsWith(base + "/")) << address.toStdString();
        return server->answer("GET", address.mid(base.size()).toUtf8(), QByteArray(), QByteArray());
    }

    QString key;
    QString otherKey;
};

TEST_F(FoodLibraryRoutesTest, EverySeededItemHasAPictureOfItsOwnThatTheServerServes)
{
    const QVariantList items = everyListedItem();
    ASSERT_EQ(items.size(), 36);
    QSet<QByteArray> pictures;
    for (const QVariant& item : items) {
        const QVariantMap record = item.toMap();
        SCOPED_TRACE(record.value("name").toString().toStdString());
        const QString address = record.value("local_image").toString();
        ASSERT_TRUE(address.startsWith("http://127.0.0.1:9/content/library-")) << address.toStdString();
        const ApiReply picture = fetch(address);
        ASSERT_EQ(picture.httpStatus(), 200);
        const QImage image = QImage::fromData(picture.body(), "PNG");
        EXPECT_EQ(image.size(), QSize(120, 120));
        pictures.insert(picture.body());
    }
    EXPECT_EQ(pictures.size(), items.size()) << "no two items share a picture";
    // The search and the collection send the same record.
    call("collect_food.json", {{"food_id", "302"}, {"food_type", "1"}});
    const QVariantMap found = data(call("select_foods.json", {{"content", "宫保"}, {"page", "1"}})).value("foods").toList().value(0).toMap();
    const QVariantMap collected = data(call("select_food_collects.json", {{"page", "1"}})).value("collects").toList().value(0).toMap();
    EXPECT_EQ(found.value("local_image"), "http://127.0.0.1:9/content/library-food-302.png");
    EXPECT_EQ(collected.value("local_image"), found.value("local_image"));
}

// A food, a dish and a sport each sent for review in a category the seeded library has or
// lacks. Under review nothing shows; accepted, each is an item of the library the category
// pages, the search, the collection and the day's entries know, with what it was sent with;
// refused again, it is gone.
TEST_F(FoodLibraryRoutesTest, AnAcceptedSubmissionIsAnItemOfTheLibraryWhileItStandsAccepted)
{
    const QString picture = server->context().files.store(QByteArray("\xff\xd8 a photo"), "image/jpeg", "food");
    ASSERT_FALSE(picture.isEmpty());
    const Fields nutrients{{"nutrition[][name]", "蛋白质"}, {"nutrition[][value]", "6.5"}, {"nutrition[][unit]", "克"},
                           {"nutrition[][name]", "钙"},     {"nutrition[][value]", ""},    {"nutrition[][unit]", "毫克"}};
    struct Case {
        const char* path;
        Fields fields;
        const char* searchPath;
        const char* listKey;
        const char* idKey;
        const char* categoriesPath;
        const char* categoriesKey;
        const char* pagePath;
        QStringList categories;  // the library's, once accepted
        int itemCategory;        // the item's among them
        QVariantMap expected;    // keys of the item's record
    };
    const QList<Case> cases{
        {"upload_food.json",
         Fields{{"food_history_id", "61"}, {"name", QStringLiteral("紫薯饼")}, {"food_category_id", "3"},
                {"per_calorie", "180"}, {"description", QStringLiteral("蒸熟压成饼")}, {"user_show_flag", "1"},
                {"health_type", "1"}, {"local_image", picture}} + nutrients,
         "select_foods.json", "foods", "food_id", "select_food_categories.json", "single_food",
         "select_page_single_foods.json", {"水果", "主食"}, 0,
         {{"food_type", "0"}, {"per_calorie", "180"}, {"per_intake", "100"}, {"health_type", "1"},
          {"description", QStringLiteral("蒸熟压成饼")}, {"user_show_flag", "1"}, {"user_account_name", QStringLiteral("小明")},
          {"local_image", "http://127.0.0.1:9/files/" + picture},
          {"nutritions", QVariantList{QVariantMap{{"name", "热量"}, {"value", "180大卡"}},
                                      QVariantMap{{"name", "蛋白质"}, {"value", "6.5克"}}}}}},
        {"upload_menu.json",
         Fields{{"food_history_id", "62"}, {"name", QStringLiteral("冬瓜排骨汤")}, {"menu_category_id", "22"},
                {"per_calorie", "90"}, {"description", QStringLiteral("清淡")}, {"user_show_flag", "0"},
                {"food_practice", QStringLiteral("排骨焯水后与冬瓜同炖")}, {"menu_materials[][name]", "冬瓜"},
                {"menu_materials[][value]", "300"}, {"menu_materials[][unit]", "g"}},
         "select_foods.json", "foods", "food_id", "select_food_categories.json", "cooked_food",
         "select_page_cooked_foods.json", {"家常菜", "汤羹"}, 1,
         {{"food_type", "1"}, {"user_show_flag", "0"}, {"local_image", ""}, {"health_type", "-1"},
          {"food_materials", QVariantList{QVariantMap{{"name", "冬瓜"}, {"value", "300克"}}}},
          {"food_practice", QStringLiteral("排骨焯水后与冬瓜同炖")}}},
        {"upload_sport.json",
         Fields{{"sport_history_id", "63"}, {"name", QStringLiteral("羽毛球")}, {"exercise_category_id", "43"},
                {"per_calorie", "350"}, {"description", QStringLiteral("双打")}, {"user_show_flag", "0"}},
         "select_sports.json", "sports", "sport_id", "select_sport_categories.json", "sport", "select_page_sports.json",
         {"有氧运动", "力量训练", "球类运动"}, 2,
         {{"per_calorie", "350"}, {"per_duration", "60"}, {"local_image", ""}}},
    };
    DevServerAdmin admin(server->context());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const ApiReply sent = call(c.path, c.fields);
        ASSERT_EQ(codeOf(sent), 20000) << sent.body().toStdString();
        const qint64 submission = data(sent).value("id").toLongLong();
        const QString name = c.fields.at(1).second;
        const auto found = [&] { return data(call(c.searchPath, {{"content", name}, {"page", "1"}})).value(c.listKey).toList(); };
        EXPECT_TRUE(found().isEmpty()) << "under review";

        ASSERT_TRUE(admin.reviewSubmission(submission, true, QString()).done);
        const QVariantList results = found();
        ASSERT_EQ(results.size(), 1);
        const QVariantMap item = results.first().toMap();
        EXPECT_EQ(item.value("name").toString(), name);
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it)
            EXPECT_EQ(item.value(it.key()), it.value()) << it.key().toStdString();
        const QString id = item.value(c.idKey).toString();
        EXPECT_GT(id.toInt(), 404) << "no seeded item's id";

        // Its category lists it, for another account too.
        const QVariantList categories = data(call(c.categoriesPath, {}, otherKey)).value(c.categoriesKey).toList();
        EXPECT_EQ(names(categories), c.categories);
        const QString category = categories.value(c.itemCategory).toMap().value("category_id").toString();
        const QVariantList page = data(call(c.pagePath, {{"category_id", category}, {"page", "1"}}, otherKey)).value(c.listKey).toList();
        EXPECT_TRUE(names(page).contains(name)) << names(page).join(",").toStdString();

        // Collected, and recorded on a day.
        const bool sport = QByteArray(c.idKey) == "sport_id";
        EXPECT_EQ(codeOf(call(sport ? "collect_sport.json" : "collect_food.json", {{c.idKey, id}})), 20000);
        EXPECT_EQ(names(data(call(sport ? "select_sport_collects.json" : "select_food_collects.json", {{"page", "1"}}))
                            .value("collects")
                            .toList()),
                  QStringList{name});
        call(sport ? "collect_sport.json" : "collect_food.json", {{c.idKey, id}});
        const ApiReply recorded = call(sport ? "add_sport.json" : "add_food.json",
                                       {{c.idKey, id}, {"code", sport ? "aerobic" : "lunch"}, {"calorie", "90"},
                                        {sport ? "duration_value" : "intake_value", "50"}, {"food_sport_record_id", dayRecord()}});
        EXPECT_EQ(codeOf(recorded), 20000) << recorded.body().toStdString();

        ASSERT_TRUE(admin.reviewSubmission(submission, false, QStringLiteral("重复了")).done);
        EXPECT_TRUE(found().isEmpty()) << "refused again";
        EXPECT_EQ(codeOf(call(sport ? "collect_sport.json" : "collect_food.json", {{c.idKey, id}})), 40002);
    }
    // A picture the store keeps is served where the item says.
    ASSERT_TRUE(admin.reviewSubmission(1, true, QString()).done);
    const QVariantMap food = data(call("select_foods.json", {{"content", "紫薯"}, {"page", "1"}})).value("foods").toList().value(0).toMap();
    EXPECT_EQ(fetch(food.value("local_image").toString()).body(), QByteArray("\xff\xd8 a photo"));
}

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
