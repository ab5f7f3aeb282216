#include "diet/rules/SportSubmissionEntries.h"

#include "platform/foundation/NumberText.h"

SportFormEntries SportSubmissionEntries::filled(const QVariantMap& record)
{
    const QVariantMap saved = record.value(QStringLiteral("sport")).toMap();
    SportFormEntries entries;
    entries.name = record.value(QStringLiteral("name")).toString();
    entries.pictureUrl = saved.value(QStringLiteral("local_image")).toString();
    entries.categoryId = NumberText::intValue(saved.value(QStringLiteral("exercise_category_id")));
    if (entries.categoryId != 0)
        entries.categoryName = saved.value(QStringLiteral("category_name")).toString();
    if (const int heat = NumberText::intValue(saved.value(QStringLiteral("per_calorie"))); heat != 0)
        entries.heat = QString::number(heat);
    entries.description = saved.value(QStringLiteral("description")).toString();
    entries.descriptionEdited = !entries.description.isEmpty();
    entries.showName = NumberText::intValue(saved.value(QStringLiteral("user_show_flag"))) != 0;
    return entries;
}

QVariantMap SportSubmissionEntries::saved(const SportFormEntries& entries)
{
    QVariantMap saved;
    if (!entries.name.isEmpty())
        saved.insert(QStringLiteral("name"), entries.name);
    if (!entries.pictureUrl.isEmpty())
        saved.insert(QStringLiteral("local_image"), entries.pictureUrl);
    if (entries.categoryId != 0) {
        saved.insert(QStringLiteral("exercise_category_id"), QString::number(entries.categoryId));
        saved.insert(QStringLiteral("category_name"), entries.categoryName);
    }
    if (const int heat = NumberText::intValue(entries.heat); heat != 0)
        saved.insert(QStringLiteral("per_calorie"), QString::number(heat));
    if (entries.descriptionEdited && !entries.description.isEmpty())
        saved.insert(QStringLiteral("description"), entries.description);
    if (entries.showName)
        saved.insert(QStringLiteral("user_show_flag"), QStringLiteral("1"));
    return saved;
}

std::optional<QString> SportSubmissionEntries::uploadRefusal(const SportFormEntries& entries)
{
    if (entries.name.isEmpty())
        return QStringLiteral("运动项目名称不能为空！");
    if (entries.categoryId == 0)
        return QStringLiteral("运动项目分类不能为空！");
    // Nothing burnt is no sport: a heat of 0 is refused like an empty one.
    if (NumberText::intValue(entries.heat) == 0)
        return QStringLiteral("运动消耗热量不能为空！");
    if (!entries.descriptionEdited || entries.description.isEmpty())
        return QStringLiteral("运动描述说明不能为空！");
    return std::nullopt;
}

QVariantMap SportSubmissionEntries::uploadParameters(const SportFormEntries& entries, const QVariantMap& record,
                                                     const QString& sportId, const QString& sessionKey)
{
    QVariantMap parameters{
        {QStringLiteral("terminal_user_session_key"), sessionKey},
        {QStringLiteral("sport_history_id"),
         QString::number(NumberText::integerValue(record.value(QStringLiteral("id"))))},
        {QStringLiteral("name"), entries.name},
        {QStringLiteral("exercise_category_id"), QString::number(entries.categoryId)},
        {QStringLiteral("per_calorie"), entries.heat},
        {QStringLiteral("description"), entries.descriptionEdited ? entries.description : QString()},
        {QStringLiteral("user_show_flag"), entries.showName ? QStringLiteral("1") : QStringLiteral("0")},
    };
    if (NumberText::integerValue(sportId) != 0)
        parameters.insert(QStringLiteral("id"), sportId);
    return parameters;
}

QVariantMap SportSubmissionEntries::submittedRecord(const QVariantMap& record)
{
    QVariantMap submitted = record;
    submitted.insert(QStringLiteral("upload_flag"), QStringLiteral("1"));
    return submitted;
}
