#include "diary/rules/DiaryOpening.h"

#include "diary/rules/MoodDiaryEntry.h"
#include "diary/rules/MoodDiaryManager.h"

namespace {
std::optional<DiaryOpening> openingAt(const MoodDiaryManager& diaries, const MoodDiaryList& merged, DiaryPosition inMerged)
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
    return openingAt(diaries, diaries.currentList(), inMerged);
}

std::optional<DiaryOpening> DiaryOpening::of(const MoodDiaryManager& diaries, const QString& createdAt,
                                             std::optional<DiaryPosition> shownAt)
{
    const MoodDiaryList merged = diaries.currentList();
    const std::optional<DiaryPosition> place = placeIn(merged, createdAt, shownAt);
    if (!place)
        return std::nullopt;
    return openingAt(diaries, merged, *place);
}

std::optional<DiaryPosition> DiaryOpening::placeIn(const MoodDiaryList& merged, const QString& createdAt,
                                                   std::optional<DiaryPosition> shownAt)
{
    if (shownAt && shownAt->isIn(merged) && merged.text(shownAt->section, shownAt->row, MoodDiaryEntry::createdAtKey) == createdAt)
        return shownAt;
    for (int s = 0; s < merged.sectionCount(); ++s) {
        for (int r = 0; r < merged.rowCount(s); ++r) {
            if (merged.text(s, r, MoodDiaryEntry::createdAtKey) == createdAt)
                return DiaryPosition{s, r};
        }
    }
    return std::nullopt;
}
