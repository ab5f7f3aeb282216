#include "LibraryItems.h"

#include "DevServerContext.h"
#include "FoodSubmissionRoutes.h"
#include "SeedContent.h"

#include <QJsonDocument>
#include <QMap>

#include <algorithm>

namespace {

QString text(const QJsonObject& object, const QString& key)
{
    return object.value(key).toVariant().toString();
}

// The rows a form sent ("name", "value", "unit"), as the library's tables show them: the amount
// with its unit, rows without an amount left out.
QJsonArray amounts(const QJsonArray& rows)
{
    QJsonArray shown;
    for (const QJsonValue& row : rows) {
        const QJsonObject sent = row.toObject();
        const QString value = text(sent, QStringLiteral("value")).trimmed();
        if (value.isEmpty())
            continue;
        QString unit = text(sent, QStringLiteral("unit"));
        if (unit == QLatin1String("g"))
            unit = QStringLiteral("克");
        shown.append(QJsonObject{{QStringLiteral("name"), text(sent, QStringLiteral("name"))},
                                 {QStringLiteral("value"), value + unit}});
    }
    return shown;
}

} // namespace

LibraryItems::LibraryItems(const DevServerContext& context) : m_context(context), m_items(FoodLibraryCatalogue::items())
{
    const QList<QVariantMap> accepted = m_context.database.rows(
        QStringLiteral("SELECT s.id AS id, s.kind AS kind, s.entry AS entry, p.account_name AS submitter"
                       " FROM library_submissions s LEFT JOIN profiles p ON p.user_id = s.account_id"
                       " WHERE s.check_status = ? ORDER BY s.id"),
        {FoodSubmissionRoutes::kSubmissionAccepted});
    for (const QVariantMap& row : accepted) {
        const QJsonObject entry = QJsonDocument::fromJson(row.value(QStringLiteral("entry")).toString().toUtf8()).object();
        if (std::optional<Item> item = fromSubmission(row.value(QStringLiteral("id")).toLongLong(),
                                                      row.value(QStringLiteral("kind")).toString(), entry,
                                                      row.value(QStringLiteral("submitter")).toString()))
            m_items.append(*item);
    }
}

const LibraryItems::Item* LibraryItems::find(Kind kind, int id) const
{
    for (const Item& item : m_items)
        if (item.id == id && (item.kind == kind || (kind != Kind::Sport && item.kind != Kind::Sport)))
            return &item;
    return nullptr;
}

QJsonArray LibraryItems::categories(Kind kind) const
{
    QMap<int, QJsonObject> byId;
    for (const QJsonValue& seeded : FoodLibraryCatalogue::categories(kind))
        byId.insert(seeded.toObject().value(QStringLiteral("category_id")).toInt(), seeded.toObject());
    for (const Item& item : m_items) {
        if (item.kind != kind || byId.contains(item.categoryId))
            continue;
        if (const std::optional<QJsonObject> category = FoodLibraryCatalogue::submissionsCategory(kind, item.categoryId))
            byId.insert(item.categoryId, *category);
    }
    QJsonArray list;
    for (const QJsonObject& category : byId)
        list.append(category);
    return list;
}

QJsonObject LibraryItems::record(const Item& item) const
{
    QJsonObject record = item.record;
    const QString picture = item.picture.isEmpty()
                                ? m_context.addressOf(text(record, QStringLiteral("local_image")))
                                : m_context.publicBaseUrl + SeedContent::picturePath + item.picture;
    record.insert(QStringLiteral("local_image"), picture);
    return record;
}

std::optional<LibraryItems::Item> LibraryItems::fromSubmission(qint64 submissionId, const QString& kind,
                                                               const QJsonObject& entry, const QString& submitterName)
{
    const bool sport = kind == QLatin1String("sport");
    const bool dish = kind == QLatin1String("menu");
    const Kind itemKind = sport ? Kind::Sport : dish ? Kind::Dish : Kind::Food;
    const QString categoryKey = sport  ? QStringLiteral("exercise_category_id")
                                : dish ? QStringLiteral("menu_category_id")
                                       : QStringLiteral("food_category_id");
    const std::optional<QJsonObject> category =
        FoodLibraryCatalogue::categoryOfSubmission(itemKind, text(entry, categoryKey).toInt());
    if (!category)
        return std::nullopt;
    const int id = int(acceptedIdBase + submissionId);
    const QString name = text(entry, QStringLiteral("name"));
    const QString heat = text(entry, QStringLiteral("per_calorie"));
    QJsonObject record{{QStringLiteral("name"), name},
                       {QStringLiteral("local_image"), text(entry, QStringLiteral("local_image"))},
                       {QStringLiteral("remote_image"), QString()},
                       {QStringLiteral("per_calorie"), heat}};
    if (sport) {
        record.insert(QStringLiteral("sport_id"), QString::number(id));
        record.insert(QStringLiteral("per_duration"), QStringLiteral("60"));
    } else {
        // The forms ask for the energy and the nutrients of 100 grams.
        QJsonArray nutritions{QJsonObject{{QStringLiteral("name"), QStringLiteral("热量")},
                                          {QStringLiteral("value"), heat + QStringLiteral("大卡")}}};
        for (const QJsonValue& row : amounts(entry.value(QStringLiteral("nutrition")).toArray()))
            nutritions.append(row);
        const bool named = text(entry, QStringLiteral("user_show_flag")) == QLatin1String("1");
        record.insert(QStringLiteral("food_id"), QString::number(id));
        record.insert(QStringLiteral("food_type"), dish ? QStringLiteral("1") : QStringLiteral("0"));
        // Without the grade a user may leave out, no light: the app reads an empty grade as green.
        const QString grade = text(entry, QStringLiteral("health_type"));
        record.insert(QStringLiteral("health_type"), grade.isEmpty() ? QStringLiteral("-1") : grade);
        record.insert(QStringLiteral("per_intake"), QStringLiteral("100"));
        record.insert(QStringLiteral("unit_type"), QJsonArray());
        record.insert(QStringLiteral("nutritions"), nutritions);
        record.insert(QStringLiteral("description"), text(entry, QStringLiteral("description")));
        record.insert(QStringLiteral("user_show_flag"), named ? QStringLiteral("1") : QStringLiteral("0"));
        if (named)
            record.insert(QStringLiteral("user_account_name"), submitterName);
        if (dish) {
            record.insert(QStringLiteral("food_materials"), amounts(entry.value(QStringLiteral("menu_materials")).toArray()));
            record.insert(QStringLiteral("food_practice"), text(entry, QStringLiteral("food_practice")));
        }
    }
    return Item{itemKind, id, category->value(QStringLiteral("category_id")).toInt(), name, record};
}
