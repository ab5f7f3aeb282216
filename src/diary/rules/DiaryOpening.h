#pragma once

#include "diary/rules/DiaryPosition.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class MoodDiaryManager;

// What the entry page is opened with: the entry, its place in the merged list and its place in
// the file of its kind (the other pair stays at 0), all read afresh from the files.
struct DiaryOpening {
    QVariantMap entry;
    DiaryPosition inMerged;
    DiaryPosition inUploaded;
    DiaryPosition inUnUpload;

    // The entry at a place in the merged list.
    static std::optional<DiaryOpening> at(const MoodDiaryManager& diaries, DiaryPosition inMerged);
    // The entry of that "local_created_at", wherever it stands now; nothing once it is gone.
    // Entries written within one second share it: the one at `shownAt`, when it has it, is
    // the one meant.
    static std::optional<DiaryOpening> of(const MoodDiaryManager& diaries, const QString& createdAt,
                                          std::optional<DiaryPosition> shownAt = std::nullopt);
    // Where the entry of that "local_created_at" stands in a merged list, `shownAt` first.
    static std::optional<DiaryPosition> placeIn(const MoodDiaryList& merged, const QString& createdAt,
                                                std::optional<DiaryPosition> shownAt = std::nullopt);
};
