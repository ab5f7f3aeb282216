#pragma once

#include <QString>
#include <QVariantMap>

// Reading one mood-diary entry, a dictionary of texts ("diary_id", "user_id", "measurement_id",
// "mood_type", "weather_type", "content", "local_created_at").
namespace MoodDiaryEntry {

inline const QString createdAtKey = QStringLiteral("local_created_at");

QString createdAt(const QVariantMap& entry);
// "yyyy-MM-dd": the first ten characters of "local_created_at".
QString day(const QVariantMap& entry);
int diaryId(const QVariantMap& entry);
// A server id above 0; "0" and "-1" are not uploaded.
bool isUploaded(const QVariantMap& entry);
bool hasMeasurement(const QVariantMap& entry);
// The mood 1-10 and weather 1-8, 1 for anything out of range.
int moodType(const QVariantMap& entry);
int weatherType(const QVariantMap& entry);

// The record an upload sends: the six fields of the entry with this content, no "diary_id".
QVariantMap uploadRecord(const QVariantMap& entry, const QString& content);
// The entry with the "diary_id" an upload's answer gave it: the first of its "diary_ids", "0"
// when it gave none.
QVariantMap withServerId(const QVariantMap& entry, const QVariant& uploadAnswer);

} // namespace MoodDiaryEntry
