#include "diary/rules/DiaryPaging.h"

#include "diary/rules/MoodDiaryEntry.h"

namespace DiaryPaging {

std::optional<DiaryPosition> newer(const MoodDiaryList& sections, DiaryPosition from)
{
    if (from.row > 0)
        return DiaryPosition{from.section, from.row - 1};
    for (int s = from.section - 1; s >= 0; --s) {
        if (sections.rowCount(s) > 0)
            return DiaryPosition{s, sections.rowCount(s) - 1};
    }
    return std::nullopt;
}

std::optional<DiaryPosition> older(const MoodDiaryList& sections, DiaryPosition from)
{
    if (from.row + 1 < sections.rowCount(from.section))
        return DiaryPosition{from.section, from.row + 1};
    for (int s = from.section + 1; s < sections.sectionCount(); ++s) {
        if (sections.rowCount(s) > 0)
            return DiaryPosition{s, 0};
    }
    return std::nullopt;
}

std::optional<AfterDelete> afterDelete(const MoodDiaryList& before, const MoodDiaryList& after, DiaryPosition at,
                                       const QString& deletedCreatedAt)
{
    if (after.isEmpty())
        return std::nullopt;
    const int lastSection = after.sectionCount() - 1;
    const QString newest = after.text(lastSection, after.rowCount(lastSection) - 1, MoodDiaryEntry::createdAtKey);
    // The deleted entry was the oldest of the list when everything left is newer: step back.
    const bool wasOldest = newest > deletedCreatedAt
                           || (at.section == before.sectionCount() - 1 && at.row == before.rowCount(at.section) - 1);
    if (wasOldest) {
        const DiaryPosition back = at.row > 0 ? DiaryPosition{at.section, at.row - 1}
                                              : DiaryPosition{at.section - 1, after.rowCount(at.section - 1) - 1};
        if (back.isIn(after))
            return AfterDelete{back, false};
        return AfterDelete{{lastSection, after.rowCount(lastSection) - 1}, false};
    }
    DiaryPosition next = at;
    if (at.row == before.rowCount(at.section) - 1 && after.sectionCount() == before.sectionCount())
        next = DiaryPosition{at.section + 1, 0};
    if (!next.isIn(after))
        return std::nullopt;
    return AfterDelete{next, true};
}

} // namespace DiaryPaging
