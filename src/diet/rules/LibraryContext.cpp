#include "diet/rules/LibraryContext.h"

#include "diet/rules/DiaryKinds.h"
#include "plans/rules/PlanDayKinds.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"

namespace LibraryContext {

namespace {

QString preference(const char* key)
{
    return UserDefaults::standard().stringForKey(QLatin1String(key));
}

const QStringList& labels()
{
    static const QStringList all = [] {
        QStringList names;
        for (int number = 1; number <= PlanDayKinds::count; ++number)
            names << PlanDayKinds::byNumber(number).libraryName;
        return names;
    }();
    return all;
}

} // namespace

int currentSelectedType()
{
    return DiaryKinds::selectedType();
}

bool isSport(int selectedType)
{
    return selectedType > DiaryKinds::firstSport;
}

bool isSport()
{
    return isSport(currentSelectedType());
}

int currentRecordId()
{
    return NumberText::intValue(preference("dietAndSportsCurrentRecordId"));
}

float currentDayWeight()
{
    return NumberText::floatValue(preference("kDietAndSportsCurrentDayWeight"));
}

void keepCurrentDayWeight(double kilograms)
{
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(NumberText::sixDecimals(kilograms), QStringLiteral("kDietAndSportsCurrentDayWeight"));
    defaults.synchronize();
}

QString listLabel(int listIndex)
{
    return labels().value(listIndex);
}

QStringList pickerLabels(bool sport)
{
    return sport ? labels().mid(6) : labels().mid(0, 6);
}

QString mealCode(int meal)
{
    return meal >= 0 && meal < DiaryKinds::firstSport ? DiaryKinds::requestCode(meal) : QString();
}

QString sportCode(int kind)
{
    return DiaryKinds::requestCode(kind == 0 ? DiaryKinds::firstSport : DiaryKinds::firstSport + 1);
}

QString currentRequestCode()
{
    return DiaryKinds::requestCodeOfSelectedType();
}

} // namespace LibraryContext
