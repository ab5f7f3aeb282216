#include "plans/PlanPageBack.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/ViewController.h"
#include "ui/AppContext.h"

namespace PlanPageBack {

void back(ViewController* page, Target target)
{
    NavigationController* navigation = page->navigationController();
    if (!navigation)
        return;
    if (AppContext::isFrom21PushMessage()) {
        AppContext::setIsFrom21PushMessage(false);
        navigation->popToRootViewController(true);
        return;
    }
    if (target == Target::Root) {
        navigation->popToRootViewController(true);
        return;
    }
    if (target == Target::PlanCalendar) {
        for (ViewController* screen : navigation->viewControllers()) {
            if (screen->objectName() == QLatin1String("FitnessMethodCalendarViewController")) {
                navigation->popToViewController(screen, true);
                return;
            }
        }
    }
    navigation->popViewController(true);
}

} // namespace PlanPageBack
