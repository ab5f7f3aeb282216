#include "diet/rules/DiaryKinds.h"

#include "plans/rules/PlanDayKinds.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// The diary's picture of each kind.
constexpr const char* kIcons[DiaryKinds::count] = {
    "dietAndSports_main_breakfast",        "dietAndSports_main_morningTea", "dietAndSports_main_lunch",
    "dietAndSports_main_afternoonTea",     "dietAndSports_main_dinner",     "dietAndSports_main_supper",
    "dietAndSports_main_aerobicExercise",  "dietAndSports_main_anaerobicExercise",
};

const QString kSelectedTypeKey = QStringLiteral("dietAndSportsCurrentSelectedType");

bool validKind(int kind)
{
    return kind >= 0 && kind < DiaryKinds::count;
}

} // namespace

namespace DiaryKinds {

QString title(int kind)
{
    return validKind(kind) ? PlanDayKinds::byNumber(kind + 1).name : QString();
}

QString iconName(int kind)
{
    return validKind(kind) ? QString::fromLatin1(kIcons[kind]) : QString();
}

QString requestCode(int kind)
{
    return validKind(kind) ? PlanDayKinds::byNumber(kind + 1).planKey : QString();
}

QString itemIdKey(int kind)
{
    return isSport(kind) ? QStringLiteral("sport_id") : QStringLiteral("food_id");
}

QString totalKey(int kind)
{
    return isSport(kind) ? QStringLiteral("total_consume_calorie") : QStringLiteral("total_intake_calorie");
}

int selectedType()
{
    return NumberText::intValue(UserDefaults::standard().stringForKey(kSelectedTypeKey));
}

void setSelectedKind(int kind)
{
    UserDefaults::standard().setObject(NumberText::integer(kind + 1), kSelectedTypeKey);
    UserDefaults::standard().synchronize();
}

QString requestCodeOfSelectedType()
{
    return requestCode(selectedType() - 1);
}

bool selectedTypeIsSport()
{
    return selectedType() > firstSport;
}

} // namespace DiaryKinds
