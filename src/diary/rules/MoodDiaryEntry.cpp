#include "diary/rules/MoodDiaryEntry.h"

#include "platform/foundation/NumberText.h"

namespace {
int inRange(const QVariant& value, int highest)
{
    const int n = int(NumberText::integerValue(value.toString()));
    return n >= 1 && n <= highest ? n : 1;
}
} // namespace

namespace MoodDiaryEntry {

QString createdAt(const QVariantMap& entry)
{
    return entry.value(createdAtKey).toString();
}

QString day(const QVariantMap& entry)
{
    return createdAt(entry).left(10);
}

int diaryId(const QVariantMap& entry)
{
    return int(NumberText::integerValue(entry.value(QStringLiteral("diary_id")).toString()));
}

bool isUploaded(const QVariantMap& entry)
{
    return diaryId(entry) > 0;
}

bool hasMeasurement(const QVariantMap& entry)
{
    return NumberText::integerValue(entry.value(QStringLiteral("measurement_id")).toString()) > 0;
}

int moodType(const QVariantMap& entry)
{
    return inRange(entry.value(QStringLiteral("mood_type")), 10);
}

int weatherType(const QVariantMap& entry)
{
    return inRange(entry.value(QStringLiteral("weather_type")), 8);
}

QVariantMap uploadRecord(const QVariantMap& entry, const QString& content)
{
    QVariantMap record;
    for (const char* key : {"user_id", "measurement_id", "weather_type", "mood_type", "local_created_at"})
        record.insert(QString::fromLatin1(key), entry.value(QString::fromLatin1(key)).toString());
    record.insert(QStringLiteral("content"), content);
    return record;
}

} // namespace MoodDiaryEntry

QVariantMap MoodDiaryEntry::withServerId(const QVariantMap& entry, const QVariant& uploadAnswer)
{
    const QVariantList ids = uploadAnswer.toMap().value(QStringLiteral("diary_ids")).toList();
    QVariantMap uploaded = entry;
    uploaded.insert(QStringLiteral("diary_id"),
                    NumberText::integer(ids.isEmpty() ? 0 : NumberText::integerValue(ids.first().toString())));
    return uploaded;
}
