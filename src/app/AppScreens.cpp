#include "app/AppScreens.h"

#include "account/AccountDestinations.h"
#include "account/ChoiceViewController.h"
#include "app/MainViewController.h"
#include "app/SignInScreenFactory.h"
#include "app/TabRootFactory.h"
#include "history/HistoryEntries.h"
#include "measure/DetectionViewController.h"
#include "measure/ManualEntryViewController.h"
#include "platform/sdk/QQAuthorizationPage.h"
#include "people/MyViewController.h"
#include "people/PeopleDestinations.h"
#include "people/PeopleEntries.h"
#include "profile/SetGoalViewController.h"
#include "profile/UserInfoViewController.h"
#include "profile/WaistHipRatioExplainViewController.h"
#include "reports/AnalysisViewController.h"
#include "store/QuenvarUserDefault.h"
#include "system/SystemViewController.h"

void AppScreens::install()
{
    SignInScreenFactory::setFactory([] { return new ChoiceViewController; });
    TabRootFactory::setFactory(0, [](MainViewController*) { return new DetectionViewController; });
    TabRootFactory::setFactory(1, [](MainViewController*) { return new AnalysisViewController; });
    HistoryEntries::install();
    PeopleEntries::install();
    TabRootFactory::setFactory(3, [](MainViewController*) { return new SystemViewController; });
    TabRootFactory::setFactory(4, [](MainViewController* container) {
        auto* page = new MyViewController;
        page->setMyViewControllerDelegate(container);
        return page;
    });
    ManualEntryViewController::setWaistHipRatioExplainScreenFactory([] { return new WaistHipRatioExplainViewController; });
    AnalysisViewController::setDestinationFactory(QStringLiteral("SetGoalViewController"),
                                                  [] { return new SetGoalViewController; });
    AccountDestinations::setProfileCompletionPageFactory([] {
        const QVariantMap user = QuenvarUserDefault::GetCurrentUser();
        auto* form = new UserInfoViewController(user.value(QStringLiteral("nick_name")).toString(), false, user);
        form->setCompletesSignIn(true);
        return form;
    });
    PeopleDestinations::setFactory(QStringLiteral("UserInfoViewController"), [](const QVariantMap& inputs) {
        return new UserInfoViewController(inputs.value(QStringLiteral("name")).toString(),
                                          inputs.value(QStringLiteral("isAddUser")).toBool(),
                                          inputs.value(QStringLiteral("userInfo")).toMap());
    });
    // No QQ app answers here: QQ's own question stands in for it.
    QQAuthorizationPage::install();
}
