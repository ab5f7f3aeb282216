#include "app/AppWiring.h"

#include "account/BRegisterViewController.h"
#include "account/FillInUserInfoForQQLoginViewController.h"
#include "account/ModifyPassWordViewController.h"
#include "account/RegisterViewController.h"
#include "account/RegisterWithQQInformationViewController.h"
#include "api/OwnServerAddress.h"
#include "app/AppDelegate.h"
#include "app/SignInScreenFactory.h"
#include "app/FoodSubmissionWiring.h"
#include "app/CircleWiring.h"
#include "app/CommunityWiring.h"
#include "app/ChatTakeOverWatch.h"
#include "api/SessionEnd.h"
#include "ui/SignInScreenRoute.h"
#include "app/ChatWiring.h"
#include "app/CircleAdminWiring.h"
#include "app/LockViewController.h"
#include "app/MainViewController.h"
#include "app/DietDiaryWiring.h"
#include "app/ExpertWiring.h"
#include "app/MoodDiaryWiring.h"
#include "app/FoodLibraryWiring.h"
#include "app/PlanPages.h"
#include "app/PlanWiring.h"
#include "app/PostListWiring.h"
#include "app/PostDetailsWiring.h"
#include "app/SetAppStartViewController.h"
#include "community/rules/GoneCircles.h"
#include "community/rules/GonePosts.h"
#include "measure/CommonHelpMeasure.h"
#include "measure/VisitorViewController.h"
#include "people/FamilyAndFriendInfoViewController.h"
#include "people/rules/Friend.h"
#include "platform/kit/ImageDownloader.h"
#include "profile/UserInfoViewController.h"
#include "profile/WaistHipRatioExplainViewController.h"
#include "reports/AnalysisReportBaseViewController.h"
#include "scale/rules/BLEAPI.h"
#include "scale/BindDeviceExplainViewController.h"
#include "scale/BindDeviceViewController.h"
#include "scale/MyDeviceViewController.h"
#include "system/VoiceViewController.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppContext.h"
#include "ui/AppScaleLink.h"
#include "ui/Destinations.h"
#include "ui/QuenvarBaseUINavigationController.h"  // before the container, which holds stacks by QPointer
#include "ui/SignOutHooks.h"

#include <QCoreApplication>

namespace AppWiring {

namespace {

template <typename Screen>
ViewController* makeScreen()
{
    return new Screen;
}

void installScaleLink()
{
    AppScaleLink::installLink({[](bool showing) { BLEAPI::defaultBLEAPI()->setCurrentView(showing); },
                               [] {
                                   // Bluetooth starts when a scale screen needs it: becoming active
                                   // over the sign-in screen starts nothing, as on the phone.
                                   BLEAPI* link = BLEAPI::defaultBLEAPI();
                                   if (link->cm() || link->ido())
                                       link->connectBLE();
                               },
                               [] {
                                   // A link that never started Bluetooth has nothing to end:
                                   // resigning over the sign-in screen, or at the quit, starts none.
                                   BLEAPI* link = BLEAPI::defaultBLEAPI();
                                   if (link->cm())
                                       link->disconnectBLE();
                               },
                               [] { BLEAPI::defaultBLEAPI()->endLinkBeforeQuitting(); },
                               [](bool inBackground) { BLEAPI::defaultBLEAPI()->setInBackground(inBackground); }});
    SignOutHooks::installScaleLinkRelease([] {
        // A link that never started Bluetooth holds nothing; disconnecting would start it (the
        // launch's first tab releases the link before anything was linked).
        BLEAPI* link = BLEAPI::defaultBLEAPI();
        if (link->cm())
            link->disconnectBLE();
    });
}

} // namespace

void install()
{
    installScaleLink();
    ChatTakeOverWatch::install();
    SessionEnd::setHandler([](const QString& words) { SignInScreenRoute::serverEndedSession(words); });
    // Where circle pages tell the lists of other tabs that a circle is gone: the application's.
    if (!GoneCircles::installed())
        GoneCircles::install(new GoneCircles(QCoreApplication::instance()));
    // Where requests tell every post list that a post is gone, also after their page was left.
    if (!GonePosts::installed())
        GonePosts::install(new GonePosts(QCoreApplication::instance()));
    ImageDownloader::setMovedAddress(&OwnServerAddress::movedAddress);
    AppContext::setHealthStoreSource([] { return AppDelegate::sharedAppDelegate()->healthStore(); });
    AppContext::setLatestMeasurementRefresh(&CommonHelp::getCurrentUserLastMeasurementData);
    // One sign-in screen for every road to it: the app's (SignInScreenFactory).
    Destinations::signInScreen.install([] { return SignInScreenFactory::make(); });
    Destinations::mainScreen.install(&makeScreen<MainViewController>);
    Destinations::bindDevicePage.install([](int fromControllerType) {
        auto* page = new BindDeviceViewController;
        page->setFromControllerType(fromControllerType);
        return page;
    });
    Destinations::bindDeviceExplanation.install(&makeScreen<BindDeviceExplainViewController>);
    Destinations::registerPage.install(&makeScreen<RegisterViewController>);
    Destinations::newQQUserProfilePage.install(&makeScreen<FillInUserInfoForQQLoginViewController>);
    Destinations::qqInformationRegisterPage.install(&makeScreen<RegisterWithQQInformationViewController>);
    Destinations::passwordChangePage.install(&makeScreen<ModifyPassWordViewController>);
    Destinations::phoneBindingPage.install([](const QVariantMap& registration) {
        return new BRegisterViewController(registration);
    });
    Destinations::ownProfilePage.install([] {
        const QVariantMap user = QuenvarUserDefault::GetCurrentUser();
        return new UserInfoViewController(user.value(QStringLiteral("nick_name")).toString(), false, user);
    });
    Destinations::waistHipRatioExplanation.install(&makeScreen<WaistHipRatioExplainViewController>);
    Destinations::babyModeExplanation.install(&makeScreen<BabyPatternExplainViewController>);
    Destinations::visitorPage.install(&makeScreen<VisitorViewController>);
    Destinations::relationProfilePage.install(
        [](const QVariantList& purview, int goType, const QString& type, const QVariantMap& info) {
            auto* page = new FamilyAndFriendInfoViewController;
            page->setPurview(purview);
            page->setGoType(goType);
            page->setType(type);
            if (type == QLatin1String("2"))
                page->setFriendInfo(Friend(info));
            else
                page->setFamilyInfo(info);
            return page;
        });
    Destinations::measurementReport.install(
        [](const QStringList& measuredData, const QStringList& userInfo, const QString& score) {
            auto* report = new AnalysisReportBaseViewController;
            report->setSingleMeasurementDataFromDiary(measuredData);
            report->setSingleMeasurementUserInfoFromDiary(userInfo);
            report->setSingleMeasurementScoreFromDiary(score);
            return report;
        });
    Destinations::myDevicesPage.install(&makeScreen<MyDeviceViewController>);
    Destinations::passcodeSettings.install(&makeScreen<LockViewController>);
    Destinations::startTabSetting.install(&makeScreen<SetAppStartViewController>);
    DietDiaryWiring::install();
    FoodLibraryWiring::install();
    FoodSubmissionWiring::install();
    PlanPages::install();
    MoodDiaryWiring::install();
    PlanWiring::install();
    CommunityWiring::install();
    CircleWiring::install();
    PostDetailsWiring::install();
    ChatWiring::install();
    ExpertWiring::install();
    PostListWiring::install();
    CircleAdminWiring::install();
}

} // namespace AppWiring
