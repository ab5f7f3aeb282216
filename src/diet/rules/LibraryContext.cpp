#include "diet/rules/LibraryContext.h"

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

const QStringList& codes()
{
    static const QStringList all{QStringLiteral("breakfast"), QStringLiteral("morning_tea"), QStringLiteral("lunch"),
                                 QStringLiteral("afternoon_tea"), QStringLiteral("dinner"), QStringLiteral("supper"),
                                 QStringLiteral("aerobic"), QStringLiteral("anaerobic")};
    return all;
}

} // namespace

int currentSelectedType()
{
    return NumberText::intValue(preference("dietAndSportsCurrentSelectedType"));
}

bool isSport(int selectedType)
{
    return selectedType > 6;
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
    return meal >= 0 && meal < 6 ? codes().at(meal) : QString();
}

QString sportCode(int kind)
{
    return kind == 0 ? codes().at(6) : codes().at(7);
}

QString currentRequestCode()
{
    return codes().value(currentSelectedType() - 1);
}

} // namespace LibraryContext
