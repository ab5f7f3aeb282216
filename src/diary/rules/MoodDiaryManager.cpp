#include "diary/rules/MoodDiaryManager.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/NumberText.h"
#include "store/PropertyListFolder.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {
const QString kUploaded = QStringLiteral("uploadedFilePath");
const QString kNotUploaded = QStringLiteral("unUploadedFilePath");
const QString kMerged = QStringLiteral("currentUserAllDiries");
const QString kCreatedAt = QStringLiteral("local_created_at");

QString dayOf(const QVariant& entry)
{
    return entry.toMap().value(kCreatedAt).toString().left(10);
}

QVariantList flatten(const QVariantList& sections)
{
    QVariantList entries;
    for (const QVariant& section : sections)
        entries += section.toList();
    return entries;
}
} // namespace

MoodDiaryManager::MoodDiaryManager(const QString& userServerId)
    : m_userServerId(NumberText::integer(NumberText::integerValue(userServerId)))
{
}

QString MoodDiaryManager::createUserMoodDiaryDirectory() const
{
    const QString path = QDir(AppHome::documentsPath()).filePath(QStringLiteral("moodDiaryDirectory/") + m_userServerId);
    QDir().mkpath(path);
    return path;
}

QVariantList MoodDiaryManager::groupByDay(const QVariantList& entries)
{
    QVariantList sections;
    QVariantList section;
    for (const QVariant& entry : entries) {
        if (!section.isEmpty() && dayOf(section.first()) != dayOf(entry)) {
            sections.append(QVariant(section));
            section.clear();
        }
        section.append(entry);
    }
    if (!section.isEmpty())
        sections.append(QVariant(section));
    return sections;
}

bool MoodDiaryManager::saveAllMoodDiaries(const QVariantList& diaries) const
{
    const PropertyListFolder folder(createUserMoodDiaryDirectory());
    const QVariantList uploaded = groupByDay(diaries);
    folder.save(kUploaded, QVariant(uploaded));
    if (!QFile::exists(folder.filePath(kNotUploaded)))
        return folder.save(kMerged, QVariant(uploaded));
    QVariantList all = diaries + flatten(folder.readArray(kNotUploaded));
    std::stable_sort(all.begin(), all.end(), [](const QVariant& a, const QVariant& b) {
        return a.toMap().value(kCreatedAt).toString() > b.toMap().value(kCreatedAt).toString();
    });
    return folder.save(kMerged, QVariant(groupByDay(all)));
}

QVariantList MoodDiaryManager::getHasUploadedDiaries() const
{
    return PropertyListFolder(createUserMoodDiaryDirectory()).readArray(kUploaded);
}

QVariantList MoodDiaryManager::getUnUploadDiaries() const
{
    return PropertyListFolder(createUserMoodDiaryDirectory()).readArray(kNotUploaded);
}

QVariantList MoodDiaryManager::getCurrentAllDiaries() const
{
    return PropertyListFolder(createUserMoodDiaryDirectory()).readArray(kMerged);
}
