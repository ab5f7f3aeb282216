#pragma once

#include "PlanDecimal.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

// One day of a 21-day plan as the server's "details_step" lists it.
struct PlanStepRecord
{
    int position = 0;  // plan day, 1 to 21
    PlanDecimal weight;
    PlanDecimal bodyfat;
    PlanDecimal expectIntake;
    PlanDecimal expectConsume;
    PlanDecimal actualIntake;
    PlanDecimal actualConsume;

    static PlanStepRecord fromMap(const QVariantMap& record);

    // Net surplus over the plan: eating more is made good by exercising as much more.
    PlanDecimal excess() const;
    // Something was recorded for the day.
    bool isActive() const;
    // Recorded, and at most 100 kcal over the plan.
    bool isDone() const;
    // As the calorie bars read the day: whole kilocalories.
    bool isActiveInWholeKcal() const;

    static constexpr int kPlanDays = 21;
    static constexpr int kStageDays = 7;
};

using PlanStepRecords = QList<PlanStepRecord>;

namespace PlanSteps {

// The records in the server's order; a record whose day lies outside 1 to 21 is dropped, as
// every plan page ignores it.
PlanStepRecords fromList(const QVariantList& list);

// The records a stage report looks at: stage 1 up to the first record after day 7; stage 2
// days 8 to 14 (earlier days passed over) up to the first after day 14; the whole plan (3) and
// history mode (0) every record.
PlanStepRecords forPhase(const PlanStepRecords& records, int phaseType);
// 7 for a stage, 21 for the whole plan and history mode.
int stageLength(int phaseType);

// Done days among the phase's records.
int completedDays(const PlanStepRecords& records, int phaseType);

// The goal: with a planned loss, first weight - last weight reaches it; without, a weight not
// above the first and less body fat than at first. No records: missed.
bool goalReached(const PlanStepRecords& records, PlanDecimal intentWeight);

// A stage went well with at most 700 kcal over the plan on its active days and 6 or more of them.
bool stageWentWell(const PlanStepRecords& records, int phaseType);

} // namespace PlanSteps
