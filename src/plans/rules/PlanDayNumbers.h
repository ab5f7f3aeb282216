#pragma once

#include <QString>
#include <QVariantList>

// The calorie balance of one plan day as the day view shows it, from the plan's allowance and
// exercise target against what the diary recorded; whole kilocalories throughout.
struct PlanDayNumbers
{
    int allowance = 0;     // A: the day's intake allowance
    int target = 0;        // T: the day's consumption target
    int intake = 0;        // I: eaten, the six meals
    int consumption = 0;   // C: burned, the two sports

    // The plan item "measurement"'s "value" ([A, T]) and the eight diary lists ("calorie" each).
    static PlanDayNumbers fromDay(const QVariantList& planItems, const QVariantList& diaryLists);
    // Each diary list's calorie sum, items 1 to 8.
    static QList<int> listSums(const QVariantList& diaryLists);

    int surplus() const { return (intake - allowance) - (consumption - target); }
    bool overEating() const { return allowance - intake < 0; }
    bool overBurning() const { return target - consumption < 0; }
    // The big numbers: what is left, or the excess once past it.
    int leftNumber() const { return overEating() ? intake - allowance : allowance - intake; }
    int rightNumber() const { return overBurning() ? consumption - target : target - consumption; }
    // The rings: steps of the total drawn in the completed colour, never below 0.
    int leftRingSteps() const;
    int rightRingSteps() const;
    int leftRingTotal() const { return allowance == 0 ? 1 : allowance; }
    int rightRingTotal() const { return target == 0 ? 1 : target; }
    // The amount the food equivalent stands for.
    int foodAmount() const { return overEating() ? intake - allowance : leftRingSteps(); }
    bool showsSurplus() const { return surplus() > 100; }

    // "多出来的%d卡相当于%.2fkg脂肪哦！"
    QString surplusText() const;
    // The badge: today, a day with nothing recorded, else done or not.
    QString badgeImage(bool isToday) const;
};
