#include "diet/rules/FoodSubmissionEntries.h"

#include "diet/rules/HeatGrades.h"
#include "platform/foundation/NumberText.h"

namespace {

QString savedFoodText(const QVariantMap& map, const char* key)
{
    return map.value(QLatin1String(key)).toString();
}

QString foodDecimal(qint64 value)
{
    return QString::number(value);
}

} // namespace

FoodFormEntries FoodSubmissionEntries::filled(const QVariantMap& record)
{
    const QVariantMap saved = record.value(QStringLiteral("food")).toMap();
    FoodFormEntries entries;
    const QString savedName = savedFoodText(saved, "name");
    entries.name = savedName.isEmpty() ? savedFoodText(record, "name") : savedName;
    entries.pictureUrl = savedFoodText(saved, "local_image");
    entries.foodType = NumberText::intValue(saved.value(QStringLiteral("food_type"))) == 1 ? QStringLiteral("1")
                                                                                            : QStringLiteral("0");
    entries.categoryId = NumberText::intValue(
        saved.value(entries.isDish() ? QStringLiteral("menu_category_id") : QStringLiteral("food_category_id")));
    if (entries.categoryId != 0)
        entries.categoryName = savedFoodText(saved, "category_name");
    bool isNumber = false;
    const int grade = savedFoodText(saved, "health_type").trimmed().toInt(&isNumber);
    if (isNumber && HeatGrades::isGrade(foodDecimal(grade)))
        entries.heatGrade = foodDecimal(grade);
    entries.heat = savedFoodText(saved, "per_calorie");
    entries.nutrients = saved.value(QStringLiteral("details")).toList();
    entries.description = savedFoodText(saved, "description");
    entries.descriptionEdited = !entries.description.isEmpty();
    entries.rawMaterials = saved.value(QStringLiteral("materials")).toList();
    if (saved.contains(QStringLiteral("food_practice"))) {
        entries.method = savedFoodText(saved, "food_practice");
        entries.methodEdited = !entries.method.isEmpty();
    } else {
        entries.methodEdited = true;
    }
    entries.showName = NumberText::intValue(saved.value(QStringLiteral("user_show_flag"))) != 0;
    return entries;
}

QVariantMap FoodSubmissionEntries::saved(const FoodFormEntries& entries)
{
    QVariantMap saved;
    if (!entries.name.isEmpty())
        saved.insert(QStringLiteral("name"), entries.name);
    if (!entries.pictureUrl.isEmpty())
        saved.insert(QStringLiteral("local_image"), entries.pictureUrl);
    saved.insert(QStringLiteral("food_type"), entries.foodType);
    if (entries.categoryId != 0) {
        saved.insert(entries.isDish() ? QStringLiteral("menu_category_id") : QStringLiteral("food_category_id"),
                     foodDecimal(entries.categoryId));
        saved.insert(QStringLiteral("category_name"), entries.categoryName);
    }
    if (!entries.heatGrade.isEmpty())
        saved.insert(QStringLiteral("health_type"), entries.heatGrade);
    if (const int heat = NumberText::intValue(entries.heat); heat != 0)
        saved.insert(QStringLiteral("per_calorie"), foodDecimal(heat));
    if (!entries.nutrients.isEmpty())
        saved.insert(QStringLiteral("details"), entries.nutrients);
    if (entries.descriptionEdited && !entries.description.isEmpty())
        saved.insert(QStringLiteral("description"), entries.description);
    if (entries.isDish()) {
        if (!entries.rawMaterials.isEmpty())
            saved.insert(QStringLiteral("materials"), entries.rawMaterials);
        if (entries.methodEdited && !entries.method.isEmpty())
            saved.insert(QStringLiteral("food_practice"), entries.method);
    }
    if (entries.showName)
        saved.insert(QStringLiteral("user_show_flag"), QStringLiteral("1"));
    return saved;
}

std::optional<QString> FoodSubmissionEntries::uploadRefusal(const FoodFormEntries& entries)
{
    if (entries.name.isEmpty())
        return QStringLiteral("请输入食物名称");
    if (entries.categoryId == 0)
        return QStringLiteral("请至少选择一种食物分类");
    const int heat = NumberText::intValue(entries.heat);
    if (heat == 0)
        return QStringLiteral("请输入食物的热量");
    if (heat > heatLimit)
        return QStringLiteral("输入热量不能超过10000");
    if (!entries.descriptionEdited || entries.description.isEmpty())
        return QStringLiteral("请对您要上传的食物做一个简单的说明吧");
    return std::nullopt;
}

QVariantMap FoodSubmissionEntries::uploadParameters(const FoodFormEntries& entries, const QVariantMap& record,
                                                    const QString& foodId, const QString& sessionKey)
{
    QVariantMap parameters{
        {QStringLiteral("terminal_user_session_key"), sessionKey},
        {QStringLiteral("food_history_id"), foodDecimal(NumberText::integerValue(record.value(QStringLiteral("id"))))},
        {QStringLiteral("name"), entries.name},
        {QStringLiteral("per_calorie"), foodDecimal(NumberText::intValue(entries.heat))},
        {QStringLiteral("description"), entries.descriptionEdited ? entries.description : QString()},
        {QStringLiteral("user_show_flag"), entries.showName ? QStringLiteral("1") : QStringLiteral("0")},
    };
    if (!foodId.isEmpty())
        parameters.insert(QStringLiteral("id"), foodId);
    parameters.insert(entries.isDish() ? QStringLiteral("menu_category_id") : QStringLiteral("food_category_id"),
                      foodDecimal(entries.categoryId));
    if (!entries.heatGrade.isEmpty())
        parameters.insert(QStringLiteral("health_type"), entries.heatGrade);
    if (!entries.nutrients.isEmpty())
        parameters.insert(QStringLiteral("nutrition"), entries.nutrients);
    if (entries.isDish()) {
        if (!entries.rawMaterials.isEmpty())
            parameters.insert(QStringLiteral("menu_materials"), entries.rawMaterials);
        parameters.insert(QStringLiteral("food_practice"), entries.methodEdited ? entries.method : QString());
    }
    return parameters;
}

QString FoodSubmissionEntries::uploadType(const FoodFormEntries& entries)
{
    return entries.isDish() ? QStringLiteral("menu") : QStringLiteral("food");
}

QVariantMap FoodSubmissionEntries::submittedRecord(const QVariantMap& record, const FoodFormEntries& entries)
{
    QVariantMap submitted = record;
    submitted.insert(QStringLiteral("upload_flag"), QStringLiteral("1"));
    submitted.insert(QStringLiteral("food_type"), entries.foodType);
    return submitted;
}
