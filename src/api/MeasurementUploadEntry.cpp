#include "api/MeasurementUploadEntry.h"

#include "store/MeasurementRow.h"

#include <QList>
#include <QPair>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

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

namespace {

// Where each of an entry's values comes from.
enum class EntrySource { Record, Uuid, Revision, Mac, ScaleName };

struct EntryValue {
    QString entryKey;
    QString recordKey;  // for EntrySource::Record
    EntrySource source;
};

// Every value of an entry, in the order of its keys: the entry is built front to back instead of
// looking up each key's place.
const std::vector<EntryValue>& entryValuesInKeyOrder()
{
    static const std::vector<EntryValue> values = [] {
        std::vector<EntryValue> all;
        for (const auto& [entryKey, recordKey] : copiedValues())
            all.push_back({entryKey, recordKey, EntrySource::Record});
        all.push_back({QStringLiteral("uuid"), QString(), EntrySource::Uuid});
        all.push_back({QStringLiteral("new_revision"), QString(), EntrySource::Revision});
        all.push_back({QStringLiteral("mac"), QString(), EntrySource::Mac});
        all.push_back({QStringLiteral("scale_name"), QString(), EntrySource::ScaleName});
        std::sort(all.begin(), all.end(),
                  [](const EntryValue& a, const EntryValue& b) { return a.entryKey < b.entryKey; });
        return all;
    }();
    return values;
}

// The entry with `recordValue(recordKey)` for each copied value; no "mac" where `mac` is none.
template <typename RecordValue>
QVariantMap entryOf(const RecordValue& recordValue, const QString& uuid, const std::optional<QVariant>& mac,
                    const QVariant& scaleName)
{
    static const QVariant revision = QStringLiteral("iphone");
    std::map<QString, QVariant> entry;
    for (const EntryValue& value : entryValuesInKeyOrder()) {
        switch (value.source) {
        case EntrySource::Record:
            entry.emplace_hint(entry.cend(), value.entryKey, recordValue(value.recordKey));
            break;
        case EntrySource::Uuid:
            entry.emplace_hint(entry.cend(), value.entryKey, uuid);
            break;
        case EntrySource::Revision:
            entry.emplace_hint(entry.cend(), value.entryKey, revision);
            break;
        case EntrySource::Mac:
            if (mac)
                entry.emplace_hint(entry.cend(), value.entryKey, *mac);
            break;
        case EntrySource::ScaleName:
            entry.emplace_hint(entry.cend(), value.entryKey, scaleName);
            break;
        }
    }
    return QVariantMap(std::move(entry));
}

} // namespace

QVariantMap MeasurementUploadEntry::fromRecord(const QVariantMap& record, const QString& uuid)
{
    static const QString macKey = QStringLiteral("mac");
    const auto mac = record.constFind(macKey);
    return entryOf([&record](const QString& key) { return record.value(key); }, uuid,
                   mac == record.constEnd() ? std::nullopt : std::optional<QVariant>(mac.value()),
                   record.value(QStringLiteral("scaleName"), QStringLiteral("")));
}

QString MeasurementUploadEntry::categoryType(const QString& usertype)
{
    return usertype == QLatin1String("3") ? QStringLiteral("1") : QStringLiteral("0");
}

QVariantMap MeasurementUploadEntry::fromRow(const MeasurementRow& row, const QString& uuid)
{
    static const QString category = QStringLiteral("category_type");
    // A stored row has no scale address or name.
    static const QVariant noScaleName = QStringLiteral("");
    return entryOf(
        [&row](const QString& key) { return key == category ? QVariant(categoryType(row.usertype)) : row.value(key); },
        uuid, std::nullopt, noScaleName);
}
