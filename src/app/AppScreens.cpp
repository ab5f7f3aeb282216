#include "app/AppScreens.h"

#include "account/ChoiceViewController.h"
#include "app/AppWiring.h"
#include "app/CommunityWiring.h"
#include "app/MainViewController.h"
#include "app/SignInScreenFactory.h"
#include "app/TabRootFactory.h"
#include "charts/ChartViewController.h"
#include "history/HistoryViewController.h"
#include "measure/DetectionViewController.h"
#include "platform/sdkpages/QQAuthorizationPage.h"
#include "people/MyViewController.h"
#include "profile/SetGoalViewController.h"
#include "profile/UserInfoViewController.h"
#include "reports/AnalysisViewController.h"
#include "store/QuenvarUserDefault.h"
#include "system/SystemViewController.h"
#include "ui/Destinations.h"

#include <QStringList>

namespace AppScreens {

void installHistoryScreens()
{
    Destinations::trendChart.install([] { return new ChartViewController; });
    Destinations::ownHistory.install([](const QVariant& days, const QString& userId) {
        // The signed-in user's own history; the dates are asked for by the screen.
        auto* history = new HistoryViewController;
        history->setUserId(QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("serverID")).toString());
        history->setAsksForDates(true);
        history->setProperty("totalArrayDayss", days);
        history->setProperty("userId", userId);
        return history;
    });
}

void installPeopleScreens()
{
    Destinations::personHistory.install(
        [](const QVariant& days, const QString& userId, const QVariantMap& userInfo, const QString& type) {
            // Another person's history, with the days the profile page has fetched for it.
            auto* history = new HistoryViewController;
            history->setTotalArrayDayss(days.toStringList());
            history->setUserId(userId);
            history->setUserInfo(userInfo);
            history->setType(type);
            return history;
        });
}

void install()
{
    AppWiring::install();
    SignInScreenFactory::setFactory([] { return new ChoiceViewController; });
    TabRootFactory::setFactory(0, [](MainViewController*) { return new DetectionViewController; });
    TabRootFactory::setFactory(1, [](MainViewController*) { return new AnalysisViewController; });
    installHistoryScreens();
    installPeopleScreens();
    CommunityWiring::installTabRoot();
    TabRootFactory::setFactory(3, [](MainViewController*) { return new SystemViewController; });
    TabRootFactory::setFactory(4, [](MainViewController* container) {
        auto* page = new MyViewController;
        page->setMyViewControllerDelegate(container);
        return page;
    });
    Destinations::goalSetting.install([] { return new SetGoalViewController; });
    Destinations::profileCompletionPage.install([] {
        const QVariantMap user = QuenvarUserDefault::GetCurrentUser();
        auto* form = new UserInfoViewController(user.value(QStringLiteral("nick_name")).toString(), false, user);
        form->setCompletesSignIn(true);
        return form;
    });
    Destinations::profilePage.install([](const QString& name, bool isAddUser, const QVariantMap& userInfo) {
        return new UserInfoViewController(name, isAddUser, userInfo);
    });
    // No QQ app answers here: QQ's own question stands in for it.
    QQAuthorizationPage::install();
}

} // namespace AppScreens
