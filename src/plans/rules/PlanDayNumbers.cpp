#include "PlanDayNumbers.h"

#include "FoodEquivalents.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>

PlanDayNumbers PlanDayNumbers::fromDay(const QVariantList& planItems, const QVariantList& diaryLists)
{
    PlanDayNumbers day;
    const QVariantList value =
        planItems.value(0).toMap().value(QStringLiteral("measurement")).toMap().value(QStringLiteral("value")).toList();
    day.allowance = NumberText::intValue(value.value(0));
    day.target = NumberText::intValue(value.value(1));
    const QList<int> sums = listSums(diaryLists);
    for (int item = 0; item < sums.size(); ++item)
        (item < 6 ? day.intake : day.consumption) += sums.at(item);
    return day;
}

QList<int> PlanDayNumbers::listSums(const QVariantList& diaryLists)
{
    QList<int> sums;
    for (int item = 0; item < 8; ++item) {
        int sum = 0;
        for (const QVariant& record : diaryLists.value(item).toList())
            sum += NumberText::intValue(record.toMap().value(QStringLiteral("calorie")));
        sums.append(sum);
    }
    return sums;
}

int PlanDayNumbers::leftRingSteps() const
{
    return std::max(0, overEating() ? 2 * allowance - intake : allowance - intake);
}

int PlanDayNumbers::rightRingSteps() const
{
    return std::max(0, overBurning() ? 2 * target - consumption : target - consumption);
}

QString PlanDayNumbers::surplusText() const
{
    return NumberText::format("多出来的%d卡相当于%.2fkg脂肪哦！", surplus(), FoodEquivalents::fatKilograms(surplus()));
}

QString PlanDayNumbers::badgeImage(bool isToday) const
{
    if (isToday)
        return QStringLiteral("fitnessMethod_inThePlanned.png");
    if (intake == 0 && consumption == 0)
        return QStringLiteral("fitnessMethod_notInThePlanned.png");
    return showsSurplus() ? QStringLiteral("fitnessMethod_planFinished.png") : QStringLiteral("fitnessMethod_plansToComplete.png");
}
