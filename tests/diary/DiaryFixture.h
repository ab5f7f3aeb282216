#pragma once

// Entries and file shapes the diary tests share.
#include <QFile>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace DiaryFixture {

inline QVariantMap entry(const QString& createdAt, int diaryId, const QString& measurementId = QStringLiteral("0"))
{
    return {{"diary_id", QString::number(diaryId)}, {"user_id", "42"},     {"measurement_id", measurementId},
            {"mood_type", "3"},                      {"weather_type", "2"}, {"content", "记 " + createdAt},
            {"local_created_at", createdAt}};
}

// Each section as its entries' "MM-dd HH:mm", joined by commas.
inline QStringList shape(const QVariantList& sections)
{
    QStringList out;
    for (const QVariant& section : sections) {
        QStringList day;
        for (const QVariant& e : section.toList())
            day << e.toMap().value("local_created_at").toString().mid(5, 11);
        out << day.join(QLatin1Char(','));
    }
    return out;
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace DiaryFixture
