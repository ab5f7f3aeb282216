#include "diary/rules/DiaryOpening.h"

#include "diary/rules/MoodDiaryEntry.h"
#include "diary/rules/MoodDiaryManager.h"

namespace {
std::optional<DiaryOpening> openingAt(const MoodDiaryManager& diaries, const QVariantList& merged, DiaryPosition inMerged)
{
    const std::optional<QVariantMap> entry = inMerged.entryIn(merged);
    if (!entry)
        return std::nullopt;
    DiaryOpening opening{*entry, inMerged, {}, {}};
    const bool uploaded = MoodDiaryEntry::isUploaded(*entry);
    const QVariantList file = uploaded ? diaries.getHasUploadedDiaries() : diaries.getUnUploadDiaries();
    if (const auto found = MoodDiaryManager::positionOf(file, MoodDiaryEntry::createdAt(*entry)))
        (uploaded ? opening.inUploaded : opening.inUnUpload) = *found;
    return opening;
}
} // namespace

std::optional<DiaryOpening> DiaryOpening::at(const MoodDiaryManager& diaries, DiaryPosition inMerged)
{
    return openingAt(diaries, diaries.getCurrentAllDiaries(), inMerged);
}

std::optional<DiaryOpening> DiaryOpening::ofDay(const MoodDiaryManager& diaries, const QString& day, int row)
{
    const QVariantList merged = diaries.getCurrentAllDiaries();
    for (int s = 0; s < merged.size(); ++s) {
        const QVariantList rows = merged.at(s).toList();
        if (!rows.isEmpty() && MoodDiaryEntry::day(rows.first().toMap()) == day)
            return openingAt(diaries, merged, DiaryPosition{s, row});
    }
    return std::nullopt;
}
