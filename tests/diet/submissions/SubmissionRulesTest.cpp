// The widget-free rules of the submission forms: list shapes and the section stack, the saved
// entries and parameters of both forms, their checks, the nutrient merge and input rule, the raw
// material check, the heat limit, the write-back into the manual-record files and the notes of
// submissions whose answer never reached them.
#include "diet/rules/FoodHeatInput.h"
#include "diet/rules/FoodSubmissionEntries.h"
#include "diet/rules/HeatGrades.h"
#include "diet/rules/ManualRecordWriteBack.h"
#include "diet/rules/NutrientComponents.h"
#include "diet/rules/RawMaterialEntry.h"
#include "diet/rules/SportSubmissionEntries.h"
#include "diet/rules/SubmissionListShape.h"
#include "diet/rules/SubmissionSectionStack.h"
#include "diet/rules/UnansweredSubmissions.h"
#include "store/QuenvarUserDefault.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

QVariantMap nutrient(int number, const QString& value)
{
    const QString id = QString::number(number);
    return {{"nutrition_id", id}, {"serial_number", id}, {"name", "n" + id}, {"value", value}, {"unit", "克"}};
}

QStringList numbersOf(const QVariantList& rows)
{
    QStringList numbers;
    for (const QVariant& row : rows)
        numbers.append(row.toMap().value("nutrition_id").toString());
    return numbers;
}

FoodFormEntries completeFood()
{
    FoodFormEntries food;
    food.name = QStringLiteral("红烧肉");
    food.categoryId = 7;
    food.categoryName = QStringLiteral("肉类");
    food.heat = QStringLiteral("480");
    food.description = QStringLiteral("肥而不腻");
    food.descriptionEdited = true;
    return food;
}

SportFormEntries completeSport()
{
    SportFormEntries sport;
    sport.name = QStringLiteral("跳绳");
    sport.categoryId = 3;
    sport.categoryName = QStringLiteral("有氧");
    sport.heat = QStringLiteral("0012");
    sport.description = QStringLiteral("每分钟一百二十下");
    sport.descriptionEdited = true;
    return sport;
}

} // namespace

TEST(SubmissionListShape, SectionHeightsFollowTheItemCountAndTheToggle)
{
    struct Case { int items; bool expanded; int section; int table; bool toggle; bool scrolls; };
    const Case cases[] = {
        {0, false, 35, 0, false, false},  {1, false, 70, 35, false, false}, {2, false, 105, 70, false, false},
        {2, true, 105, 70, false, false},  // two items cannot be expanded
        {3, false, 140, 70, true, false},  {3, true, 175, 105, true, false}, {6, true, 280, 210, true, false},
        {7, false, 140, 70, true, false},  {7, true, 280, 210, true, true},  {40, true, 280, 210, true, true},
    };
    for (const Case& c : cases) {
        const SubmissionListShape shape(c.items, c.expanded);
        SCOPED_TRACE(testing::Message() << c.items << " items, expanded " << c.expanded);
        EXPECT_EQ(shape.sectionHeight(), c.section);
        EXPECT_EQ(shape.tableHeight(), c.table);
        EXPECT_EQ(shape.hasToggle(), c.toggle);
        EXPECT_EQ(shape.tableScrolls(), c.scrolls);
    }
}

TEST(SubmissionSectionStack, GapsHiddenSectionsButtonsAndContent)
{
    using Section = SubmissionSectionStack::Section;
    // Name, type, category; 15 below heat grade and heat; 15 below nutrients (two items).
    const QList<Section> sections{{35, 0, true},  {35, 0, true}, {35, 0, true}, {35, 15, true},
                                  {35, 0, true},  {105, 15, true}, {35, 15, false}, {35, 15, true}};
    const SubmissionSectionStack::Placement placement = SubmissionSectionStack::place(230, sections);
    EXPECT_EQ(placement.tops, (QList<int>{230, 265, 300, 350, 385, 435, 555, 555}));
    // The hidden section leaves no room: the last one stands 15 below the list section.
    EXPECT_EQ(placement.buttonsTop, 555 + 35 + 50);
    EXPECT_EQ(placement.contentHeight, placement.buttonsTop + 40 + 100);
}

TEST(FoodSubmissionEntries, FreshRecordSavesNameTypeAndNoHint)
{
    const QVariantMap record{{"id", "31"}, {"name", "自制酸奶"}, {"calorie", "90"}};
    FoodFormEntries food = FoodSubmissionEntries::filled(record);
    EXPECT_EQ(food.name, "自制酸奶");
    EXPECT_EQ(food.foodType, "0");
    EXPECT_FALSE(food.descriptionEdited);
    // The description's hint is never kept as the user's text.
    EXPECT_EQ(FoodSubmissionEntries::saved(food), (QVariantMap{{"name", "自制酸奶"}, {"food_type", "0"}}));
}

TEST(FoodSubmissionEntries, SavedKeysEachUnderItsOwnTest)
{
    struct Case { const char* what; std::function<void(FoodFormEntries&)> change; QStringList present; QStringList absent; };
    const QList<Case> cases{
        {"single food", [](FoodFormEntries&) {},
         {"name", "food_type", "food_category_id", "category_name", "per_calorie", "description"},
         {"menu_category_id", "materials", "food_practice", "health_type", "details", "user_show_flag", "local_image"}},
        {"dish", [](FoodFormEntries& f) { f.foodType = "1"; f.rawMaterials = {QVariantMap{{"name", "肉"}}}; f.method = "炖"; f.methodEdited = true; },
         {"menu_category_id", "materials", "food_practice"}, {"food_category_id"}},
        {"dish keeps no hint as method", [](FoodFormEntries& f) { f.foodType = "1"; f.method = "展示做法"; f.methodEdited = false; },
         {"menu_category_id"}, {"food_practice", "materials"}},
        {"single food drops the hidden dish entries", [](FoodFormEntries& f) { f.rawMaterials = {QVariantMap{{"name", "肉"}}}; f.method = "炖"; f.methodEdited = true; },
         {}, {"materials", "food_practice"}},
        {"no category", [](FoodFormEntries& f) { f.categoryId = 0; }, {}, {"food_category_id", "category_name"}},
        {"heat 0", [](FoodFormEntries& f) { f.heat = "0"; }, {}, {"per_calorie"}},
        {"grade, nutrients, name shown, picture",
         [](FoodFormEntries& f) { f.heatGrade = "2"; f.nutrients = {nutrient(5, "3")}; f.showName = true; f.pictureUrl = "http://h/k"; },
         {"health_type", "details", "user_show_flag", "local_image"}, {}},
        {"description emptied", [](FoodFormEntries& f) { f.description.clear(); }, {}, {"description"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FoodFormEntries food = completeFood();
        c.change(food);
        const QVariantMap saved = FoodSubmissionEntries::saved(food);
        for (const QString& key : c.present)
            EXPECT_TRUE(saved.contains(key)) << key.toStdString();
        for (const QString& key : c.absent)
            EXPECT_FALSE(saved.contains(key)) << key.toStdString();
    }
    FoodFormEntries heat = completeFood();
    heat.heat = QStringLiteral("0480");
    EXPECT_EQ(FoodSubmissionEntries::saved(heat).value("per_calorie"), "480");
}

TEST(FoodSubmissionEntries, FillReadsTheSavedEntriesBack)
{
    const QVariantMap dish{{"id", "8"}, {"name", "diary name"},
                           {"food", QVariantMap{{"name", "saved name"}, {"food_type", 1}, {"menu_category_id", "12"},
                                                {"food_category_id", "99"}, {"category_name", "家常菜"},
                                                {"health_type", "1"}, {"per_calorie", "300"},
                                                {"materials", QVariantList{QVariantMap{{"name", "肉"}}}},
                                                {"food_practice", ""}, {"user_show_flag", "1"},
                                                {"local_image", "http://h/abc"}}}};
    const FoodFormEntries food = FoodSubmissionEntries::filled(dish);
    EXPECT_EQ(food.name, "saved name");
    EXPECT_EQ(food.foodType, "1");
    EXPECT_EQ(food.categoryId, 12);
    EXPECT_EQ(food.categoryName, "家常菜");
    EXPECT_EQ(food.heatGrade, "1");
    EXPECT_EQ(food.rawMaterials.size(), 1);
    EXPECT_FALSE(food.methodEdited);  // an empty saved method keeps the hint
    EXPECT_TRUE(food.showName);
    EXPECT_EQ(food.pictureUrl, "http://h/abc");

    // A grade outside 0-2 shows the hint; a dish without a saved method starts emptied.
    for (const QVariant& grade : {QVariant("3"), QVariant(-1), QVariant("x")}) {
        const QVariantMap record{{"name", "n"}, {"food", QVariantMap{{"health_type", grade}, {"food_type", "1"}}}};
        EXPECT_EQ(FoodSubmissionEntries::filled(record).heatGrade, "") << grade.toString().toStdString();
        EXPECT_TRUE(FoodSubmissionEntries::filled(record).methodEdited);
    }
}

TEST(FoodSubmissionEntries, UploadChecksInOrder)
{
    struct Case { const char* what; std::function<void(FoodFormEntries&)> change; QString alert; };
    const QList<Case> cases{
        {"no name", [](FoodFormEntries& f) { f.name.clear(); f.categoryId = 0; }, "请输入食物名称"},
        {"no category", [](FoodFormEntries& f) { f.categoryId = 0; f.heat.clear(); }, "请至少选择一种食物分类"},
        {"empty heat", [](FoodFormEntries& f) { f.heat.clear(); f.descriptionEdited = false; }, "请输入食物的热量"},
        {"heat 0", [](FoodFormEntries& f) { f.heat = "0"; }, "请输入食物的热量"},
        {"heat without digits", [](FoodFormEntries& f) { f.heat = "abc"; }, "请输入食物的热量"},
        {"heat over the limit", [](FoodFormEntries& f) { f.heat = "99999"; }, "输入热量不能超过10000"},
        {"description never edited", [](FoodFormEntries& f) { f.descriptionEdited = false; }, "请对您要上传的食物做一个简单的说明吧"},
        {"description emptied", [](FoodFormEntries& f) { f.description.clear(); }, "请对您要上传的食物做一个简单的说明吧"},
    };
    for (const Case& c : cases) {
        FoodFormEntries food = completeFood();
        c.change(food);
        EXPECT_EQ(FoodSubmissionEntries::uploadRefusal(food).value_or(QString()), c.alert) << c.what;
    }
    FoodFormEntries limit = completeFood();
    limit.heat = QStringLiteral("10000");
    EXPECT_FALSE(FoodSubmissionEntries::uploadRefusal(limit));
}

TEST(FoodSubmissionEntries, ParametersBySingleFoodAndDish)
{
    const QVariantMap record{{"id", "0042"}, {"name", "红烧肉"}};
    FoodFormEntries food = completeFood();
    food.nutrients = {nutrient(5, "3")};
    food.rawMaterials = {QVariantMap{{"name", "肉"}}};
    QVariantMap single = FoodSubmissionEntries::uploadParameters(food, record, QString(), "S");
    EXPECT_EQ(single, (QVariantMap{{"terminal_user_session_key", "S"}, {"food_history_id", "42"}, {"name", "红烧肉"},
                                   {"per_calorie", "480"}, {"description", "肥而不腻"}, {"user_show_flag", "0"},
                                   {"food_category_id", "7"}, {"nutrition", food.nutrients}}));
    EXPECT_EQ(FoodSubmissionEntries::uploadType(food), "food");

    food.foodType = QStringLiteral("1");
    food.heatGrade = QStringLiteral("0");
    const QVariantMap dish = FoodSubmissionEntries::uploadParameters(food, record, "77", "S");
    EXPECT_EQ(dish.value("menu_category_id"), "7");
    EXPECT_FALSE(dish.contains("food_category_id"));
    EXPECT_EQ(dish.value("menu_materials").toList(), food.rawMaterials);
    EXPECT_EQ(dish.value("food_practice"), "");  // the hint is never sent
    EXPECT_EQ(dish.value("health_type"), "0");
    EXPECT_EQ(dish.value("id"), "77");
    EXPECT_EQ(FoodSubmissionEntries::uploadType(food), "menu");

    const QVariantMap submitted = FoodSubmissionEntries::submittedRecord(QVariantMap{{"id", "1"}, {"calorie", "9"}}, food);
    EXPECT_EQ(submitted, (QVariantMap{{"id", "1"}, {"calorie", "9"}, {"upload_flag", "1"}, {"food_type", "1"}}));
}

TEST(SportSubmissionEntries, SavedFilledAndSent)
{
    const QVariantMap record{{"id", "5"}, {"name", "跳绳"}, {"calorie", "300"}};
    SportFormEntries fresh = SportSubmissionEntries::filled(record);
    EXPECT_EQ(SportSubmissionEntries::saved(fresh), (QVariantMap{{"name", "跳绳"}}));

    SportFormEntries sport = completeSport();
    sport.showName = true;
    const QVariantMap saved = SportSubmissionEntries::saved(sport);
    EXPECT_EQ(saved, (QVariantMap{{"name", "跳绳"}, {"exercise_category_id", "3"}, {"category_name", "有氧"},
                                  {"per_calorie", "12"}, {"description", "每分钟一百二十下"}, {"user_show_flag", "1"}}));
    const SportFormEntries back = SportSubmissionEntries::filled(QVariantMap{{"name", "跳绳 new"}, {"sport", saved}});
    EXPECT_EQ(back.name, "跳绳 new");  // the record's name, never the saved one
    EXPECT_EQ(back.heat, "12");
    EXPECT_TRUE(back.descriptionEdited);
    EXPECT_EQ(back.categoryId, 3);

    const QVariantMap sent = SportSubmissionEntries::uploadParameters(sport, record, "0", "S");
    EXPECT_EQ(sent.value("per_calorie"), "0012");
    EXPECT_EQ(sent.value("sport_history_id"), "5");
    EXPECT_FALSE(sent.contains("id"));
    EXPECT_EQ(SportSubmissionEntries::uploadParameters(sport, record, "19", "S").value("id"), "19");
}

TEST(SportSubmissionEntries, UploadChecksInOrder)
{
    struct Case { const char* what; std::function<void(SportFormEntries&)> change; QString alert; };
    const QList<Case> cases{
        {"no name", [](SportFormEntries& s) { s.name.clear(); s.categoryId = 0; }, "运动项目名称不能为空！"},
        {"no category", [](SportFormEntries& s) { s.categoryId = 0; }, "运动项目分类不能为空！"},
        {"empty heat", [](SportFormEntries& s) { s.heat.clear(); }, "运动消耗热量不能为空！"},
        {"heat 0", [](SportFormEntries& s) { s.heat = "000"; }, "运动消耗热量不能为空！"},
        {"description never edited", [](SportFormEntries& s) { s.descriptionEdited = false; }, "运动描述说明不能为空！"},
        {"description emptied", [](SportFormEntries& s) { s.description.clear(); }, "运动描述说明不能为空！"},
    };
    for (const Case& c : cases) {
        SportFormEntries sport = completeSport();
        c.change(sport);
        EXPECT_EQ(SportSubmissionEntries::uploadRefusal(sport).value_or(QString()), c.alert) << c.what;
    }
    EXPECT_FALSE(SportSubmissionEntries::uploadRefusal(completeSport()));
}

TEST(NutrientComponents, MergeKeepsEarlierRecordsFirst)
{
    const QVariantList all = NutrientComponents::all();
    ASSERT_EQ(all.size(), 22);
    EXPECT_EQ(all.first().toMap().value("name"), "碳水化合物");
    EXPECT_EQ(all.last().toMap(), (QVariantMap{{"nutrition_id", "24"}, {"serial_number", "24"}, {"name", "硒"},
                                               {"value", ""}, {"unit", "微克"}}));

    QStringList expected{"5", "3", "4"};
    for (int number = 6; number <= 24; ++number)
        expected.append(QString::number(number));
    const QVariantList merged = NutrientComponents::merged({nutrient(5, "2.5"), nutrient(3, "10")});
    EXPECT_EQ(numbersOf(merged), expected);
    EXPECT_EQ(merged.at(0).toMap().value("value"), "2.5");
    // A number outside the table stays where it was.
    EXPECT_EQ(NutrientComponents::merged({nutrient(40, "1")}).size(), 23);
}

TEST(NutrientComponents, OnlyValuesAboveZeroReturn)
{
    const QVariantList rows{nutrient(3, "0"), nutrient(4, ""), nutrient(5, "1.2."), nutrient(6, "."),
                            nutrient(7, "0.01"), nutrient(8, "abc")};
    EXPECT_EQ(numbersOf(NutrientComponents::filled(rows)), (QStringList{"5", "7"}));
}

TEST(NutrientComponents, KeyRuleAndEditingOffset)
{
    struct Case { QString present; bool accepted; std::optional<QString> newText; };
    const Case cases[] = {
        {"", true, std::nullopt}, {"12", true, std::nullopt}, {"1.2", true, std::nullopt},
        {".", false, QString()}, {".5", false, QString()}, {"1.2.", false, QString("1.2")}, {"1..", false, QString("1.")},
    };
    for (const Case& c : cases) {
        const NutrientComponents::KeyVerdict verdict = NutrientComponents::judgeKey(c.present);
        EXPECT_EQ(verdict.accepted, c.accepted) << c.present.toStdString();
        EXPECT_EQ(verdict.newText, c.newText) << c.present.toStdString();
    }
    EXPECT_EQ(NutrientComponents::editingOffset(7), std::nullopt);
    EXPECT_EQ(NutrientComponents::editingOffset(8), 35);
    EXPECT_EQ(NutrientComponents::editingOffset(10), 105);
}

TEST(RawMaterialEntry, RefusalsInOrder)
{
    struct Case { QString name; QString weight; QString alert; };
    const Case cases[] = {{"", "200", "请输入名称！"}, {"", "", "请输入名称！"}, {"肉", "", "请输入重量！"},
                          {"肉", "0", "重量不能为0！"}, {"肉", "00", "重量不能为0！"}, {"  ", "007", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(RawMaterialEntry::refusal(c.name, c.weight).value_or(QString()), c.alert) << c.weight.toStdString();
    EXPECT_EQ(RawMaterialEntry::record("  ", "007"), (QVariantMap{{"name", "  "}, {"value", "007"}, {"unit", "g"}}));
}

TEST(FoodHeatInput, ValuesAboveTheLimitAreRefusedDeletionsPass)
{
    struct Case { QString present; int start; int length; QString replacement; bool admitted; };
    const Case cases[] = {
        {"", 0, 0, "5", true},          {"1000", 4, 0, "0", true},   {"1000", 4, 0, "1", false},
        {"9999", 4, 0, "9", false},     {"12345", 4, 1, "", true},   {"99999", 0, 5, "", true},
        {"0000", 4, 0, "1", true},      {"1", 1, 0, "00000000000", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FoodHeatInput::admits(c.present, c.start, c.length, c.replacement), c.admitted)
            << c.present.toStdString() << " + " << c.replacement.toStdString();
}

TEST(HeatGrades, TextsAndImagesOnlyForTheThreeGrades)
{
    EXPECT_EQ(HeatGrades::text("0"), "绿灯");
    EXPECT_EQ(HeatGrades::imageName("2"), "dietAndSport_common_redLight.png");
    for (const QString& outside : {QString("3"), QString("-1"), QString(""), QString("10")}) {
        EXPECT_EQ(HeatGrades::text(outside), "");
        EXPECT_EQ(HeatGrades::imageName(outside), "");
    }
}

TEST(ManualRecordWriteBack, FindsTheRecordByIdAndNeverWritesOutsideTheList)
{
    using Kind = ManualRecordWriteBack::Kind;
    const QVariantList list{QVariantMap{{"id", "1"}, {"name", "a"}}, QVariantMap{{"id", "2"}, {"name", "b"}}};
    QuenvarUserDefault::saveDietAndSportsManuallyAddFoodRecord(list);

    // The row is a hint: the list lost a record above it since the form opened.
    EXPECT_TRUE(ManualRecordWriteBack::replace(Kind::Food, 5, QVariantMap{{"id", "2"}, {"name", "b2"}}));
    EXPECT_EQ(QuenvarUserDefault::getDietAndSportsManuallyAddFoodRecord().at(1).toMap().value("name"), "b2");
    EXPECT_TRUE(ManualRecordWriteBack::replace(Kind::Food, 1, QVariantMap{{"id", "1"}, {"name", "a2"}}));
    EXPECT_EQ(QuenvarUserDefault::getDietAndSportsManuallyAddFoodRecord().at(0).toMap().value("name"), "a2");

    // A record gone from the list, or one without an id, is written nowhere.
    EXPECT_FALSE(ManualRecordWriteBack::replace(Kind::Food, 0, QVariantMap{{"id", "3"}}));
    EXPECT_FALSE(ManualRecordWriteBack::replace(Kind::Food, 0, QVariantMap{{"name", "a"}}));
    EXPECT_EQ(QuenvarUserDefault::getDietAndSportsManuallyAddFoodRecord().size(), 2);
    EXPECT_FALSE(ManualRecordWriteBack::replace(Kind::Sport, 0, QVariantMap{{"id", "1"}}));
    EXPECT_TRUE(QuenvarUserDefault::getDietAndSportsManuallyAddSportRecord().isEmpty());
}

TEST(UnansweredSubmissions, TheServersListMarksOnlyTheRecordsItSaysWereSubmitted)
{
    const QVariantList phone{
        QVariantMap{{"id", "1"}, {"name", "a"}, {"upload_flag", "0"}, {"check_status", "0"}, {"selected_flag", "1"}},
        QVariantMap{{"id", "2"}, {"name", "b"}, {"upload_flag", "0"}, {"check_status", "0"}},
        QVariantMap{{"id", "3"}, {"name", "c"}, {"upload_flag", "1"}, {"check_status", "2"}, {"food_type", "1"},
                    {"food", QVariantMap{{"name", "c"}}}},
        QVariantMap{{"name", "no id"}, {"upload_flag", "0"}},
    };
    const QVariantList server{
        QVariantMap{{"id", "1"}, {"upload_flag", "1"}, {"check_status", "1"}, {"selected_flag", "0"}},
        QVariantMap{{"id", "2"}, {"upload_flag", "0"}, {"check_status", "0"}},
        // Not on the phone: nothing is added.
        QVariantMap{{"id", "9"}, {"upload_flag", "1"}, {"check_status", "3"}},
        // The server saying "not submitted" takes back nothing the phone holds.
        QVariantMap{{"id", "3"}, {"upload_flag", "0"}, {"check_status", "0"}},
        QVariantMap{{"upload_flag", "1"}, {"check_status", "1"}},
    };
    const QVariantList marked = UnansweredSubmissions::markedAsTheServerLists(phone, server);
    ASSERT_EQ(marked.size(), phone.size());
    QVariantMap first = phone.at(0).toMap();
    first.insert("upload_flag", "1");
    first.insert("check_status", "1");
    EXPECT_EQ(marked.at(0), first) << "the phone's tick and other keys stay";
    EXPECT_EQ(marked.at(1), phone.at(1));
    EXPECT_EQ(marked.at(2), phone.at(2));
    EXPECT_EQ(marked.at(3), phone.at(3));
}

TEST(UnansweredSubmissions, NotesLastUntilAnsweredOrSettledAndASettlingKeepsThoseStillRunning)
{
    using Kind = UnansweredSubmissions::Kind;
    UnansweredSubmissions::sent(Kind::Food, "1");
    UnansweredSubmissions::sent(Kind::Food, "1");
    UnansweredSubmissions::sent(Kind::Food, "2");
    UnansweredSubmissions::sent(Kind::Sport, "1");
    EXPECT_EQ(UnansweredSubmissions::noted(Kind::Food), (QStringList{"1", "2"}));
    EXPECT_EQ(UnansweredSubmissions::noted(Kind::Sport), QStringList{"1"});

    UnansweredSubmissions::answered(Kind::Food, "2");
    EXPECT_EQ(UnansweredSubmissions::noted(Kind::Food), QStringList{"1"});

    // Still waiting for its answer in this app: the server's list may not hold it yet.
    UnansweredSubmissions::settled(Kind::Food);
    EXPECT_EQ(UnansweredSubmissions::noted(Kind::Food), QStringList{"1"});
    // Failed here: only the server's list can tell whether it arrived.
    UnansweredSubmissions::failed(Kind::Food, "1");
    EXPECT_EQ(UnansweredSubmissions::noted(Kind::Food), QStringList{"1"});
    UnansweredSubmissions::settled(Kind::Food);
    EXPECT_TRUE(UnansweredSubmissions::noted(Kind::Food).isEmpty());
    EXPECT_EQ(UnansweredSubmissions::noted(Kind::Sport), QStringList{"1"}) << "each kind is settled by its own list";

    // A record without an id could never be matched: nothing is noted.
    UnansweredSubmissions::sent(Kind::Food, QString());
    EXPECT_TRUE(UnansweredSubmissions::noted(Kind::Food).isEmpty());
    UnansweredSubmissions::answered(Kind::Sport, "1");
}
