#include "PlanStepRecord.h"

#include "platform/foundation/NumberText.h"

PlanStepRecord PlanStepRecord::fromMap(const QVariantMap& record)
{
    PlanStepRecord step;
    step.position = NumberText::intValue(record.value(QStringLiteral("position_of_day")));
    step.weight = PlanDecimal::fromVariant(record.value(QStringLiteral("weight")));
    step.bodyfat = PlanDecimal::fromVariant(record.value(QStringLiteral("bodyfat")));
    step.expectIntake = PlanDecimal::fromVariant(record.value(QStringLiteral("expect_intake_value")));
    step.expectConsume = PlanDecimal::fromVariant(record.value(QStringLiteral("expect_consume_value")));
    step.actualIntake = PlanDecimal::fromVariant(record.value(QStringLiteral("actual_intake_value")));
    step.actualConsume = PlanDecimal::fromVariant(record.value(QStringLiteral("actual_consume_value")));
    return step;
}

PlanDecimal PlanStepRecord::excess() const
{
    return (actualIntake - expectIntake) - (actualConsume - expectConsume);
}

bool PlanStepRecord::isActive() const
{
    return !actualIntake.isZero() || !actualConsume.isZero();
}

bool PlanStepRecord::isDone() const
{
    return isActive() && excess() <= PlanDecimal::fromInt(100);
}

bool PlanStepRecord::isActiveInWholeKcal() const
{
    return actualIntake.wholePart() != 0 || actualConsume.wholePart() != 0;
}

namespace PlanSteps {

PlanStepRecords fromList(const QVariantList& list)
{
    PlanStepRecords records;
    for (const QVariant& entry : list) {
        const PlanStepRecord record = PlanStepRecord::fromMap(entry.toMap());
        if (record.position >= 1 && record.position <= PlanStepRecord::kPlanDays)
            records.append(record);
    }
    return records;
}

PlanStepRecords forPhase(const PlanStepRecords& records, int phaseType)
{
    if (phaseType != 1 && phaseType != 2)
        return records;
    const int firstDay = phaseType == 1 ? 1 : 8;
    const int lastDay = firstDay + PlanStepRecord::kStageDays - 1;
    PlanStepRecords stage;
    for (const PlanStepRecord& record : records) {
        if (record.position > lastDay)
            break;
        if (record.position >= firstDay)
            stage.append(record);
    }
    return stage;
}

int stageLength(int phaseType)
{
    return phaseType == 1 || phaseType == 2 ? PlanStepRecord::kStageDays : PlanStepRecord::kPlanDays;
}

int completedDays(const PlanStepRecords& records, int phaseType)
{
    int done = 0;
    for (const PlanStepRecord& record : forPhase(records, phaseType))
        done += record.isDone() ? 1 : 0;
    return done;
}

bool goalReached(const PlanStepRecords& records, PlanDecimal intentWeight)
{
    if (records.isEmpty())
        return false;
    const PlanStepRecord& first = records.first();
    const PlanStepRecord& last = records.last();
    if (!intentWeight.isZero())
        return first.weight - last.weight >= intentWeight;
    return last.weight <= first.weight && last.bodyfat < first.bodyfat;
}

bool stageWentWell(const PlanStepRecords& records, int phaseType)
{
    int activeDays = 0;
    PlanDecimal excess;
    for (const PlanStepRecord& record : forPhase(records, phaseType)) {
        if (!record.isActive())
            continue;
        ++activeDays;
        excess = excess + record.excess();
    }
    return excess <= PlanDecimal::fromInt(700) && activeDays >= 6;
}

} // namespace PlanSteps
