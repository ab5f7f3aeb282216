#include "diary/rules/DiaryPaging.h"

#include "diary/rules/MoodDiaryEntry.h"

namespace {
int rowsIn(const QVariantList& sections, int section)
{
    return section >= 0 && section < sections.size() ? int(sections.at(section).toList().size()) : 0;
}
} // namespace

namespace DiaryPaging {

std::optional<DiaryPosition> newer(const QVariantList& sections, DiaryPosition from)
{
    if (from.row > 0)
        return DiaryPosition{from.section, from.row - 1};
    for (int s = from.section - 1; s >= 0; --s) {
        if (rowsIn(sections, s) > 0)
            return DiaryPosition{s, rowsIn(sections, s) - 1};
    }
    return std::nullopt;
}

std::optional<DiaryPosition> older(const QVariantList& sections, DiaryPosition from)
{
    if (from.row + 1 < rowsIn(sections, from.section))
        return DiaryPosition{from.section, from.row + 1};
    for (int s = from.section + 1; s < sections.size(); ++s) {
        if (rowsIn(sections, s) > 0)
            return DiaryPosition{s, 0};
    }
    return std::nullopt;
}

std::optional<AfterDelete> afterDelete(const QVariantList& before, const QVariantList& after, DiaryPosition at,
                                       const QString& deletedCreatedAt)
{
    if (after.isEmpty())
        return std::nullopt;
    const QVariantList lastSection = after.last().toList();
    const QString newest = lastSection.isEmpty() ? QString() : MoodDiaryEntry::createdAt(lastSection.last().toMap());
    // The deleted entry was the oldest of the list when everything left is newer: step back.
    const bool wasOldest = newest > deletedCreatedAt
                           || (at.section == before.size() - 1 && at.row == rowsIn(before, at.section) - 1);
    if (wasOldest) {
        const DiaryPosition back = at.row > 0 ? DiaryPosition{at.section, at.row - 1}
                                              : DiaryPosition{at.section - 1, rowsIn(after, at.section - 1) - 1};
        if (back.entryIn(after))
            return AfterDelete{back, false};
        const int last = int(after.size()) - 1;
        return AfterDelete{{last, rowsIn(after, last) - 1}, false};
    }
    DiaryPosition next = at;
    if (at.row == rowsIn(before, at.section) - 1 && after.size() == before.size())
        next = DiaryPosition{at.section + 1, 0};
    if (!next.entryIn(after))
        return std::nullopt;
    return AfterDelete{next, true};
}

} // namespace DiaryPaging
