#include "diet/rules/LibraryContext.h"

#include "diet/rules/DiaryKinds.h"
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
    static const QStringList all{QStringLiteral("早餐"), QStringLiteral("上午茶"), QStringLiteral("午餐"),
                                 QStringLiteral("下午茶"), QStringLiteral("晚餐"), QStringLiteral("宵夜"),
                                 QStringLiteral("有氧运动"), QStringLiteral("无氧运动")};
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
