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
    // The row-th entry of a day ("yyyy-MM-dd"), as the calendar lists them.
    static std::optional<DiaryOpening> ofDay(const MoodDiaryManager& diaries, const QString& day, int row);
};
