#include "ui/Destinations.h"

#include "ui/DestinationPlaceholder.h"
#include "ui/PlaceholderViewController.h"

#include <QStringList>

Destination<>& Destinations::signInScreen()
{
    static Destination<> slot(DestinationPlaceholder::carrying<>("ChoiceViewController", {}));
    return slot;
}

Destination<>& Destinations::mainScreen()
{
    static Destination<> slot(DestinationPlaceholder::carrying<>("MainViewController", {}));
    return slot;
}

Destination<>& Destinations::circleManagerHome()
{
    static Destination<> slot(DestinationPlaceholder::carrying<>("CircleTheMainViewController", {}));
    return slot;
}

Destination<int>& Destinations::bindDevicePage()
{
    static Destination<int> slot(DestinationPlaceholder::carrying<int>("BindDeviceViewController", {"fromControllerType"}));
    return slot;
}

Destination<>& Destinations::bindDeviceExplanation()
{
    static Destination<> slot(DestinationPlaceholder::carrying<>("BindDeviceExplainViewController", {}));
    return slot;
}

Destination<>& Destinations::registerPage()
{
    static Destination<> slot(DestinationPlaceholder::carrying<>("RegisterViewController", {}));
    return slot;
}

Destination<>& Destinations::newQQUserProfilePage()
{
    static Destination<> slot(DestinationPlaceholder::carrying<>("FillInUserInfoForQQLoginViewController", {}));
    return slot;
}

Destination<>& Destinations::qqInformationRegisterPage()
{
    static Destination<> slot(DestinationPlaceholder::carrying<>("RegisterWithQQInformationViewController", {}));
    return slot;
}

Destination<>& Destinations::profileCompletionPage()
{
    static Destination<> slot(DestinationPlaceholder::carrying<>("UserInfoViewController", {}));
    return slot;
}

Destination<>& Destinations::passwordChangePage()
{
    static Destination<> slot(DestinationPlaceholder::carrying<>("ModifyPassWordViewController", {}));
    return slot;
}

Destination<QVariantMap>& Destinations::phoneBindingPage()
{
    static Destination<QVariantMap> slot(DestinationPlaceholder::carrying<QVariantMap>("BRegisterViewController", {"infoDic"}));
    return slot;
}

Destination<>& Destinations::ownProfilePage()
{
    static Destination<> slot(DestinationPlaceholder::carrying<>("UserInfoViewController", {}));
    return slot;
}

Destination<QString, bool, QVariantMap>& Destinations::profilePage()
{
    static Destination<QString, bool, QVariantMap> slot(DestinationPlaceholder::carrying<QString, bool, QVariantMap>("UserInfoViewController", {"name", "isAddUser", "userInfo"}));
    return slot;
}

Destination<>& Destinations::waistHipRatioExplanation()
{
    static Destination<> slot(DestinationPlaceholder::carrying<>("WaistHipRatioExplainViewController", {}));
    return slot;
}

Destination<>& Destinations::babyModeExplanation()
{
    static Destination<> slot(DestinationPlaceholder::carrying<>("BabyPatternExplainViewController", {}));
    return slot;
}

Destination<>& Destinations::visitorPage()
{
    static Destination<> slot(DestinationPlaceholder::carrying<>("VisitorViewController", {}));
    return slot;
}

Destination<QVariantList, int, QString, QVariantMap>& Destinations::relationProfilePage()
{
    static Destination<QVariantList, int, QString, QVariantMap> slot(DestinationPlaceholder::carrying<QVariantList, int, QString, QVariantMap>("FamilyAndFriendInfoViewController", {"purview", "goType", "type", "info"}));
    return slot;
}

Destination<QVariant, QString, QVariantMap, QString>& Destinations::personHistory()
{
    static Destination<QVariant, QString, QVariantMap, QString> slot(DestinationPlaceholder::carrying<QVariant, QString, QVariantMap, QString>("HistoryViewController", {"totalArrayDayss", "userId", "userInfo", "type"}));
    return slot;
}

Destination<QVariant, QString>& Destinations::ownHistory()
{
    static Destination<QVariant, QString> slot(DestinationPlaceholder::carrying<QVariant, QString>("HistoryViewController", {"totalArrayDayss", "userId"}));
    return slot;
}

Destination<>& Destinations::trendChart()
{
    static Destination<> slot(DestinationPlaceholder::carrying<>("ChartViewController", {}));
    return slot;
}

Destination<>& Destinations::goalSetting()
{
    static Destination<> slot(DestinationPlaceholder::carrying<>("SetGoalViewController", {}));
    return slot;
}

Destination<>& Destinations::moodDiary()
{
    static Destination<> slot(DestinationPlaceholder::carrying<>("MoodDiaryViewController", {}));
    return slot;
}

Destination<QStringList, QStringList, QString>& Destinations::measurementReport()
{
    static Destination<QStringList, QStringList, QString> slot(DestinationPlaceholder::carrying<QStringList, QStringList, QString>("AnalysisReportBaseViewController", {"measuredData", "userInfo", "score"}));
    return slot;
}

Destination<>& Destinations::myDevicesPage()
{
    static Destination<> slot(DestinationPlaceholder::carrying<>("MyDeviceViewController", {}));
    return slot;
}

Destination<>& Destinations::passcodeSettings()
{
    static Destination<> slot(DestinationPlaceholder::carrying<>("LockViewController", {}));
    return slot;
}

Destination<>& Destinations::startTabSetting()
{
    static Destination<> slot(DestinationPlaceholder::carrying<>("SetAppStartViewController", {}));
    return slot;
}

Destination<QString, QString>& Destinations::postsList()
{
    static Destination<QString, QString> slot(DestinationPlaceholder::carrying<QString, QString>("PostsListViewController", {"listCategory", "view_id"}));
    return slot;
}

Destination<QString>& Destinations::followedCirclesAndExperts()
{
    static Destination<QString> slot(DestinationPlaceholder::carrying<QString>("FocusOnCircleAndHealthExpertsViewController", {"userId"}));
    return slot;
}

Destination<QVariantMap>& Destinations::clubEssenceAndServe()
{
    static Destination<QVariantMap> slot(DestinationPlaceholder::carrying<QVariantMap>("ClubEssenceAndServeViewController", {"circle"}));
    return slot;
}

Destination<QVariantMap>& Destinations::createdCircleHome()
{
    static Destination<QVariantMap> slot(DestinationPlaceholder::carrying<QVariantMap>("CreatedCircleHomeViewController", {"circle"}));
    return slot;
}

Destination<QString>& Destinations::healthExpertDetails()
{
    static Destination<QString> slot(DestinationPlaceholder::carrying<QString>("HealthExpertsDetailsViewController", {"expertId"}));
    return slot;
}

Destination<QVariantMap>& Destinations::circleDetails()
{
    static Destination<QVariantMap> slot(DestinationPlaceholder::carrying<QVariantMap>("CircleDetailsViewController", {"circle"}));
    return slot;
}

// Titled after the partner's chat, as the chat screen will be.
Destination<QString, QString, QString>& Destinations::chat()
{
    static Destination<QString, QString, QString> slot(
        [](const QString&, const QString& title, const QString&) { return new PlaceholderViewController(title); });
    return slot;
}

Destination<>& Destinations::systemMessages()
{
    static Destination<> slot([] { return new PlaceholderViewController(QStringLiteral("系统消息")); });
    return slot;
}

// The plan's pages are many and come with their opener's properties: one entry by class name.
Destination<QString, QVariantMap>& Destinations::planPage()
{
    static Destination<QString, QVariantMap> slot(
        [](const QString& pageName, const QVariantMap& properties) { return DestinationPlaceholder::make(pageName, properties); });
    return slot;
}
