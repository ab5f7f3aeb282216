#pragma once

#include "EnergyText.h"
#include "PlanStepRecord.h"

#include <QString>

// The report's calorie contrast: expected and actual intake and consumption summed over the
// active days of the reported stage or plan, as four bars up to 70 points high.
struct PlanCalorieBars
{
    enum Bar { ExpectIntake, ActualIntake, ExpectConsume, ActualConsume, BarCount };

    int totals[BarCount] = {0, 0, 0, 0};  // kcal, whole

    static PlanCalorieBars forPhase(const PlanStepRecords& records, int phaseType);

    struct Shown
    {
        double height = 0;
        QString label;
    };
    // Nothing shows without an expected intake; kilojoules keep the whole part of kcal x 4.185.
    Shown shown(Bar bar, EnergyUnit unit) const;

    static constexpr double kTallest = 70;
};
