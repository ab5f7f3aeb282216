#include "PlanCalorieBars.h"

#include "platform/foundation/NumberText.h"

#include <algorithm>

PlanCalorieBars PlanCalorieBars::forPhase(const PlanStepRecords& records, int phaseType)
{
    PlanCalorieBars bars;
    for (const PlanStepRecord& record : PlanSteps::forPhase(records, phaseType)) {
        if (!record.isActiveInWholeKcal())
            continue;
        bars.totals[ExpectIntake] += int(record.expectIntake.wholePart());
        bars.totals[ActualIntake] += int(record.actualIntake.wholePart());
        bars.totals[ExpectConsume] += int(record.expectConsume.wholePart());
        bars.totals[ActualConsume] += int(record.actualConsume.wholePart());
    }
    return bars;
}

PlanCalorieBars::Shown PlanCalorieBars::shown(Bar bar, EnergyUnit unit) const
{
    if (totals[ExpectIntake] == 0)
        return {};
    int shownTotals[BarCount];
    for (int i = 0; i < BarCount; ++i)
        shownTotals[i] = unit == EnergyUnit::Kilojoules ? int(totals[i] * 4.185) : totals[i];
    const int largest = *std::max_element(shownTotals, shownTotals + BarCount);
    const double height = largest > 0 ? std::max(0.0, double(shownTotals[bar]) / largest * kTallest) : 0;
    return {height, NumberText::integer(shownTotals[bar])};
}
