#include "api/MeasurementUploadEntry.h"

#include "store/MeasurementRow.h"

#include <QList>
#include <QPair>

namespace {

// Entry key and record key, for every value taken over from the record.
const QList<QPair<QString, QString>>& copiedValues()
{
    static const QList<QPair<QString, QString>> pairs = {
        {QStringLiteral("id"), QStringLiteral("id")},
        {QStringLiteral("user_id"), QStringLiteral("user_serverID")},
        {QStringLiteral("weight"), QStringLiteral("weight")},
        {QStringLiteral("bodyfat"), QStringLiteral("bodyfat")},
        {QStringLiteral("subfat"), QStringLiteral("subfat")},
        {QStringLiteral("visfat"), QStringLiteral("visfat")},
        {QStringLiteral("bmr"), QStringLiteral("bmr")},
        {QStringLiteral("bodyage"), QStringLiteral("bodyage")},
        {QStringLiteral("muscle"), QStringLiteral("muscle")},
        {QStringLiteral("bone"), QStringLiteral("bone")},
        {QStringLiteral("bmi"), QStringLiteral("bmi")},
        {QStringLiteral("water"), QStringLiteral("water")},
        {QStringLiteral("local_updated_at"), QStringLiteral("date")},
        {QStringLiteral("score"), QStringLiteral("score")},
        {QStringLiteral("resistance"), QStringLiteral("resistance")},
        {QStringLiteral("second_resistance"), QStringLiteral("second_resistance")},
        {QStringLiteral("sinew"), QStringLiteral("sinew")},
        {QStringLiteral("protein"), QStringLiteral("protein")},
        {QStringLiteral("body_shape"), QStringLiteral("body_shape")},
        {QStringLiteral("fat_free_weight"), QStringLiteral("fat_free_weight")},
        {QStringLiteral("scale_type"), QStringLiteral("scale_type")},
        {QStringLiteral("height"), QStringLiteral("height")},
        {QStringLiteral("gender"), QStringLiteral("gender")},
        {QStringLiteral("birthday"), QStringLiteral("birthday")},
        {QStringLiteral("category_type"), QStringLiteral("category_type")},
        {QStringLiteral("waistline"), QStringLiteral("waistline")},
        {QStringLiteral("hip"), QStringLiteral("hip")},
    };
    return pairs;
}

} // namespace

const QStringList& MeasurementUploadEntry::requiredRecordKeys()
{
    static const QStringList keys = [] {
        QStringList list;
        for (const auto& pair : copiedValues())
            list.append(pair.second);
        return list;
    }();
    return keys;
}

QString MeasurementUploadEntry::missingKey(const QVariantMap& record)
{
    for (const QString& key : requiredRecordKeys()) {
        if (!record.contains(key))
            return key;
    }
    return QString();
}

QVariantMap MeasurementUploadEntry::fromRecord(const QVariantMap& record, const QString& uuid)
{
    QVariantMap entry;
    for (const auto& [entryKey, recordKey] : copiedValues())
        entry.insert(entryKey, record.value(recordKey));
    entry.insert(QStringLiteral("uuid"), uuid);
    entry.insert(QStringLiteral("new_revision"), QStringLiteral("iphone"));
    if (record.contains(QStringLiteral("mac")))
        entry.insert(QStringLiteral("mac"), record.value(QStringLiteral("mac")));
    entry.insert(QStringLiteral("scale_name"), record.value(QStringLiteral("scaleName"), QStringLiteral("")));
    return entry;
}

QString MeasurementUploadEntry::categoryType(const QString& usertype)
{
    return usertype == QLatin1String("3") ? QStringLiteral("1") : QStringLiteral("0");
}

QVariantMap MeasurementUploadEntry::fromRow(const MeasurementRow& row, const QString& uuid)
{
    static const QString category = QStringLiteral("category_type");
    QVariantMap entry;
    for (const auto& [entryKey, recordKey] : copiedValues())
        entry.insert(entryKey, recordKey == category ? QVariant(categoryType(row.usertype)) : row.value(recordKey));
    entry.insert(QStringLiteral("uuid"), uuid);
    entry.insert(QStringLiteral("new_revision"), QStringLiteral("iphone"));
    // A stored row has no scale address or name.
    entry.insert(QStringLiteral("scale_name"), QStringLiteral(""));
    return entry;
}
