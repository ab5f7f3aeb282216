#include "measure/rules/MeasurementHistoryCache.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "store/HistoryCacheFiles.h"

#include <QMap>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QString timestampKey = QStringLiteral("local_updated_at");

QString cachedText(const QVariant& value)
{
    return value.isValid() && !NullMarker::is(value) ? NumberText::describe(value) : QString(QLatin1String(""));
}

QString dayOf(const QString& timestamp) { return timestamp.left(10); }

int ownerOf(const QVariantMap& record)
{
    const int byProfile = NumberText::intValue(record.value(QStringLiteral("user_serverID")));
    return byProfile != 0 ? byProfile : NumberText::intValue(record.value(QStringLiteral("user_id")));
}

// Removes the first row whose slot 1 is `timestamp` and every row equal to it.
void removeRowOf(QVariantList& rows, const QString& timestamp)
{
    for (const QVariant& row : rows) {
        if (row.toStringList().value(1) == timestamp) {
            const QVariant found = row;
            rows.removeAll(found);
            return;
        }
    }
}

} // namespace

QString MeasurementHistoryCache::keyForUser(int serverId)
{
    return HistoryCacheFiles::keyForUser(serverId);
}

const QStringList& MeasurementHistoryCache::rowKeys()
{
    static const QStringList keys = {
        QStringLiteral("bmr"),        QStringLiteral("subfat"),        QStringLiteral("weight"),
        QStringLiteral("bmi"),        QStringLiteral("bodyfat"),       QStringLiteral("visfat"),
        QStringLiteral("water"),      QStringLiteral("bodyage"),       QStringLiteral("muscle"),
        QStringLiteral("bone"),       QStringLiteral("scale_type"),    QStringLiteral("height"),
        QStringLiteral("birthday"),   QStringLiteral("gender"),        QStringLiteral("category_type"),
        QStringLiteral("score"),      QStringLiteral("waistline"),     QStringLiteral("hip"),
        QStringLiteral("resistance"), QStringLiteral("second_resistance"), QStringLiteral("body_shape"),
        QStringLiteral("fat_free_weight"), QStringLiteral("protein"),  QStringLiteral("sinew")};
    return keys;
}

QStringList MeasurementHistoryCache::rowOf(const QVariantMap& record, const QString& dataId, const QString& timestamp)
{
    // The record's keys are walked once, in order, beside the slots' keys sorted: a lookup per
    // slot compared texts some six times as often.
    static const std::vector<std::pair<QString, qsizetype>> slotsByKey = [] {
        std::vector<std::pair<QString, qsizetype>> sorted;
        for (qsizetype i = 0; i < rowKeys().size(); ++i)
            sorted.emplace_back(rowKeys().at(i), 2 + i);
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }();
    QStringList row(2 + rowKeys().size());
    row[0] = dataId;
    row[1] = timestamp;
    auto field = record.constBegin();
    for (const auto& [key, slot] : slotsByKey) {
        while (field != record.constEnd() && field.key() < key)
            ++field;
        row[slot] = field != record.constEnd() && field.key() == key ? cachedText(field.value()) : cachedText(QVariant());
    }
    return row;
}

bool MeasurementHistoryCache::holdsRowOf(const QVariantMap& record)
{
    const QString timestamp = cachedText(record.value(timestampKey));
    const QVariantList rows = daysOfUser(ownerOf(record)).value(dayOf(timestamp)).toList();
    return std::any_of(rows.begin(), rows.end(),
                       [&timestamp](const QVariant& row) { return row.toStringList().value(1) == timestamp; });
}

bool MeasurementHistoryCache::holdsConfirmedRowOf(const QVariantMap& record, const QVariantMap& answer)
{
    const QString dataId = cachedText(answer.value(QStringLiteral("data_id")));
    const QString timestamp = cachedText(answer.value(timestampKey));
    const QVariantList rows = daysOfUser(ownerOf(record)).value(dayOf(timestamp)).toList();
    return std::any_of(rows.begin(), rows.end(), [&](const QVariant& row) {
        const QStringList texts = row.toStringList();
        return texts.value(0) == dataId && texts.value(1) == timestamp;
    });
}

QStringList MeasurementHistoryCache::filesOf(const QVariantMap& record, const QVariantMap& answer)
{
    const QString key = keyForUser(ownerOf(record));
    QStringList files{HistoryCacheFiles::monthFilePath(key, dayOf(cachedText(record.value(timestampKey))))};
    if (!answer.isEmpty()) {
        const QString answered = HistoryCacheFiles::monthFilePath(key, dayOf(cachedText(answer.value(timestampKey))));
        if (!files.contains(answered))
            files.append(answered);
    }
    return files;
}

QVariantMap MeasurementHistoryCache::daysOfUser(int serverId)
{
    return HistoryCacheFiles::days(keyForUser(serverId));
}

void MeasurementHistoryCache::toSaveTheDataToTheLocalProvideForTheUseOfHistory(const QVariantList& records,
                                                                              const QVariantList& dataIds)
{
    // Each touched user's days are read once and his changed days written once, however many
    // records are his: a weighing changes one day of years of them.
    QMap<QString, QList<int>> recordsOfUser;
    for (int i = 0; i < records.size() && i < dataIds.size(); ++i)
        recordsOfUser[keyForUser(ownerOf(records.at(i).toMap()))].append(i);
    for (auto user = recordsOfUser.cbegin(); user != recordsOfUser.cend(); ++user) {
        // Kept by the cache while the month cannot be read: it holds what it uses.
        HistoryCacheFiles::changeDays(user.key(), [records, dataIds, ofUser = user.value()](const QVariantMap& days) {
            QVariantMap changes;  // an invalid value removes the day
            auto rowsOf = [&](const QString& day) {
                const auto changed = changes.constFind(day);
                return (changed != changes.cend() ? *changed : days.value(day)).toList();
            };
            for (int i : ofUser) {
                const QVariantMap record = records.at(i).toMap();
                const QVariantMap answer = dataIds.at(i).toMap();
                const QString dataId = cachedText(answer.value(QStringLiteral("data_id")));
                const QString recordTime = cachedText(record.value(timestampKey));
                const bool provisional = NumberText::intValue(dataId) == 0;
                const QString timestamp = provisional ? recordTime : cachedText(answer.value(timestampKey));
                const QStringList row = rowOf(record, dataId, timestamp);

                const QString targetDay = dayOf(timestamp);
                const QString ownDay = dayOf(recordTime);
                QVariantList target = rowsOf(targetDay);
                QVariantList own = rowsOf(ownDay);

                if (!provisional) {
                    removeRowOf(own, recordTime);
                    changes.insert(ownDay, own.isEmpty() ? QVariant() : QVariant(own));
                    // One removal only: on the same day both names mean one list, and on another
                    // day the reply's time differs from the record's, so nothing there is the
                    // same row.
                    if (ownDay == targetDay)
                        target = own;
                }
                target.prepend(row);
                changes.insert(targetDay, target);
            }
            return changes;
        });
    }
}
