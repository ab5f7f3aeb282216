#include "diet/rules/DiaryKinds.h"

#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"

namespace {

struct KindNames
{
    const char* title;
    const char* icon;
    const char* code;
};

constexpr KindNames kKindNames[DiaryKinds::count] = {
    {"早餐", "dietAndSports_main_breakfast", "breakfast"},
    {"上午茶", "dietAndSports_main_morningTea", "morning_tea"},
    {"午餐", "dietAndSports_main_lunch", "lunch"},
    {"下午茶", "dietAndSports_main_afternoonTea", "afternoon_tea"},
    {"晚餐", "dietAndSports_main_dinner", "dinner"},
    {"夜宵", "dietAndSports_main_supper", "supper"},
    {"有氧运动", "dietAndSports_main_aerobicExercise", "aerobic"},
    {"无氧运动", "dietAndSports_main_anaerobicExercise", "anaerobic"},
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
    return validKind(kind) ? QString::fromUtf8(kKindNames[kind].title) : QString();
}

QString iconName(int kind)
{
    return validKind(kind) ? QString::fromLatin1(kKindNames[kind].icon) : QString();
}

QString requestCode(int kind)
{
    return validKind(kind) ? QString::fromLatin1(kKindNames[kind].code) : QString();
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
