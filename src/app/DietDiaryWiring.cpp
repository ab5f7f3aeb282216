#include "app/DietDiaryWiring.h"

#include "app/PlanPages.h"
#include "diet/diary/DietAndSportsMainViewController.h"

namespace DietDiaryWiring {

void install()
{
    PlanPages::add(QStringLiteral("DietAndSportsMainViewController"), [](const QVariantMap& properties) -> ViewController* {
        auto* page = new DietAndSportsMainViewController;
        page->setFirstRecordDateStr(properties.value(QStringLiteral("firstRecordDateStr")).toString());
        page->setCurrentDateStr(properties.value(QStringLiteral("currentDateStr")).toString());
        page->setDaysValueArray(properties.value(QStringLiteral("daysValueArray")).toList());
        return page;
    });
}

} // namespace DietDiaryWiring
