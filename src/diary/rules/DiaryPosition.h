#pragma once

#include "diary/rules/MoodDiaryList.h"

#include <QVariantList>
#include <QVariantMap>

#include <optional>

// A place in a diary file as stored: the day section and the row within it, both from 0.
struct DiaryPosition {
    int section = 0;
    int row = 0;

    bool operator==(const DiaryPosition& o) const { return section == o.section && row == o.row; }
    bool operator!=(const DiaryPosition& o) const { return !(*this == o); }

    // The entry there, or nothing when the position names none.
    std::optional<QVariantMap> entryIn(const QVariantList& sections) const
    {
        if (section < 0 || section >= sections.size())
            return std::nullopt;
        const QVariantList rows = sections.at(section).toList();
        if (row < 0 || row >= rows.size())
            return std::nullopt;
        return rows.at(row).toMap();
    }
    bool isIn(const MoodDiaryList& list) const { return row >= 0 && row < list.rowCount(section); }
    std::optional<QVariantMap> entryIn(const MoodDiaryList& list) const
    {
        return isIn(list) ? std::optional<QVariantMap>(list.entry(section, row)) : std::nullopt;
    }
};
