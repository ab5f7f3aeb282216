#pragma once

#include "diary/rules/DiaryPosition.h"
#include "diary/rules/MoodDiaryList.h"

#include <QString>

#include <optional>

// Moving through the merged list (day sections, newest first) from one entry to its neighbour.
namespace DiaryPaging {

// The next newer entry; nothing at the newest.
std::optional<DiaryPosition> newer(const MoodDiaryList& sections, DiaryPosition from);
// The next older entry; nothing at the oldest.
std::optional<DiaryPosition> older(const MoodDiaryList& sections, DiaryPosition from);

// Where the page goes after the entry at `at` was deleted: the entry that took its place, the
// first of the next day, or, when it was the oldest, the one before it (forward false). Nothing
// when the list is left empty.
struct AfterDelete {
    DiaryPosition position;
    bool forward = true;
};
std::optional<AfterDelete> afterDelete(const MoodDiaryList& before, const MoodDiaryList& after, DiaryPosition at,
                                       const QString& deletedCreatedAt);

} // namespace DiaryPaging
