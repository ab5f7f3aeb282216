#include "api/MeasurementUploadEntry.h"

#include "api/MeasurementEntryFields.h"
#include "store/MeasurementRow.h"

#include <QList>
#include <QPair>
#include <QVarLengthArray>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

// Entry key and record key, for every value taken over from the record.
const QList<QPair<QString, QString>>& copiedValues() { return MeasurementEntryFields::bulkUpload(); }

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

namespace {

// Each copied value's record key with its place in copiedValues(), in the order of the record
// keys: a record is read in one walk beside its own keys, where a lookup per key compared many
// more of them.
struct CopiedValue {
    const QString* recordKey;
    int index;
};

const std::vector<CopiedValue>& copiedValuesInRecordKeyOrder()
{
    static const std::vector<CopiedValue> values = [] {
        std::vector<CopiedValue> all;
        for (int i = 0; i < copiedValues().size(); ++i)
            all.push_back({&copiedValues().at(i).second, i});
        std::sort(all.begin(), all.end(),
                  [](const CopiedValue& a, const CopiedValue& b) { return *a.recordKey < *b.recordKey; });
        return all;
    }();
    return values;
}

// The record's value of each copied value, by its place in copiedValues(); null where it has none.
using RecordValues = QVarLengthArray<const QVariant*, 32>;

RecordValues copiedValuesOf(const QVariantMap& record)
{
    RecordValues values(copiedValues().size(), nullptr);
    auto it = record.constBegin();
    const auto end = record.constEnd();
    for (const CopiedValue& copied : copiedValuesInRecordKeyOrder()) {
        while (it != end && it.key() < *copied.recordKey)
            ++it;
        if (it != end && it.key() == *copied.recordKey)
            values[copied.index] = &it.value();
    }
    return values;
}

} // namespace

QString MeasurementUploadEntry::missingKey(const QVariantMap& record)
{
    const RecordValues values = copiedValuesOf(record);
    for (int i = 0; i < values.size(); ++i) {
        if (!values[i])
            return copiedValues().at(i).second;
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
    int copiedIndex = -1;  // its place in copiedValues(), for EntrySource::Record
};

// Every value of an entry, in the order of its keys: the entry is built front to back instead of
// looking up each key's place.
const std::vector<EntryValue>& entryValuesInKeyOrder()
{
    static const std::vector<EntryValue> values = [] {
        std::vector<EntryValue> all;
        for (int i = 0; i < copiedValues().size(); ++i)
            all.push_back({copiedValues().at(i).first, copiedValues().at(i).second, EntrySource::Record, i});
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

// The entry with `recordValue(entryValue)` for each copied value; no "mac" where `mac` is none.
template <typename RecordValue>
QVariantMap entryOf(const RecordValue& recordValue, const QString& uuid, const std::optional<QVariant>& mac,
                    const QVariant& scaleName)
{
    static const QVariant revision = QStringLiteral("iphone");
    std::map<QString, QVariant> entry;
    for (const EntryValue& value : entryValuesInKeyOrder()) {
        switch (value.source) {
        case EntrySource::Record:
            entry.emplace_hint(entry.cend(), value.entryKey, recordValue(value));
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
    const RecordValues values = copiedValuesOf(record);
    return entryOf([&values](const EntryValue& value) { return values[value.copiedIndex] ? *values[value.copiedIndex] : QVariant(); }, uuid,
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
        [&row](const EntryValue& value) {
            return value.recordKey == category ? QVariant(categoryType(row.usertype)) : row.value(value.recordKey);
        },
        uuid, std::nullopt, noScaleName);
}
