#include "FoodLibraryCatalogue.h"

namespace FoodLibraryCatalogue {

namespace {

QJsonObject category(int id, const QString& name)
{
    return {{"category_id", id}, {"name", name}, {"local_image", ""}, {"remote_image", ""}};
}

QJsonArray nutritions(int kcal, double protein, double fat)
{
    return {QJsonObject{{"name", "热量"}, {"value", QStringLiteral("%1大卡").arg(kcal)}},
            QJsonObject{{"name", "蛋白质"}, {"value", QStringLiteral("%1克").arg(protein)}},
            QJsonObject{{"name", "脂肪"}, {"value", QStringLiteral("%1克").arg(fat)}},
            QJsonObject{{"name", "碳水化合物"}, {"value", "12克"}}};
}

Item food(int id, int categoryId, const QString& name, int kcal, int health, const QJsonArray& units = {})
{
    QJsonObject record{{"food_id", QString::number(id)}, {"food_type", "0"}, {"name", name},
                       {"local_image", ""}, {"remote_image", ""}, {"health_type", QString::number(health)},
                       {"per_calorie", QString::number(kcal)}, {"per_intake", "100"}, {"unit_type", units},
                       {"nutritions", nutritions(kcal, 0.3, 0.2)},
                       {"description", QStringLiteral("%1是常见的食物，适量食用有益健康。").arg(name)},
                       {"user_show_flag", "0"}};
    return {Kind::Food, id, categoryId, name, record, QStringLiteral("library-food-%1.png").arg(id)};
}

Item dish(int id, int categoryId, const QString& name, int kcal, const QJsonArray& materials, const QString& practice)
{
    QJsonObject record{{"food_id", QString::number(id)}, {"food_type", "1"}, {"name", name},
                       {"local_image", ""}, {"remote_image", ""}, {"health_type", "1"},
                       {"per_calorie", QString::number(kcal)}, {"per_intake", "100"}, {"unit_type", QJsonArray()},
                       {"nutritions", nutritions(kcal, 6.5, 8)},
                       {"description", QStringLiteral("%1是一道家常菜。").arg(name)}, {"food_materials", materials},
                       {"food_practice", practice}, {"user_show_flag", "1"}, {"user_account_name", "小厨"}};
    return {Kind::Dish, id, categoryId, name, record, QStringLiteral("library-food-%1.png").arg(id)};
}

Item sport(int id, int categoryId, const QString& name, int kcal)
{
    QJsonObject record{{"sport_id", QString::number(id)}, {"name", name}, {"local_image", ""}, {"remote_image", ""},
                       {"per_calorie", QString::number(kcal)}, {"per_duration", "60"}};
    return {Kind::Sport, id, categoryId, name, record, QStringLiteral("library-sport-%1.png").arg(id)};
}

QJsonObject material(const QString& name, const QString& value)
{
    return {{"name", name}, {"value", value}};
}

QList<Item> build()
{
    QList<Item> all;
    all << food(101, 1, "苹果", 52, 0, {QJsonObject{{"name", "个"}, {"per_intake", "200"}}})
        << food(102, 1, "香蕉", 91, 1, {QJsonObject{{"name", "根"}, {"per_intake", "120"}}})
        << food(103, 1, "榴莲", 147, 2) << food(104, 1, "西瓜", 25, 0) << food(105, 1, "葡萄", 43, 0);
    const QStringList staples{"米饭", "馒头", "面条", "小米粥", "玉米", "红薯", "燕麦片", "全麦面包", "油条", "包子",
                              "饺子", "烙饼", "花卷", "年糕", "米粉", "土豆", "山药", "芋头", "荞麦面", "糙米饭",
                              "紫米", "黑米粥", "绿豆粥", "南瓜粥", "八宝粥"};
    for (int i = 0; i < staples.size(); ++i)
        all << food(201 + i, 2, staples.at(i), 100 + i * 7, i % 3,
                    i == 0 ? QJsonArray{QJsonObject{{"name", "碗"}, {"per_intake", "150"}}} : QJsonArray());
    all << dish(301, 11, "番茄炒蛋", 86,
                {material("番茄", "200克"), material("鸡蛋", "2个"), material("葱", "5克")},
                "鸡蛋打散炒熟盛出，番茄炒软后倒回鸡蛋，加盐翻匀即可。")
        << dish(302, 11, "宫保鸡丁", 197,
                {material("鸡胸肉", "250克"), material("花生米", "50克"), material("干辣椒", "10克"),
                 material("葱", "10克")},
                "鸡丁腌制后滑油，炒香辣椒与花椒，下鸡丁和花生米翻炒调味。");
    all << sport(401, 21, "慢跑", 300) << sport(402, 21, "快走", 200) << sport(403, 22, "俯卧撑", 400)
        << sport(404, 22, "哑铃", 350);
    return all;
}

// Where the forms' categories (FoodSubmissionRoutes) go in the library.
struct SubmissionCategory {
    Kind kind;
    int submissionId;
    int libraryId;
    const char* name;
};
const SubmissionCategory kSubmissionCategories[] = {
    {Kind::Food, 1, 2, "主食"},      {Kind::Food, 2, 3, "蔬菜"},     {Kind::Food, 3, 1, "水果"},
    {Kind::Food, 4, 4, "肉蛋"},      {Kind::Food, 5, 5, "奶豆"},     {Kind::Food, 6, 6, "零食饮料"},
    {Kind::Dish, 21, 11, "家常菜"},  {Kind::Dish, 22, 12, "汤羹"},   {Kind::Dish, 23, 13, "主食"},
    {Kind::Dish, 24, 14, "甜点"},    {Kind::Sport, 41, 21, "有氧运动"}, {Kind::Sport, 42, 22, "力量训练"},
    {Kind::Sport, 43, 23, "球类运动"}, {Kind::Sport, 44, 24, "日常活动"},
};

} // namespace

const QList<Item>& items()
{
    static const QList<Item> all = build();
    return all;
}

QJsonArray categories(Kind kind)
{
    switch (kind) {
    case Kind::Food:
        return {category(1, "水果"), category(2, "主食")};
    case Kind::Dish:
        return {category(11, "家常菜")};
    case Kind::Sport:
        return {category(21, "有氧运动"), category(22, "力量训练")};
    }
    return {};
}

std::optional<QJsonObject> categoryOfSubmission(Kind kind, int submissionCategoryId)
{
    for (const SubmissionCategory& known : kSubmissionCategories) {
        if (known.kind == kind && known.submissionId == submissionCategoryId)
            return category(known.libraryId, QString::fromUtf8(known.name));
    }
    return std::nullopt;
}

std::optional<QJsonObject> submissionsCategory(Kind kind, int categoryId)
{
    for (const SubmissionCategory& known : kSubmissionCategories) {
        if (known.kind == kind && known.libraryId == categoryId)
            return category(known.libraryId, QString::fromUtf8(known.name));
    }
    return std::nullopt;
}

} // namespace FoodLibraryCatalogue
