#include "app/DietDiaryWiring.h"

#include "app/PlanPages.h"
#include "diet/diary/DietAndSportsMainViewController.h"
#include "diet/diary/DietAndSportsManuallyAddViewController.h"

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
    // The plan-day editor's manual records; the opener passes itself as "delegate".
    PlanPages::add(QStringLiteral("DietAndSportsManuallyAddViewController"), [](const QVariantMap& properties) -> ViewController* {
        auto* list = new DietAndSportsManuallyAddViewController;
        list->setTitle(properties.value(QStringLiteral("title")).toString());
        list->setDietAndSportsManuallyAddViewControllerDelegate(properties.value(QStringLiteral("delegate")).value<QObject*>());
        return list;
    });
}

} // namespace DietDiaryWiring
