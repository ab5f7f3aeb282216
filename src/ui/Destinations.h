#pragma once

#include "ui/CirclePost.h"
#include "ui/Destination.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// The screens one part of the app opens in another, each with the inputs it takes
// (Destinations::bindDevicePage.make(2)). The app fills the entries at start-up
// (AppWiring::install, then AppScreens::install); an entry nobody filled makes a placeholder
// named after its screen that carries the inputs as Qt properties.
class Destinations
{
public:
    // ---- Sign-in roads ----
    // The sign-in screen that follows a sign-out.
    static inline Destination<> signInScreen{"ChoiceViewController"};
    // The five-tab container.
    static inline Destination<> mainScreen{"MainViewController"};
    // The circle manager's home.
    static inline Destination<> circleManagerHome{"CircleTheMainViewController"};
    // The bind-a-scale page; 1 is the sign-in road, 2 the measuring tab, 3 the device list.
    static inline Destination<int> bindDevicePage{"BindDeviceViewController", {"fromControllerType"}};
    // How to bind a scale.
    static inline Destination<> bindDeviceExplanation{"BindDeviceExplainViewController"};
    static inline Destination<> registerPage{"RegisterViewController"};
    // The new QQ user's profile.
    static inline Destination<> newQQUserProfilePage{"FillInUserInfoForQQLoginViewController"};
    // The sign-up that makes an account of a QQ user's details.
    static inline Destination<> qqInformationRegisterPage{"RegisterWithQQInformationViewController"};
    // The profile form of a signed-in account whose profile has no birthday yet; saving it goes
    // on to the main screen.
    static inline Destination<> profileCompletionPage{"UserInfoViewController"};
    static inline Destination<> passwordChangePage{"ModifyPassWordViewController"};
    // Binding a phone number to a QQ account, with the registration parameters.
    static inline Destination<QVariantMap> phoneBindingPage{"BRegisterViewController", {"infoDic"}};

    // ---- Profiles and people ----
    // The signed-in user's own profile form.
    static inline Destination<> ownProfilePage{"UserInfoViewController"};
    // A profile form (name shown, a new member or not, the member's record).
    static inline Destination<QString, bool, QVariantMap> profilePage{
        "UserInfoViewController", {"name", "isAddUser", "userInfo"}};
    // The waist-to-hip ratio explained.
    static inline Destination<> waistHipRatioExplanation{"WaistHipRatioExplainViewController"};
    // What the baby mode is.
    static inline Destination<> babyModeExplanation{"BabyPatternExplainViewController"};
    // The visitor's measuring form.
    static inline Destination<> visitorPage{"VisitorViewController"};
    // A relation's profile page (permissions, how it was reached, "1" household, "2" friend, "3"
    // another user, and the relation's record).
    static inline Destination<QVariantList, int, QString, QVariantMap> relationProfilePage{
        "FamilyAndFriendInfoViewController", {"purview", "goType", "type", "info"}};
    // Another person's history (days fetched for it, user id, profile, relation type).
    static inline Destination<QVariant, QString, QVariantMap, QString> personHistory{
        "HistoryViewController", {"totalArrayDayss", "userId", "userInfo", "type"}};
    // The signed-in user's history (days, or none to ask for them; user id).
    static inline Destination<QVariant, QString> ownHistory{"HistoryViewController", {"totalArrayDayss", "userId"}};
    static inline Destination<> trendChart{"ChartViewController"};
    static inline Destination<> goalSetting{"SetGoalViewController"};
    static inline Destination<> moodDiary{"MoodDiaryViewController"};
    // A measurement's report (values, the person's values, score).
    static inline Destination<QStringList, QStringList, QString> measurementReport{
        "AnalysisReportBaseViewController", {"measuredData", "userInfo", "score"}};
    static inline Destination<> myDevicesPage{"MyDeviceViewController"};
    static inline Destination<> passcodeSettings{"LockViewController"};
    static inline Destination<> startTabSetting{"SetAppStartViewController"};

    // ---- Community and chat ----
    static inline Destination<QString, QString> postsList{"PostsListViewController", {"listCategory", "view_id"}};
    static inline Destination<QString> followedCirclesAndExperts{
        "FocusOnCircleAndHealthExpertsViewController", {"userId"}};
    static inline Destination<QVariantMap> clubEssenceAndServe{"ClubEssenceAndServeViewController", {"circle"}};
    static inline Destination<QVariantMap> createdCircleHome{"CreatedCircleHomeViewController", {"circle"}};
    static inline Destination<QString> healthExpertDetails{"HealthExpertsDetailsViewController", {"expertId"}};
    static inline Destination<QVariantMap> circleDetails{"CircleDetailsViewController", {"circle"}};
    // The circle's publish screen with a shared picture (the community's, installed by the app).
    static inline Destination<CirclePost> circlePublishPage{
        [](const CirclePost&) { return DestinationPlaceholder::titled(QStringLiteral("发布话题")); }};
    // The chat with a partner (chat name, title, isAdmin "1" or "0").
    static inline Destination<QString, QString, QString> chat{
        [](const QString&, const QString& title, const QString&) { return DestinationPlaceholder::titled(title); }};
    static inline Destination<> systemMessages{[] { return DestinationPlaceholder::titled(QStringLiteral("系统消息")); }};

    // ---- The 21-day plan, diet and sports ----
    // A page by its class name with the properties its opener sets on it.
    static inline Destination<QString, QVariantMap> planPage{&DestinationPlaceholder::make};

    // ---- community ----
    // The posts a user published and took part in.
    static inline Destination<QString> myTopics{"MyTopicsViewController", {"userId"}};
    // "我要加盟" with the states of the expert and the institution applications.
    static inline Destination<QVariantMap, QVariantMap> partnerApplication{
        "HealthExpertAndCircleJoinViewController", {"healthExpertJoinStatus", "circleJoinStatus"}};
    // A post's details, from the post's dictionary as the server sent it.
    static inline Destination<QVariantMap> postsDetails{"PostsDetailsViewController", {"posts"}};
    // A column circle's product-experience board.
    static inline Destination<QVariantMap> productExperienceArea{"ProductExperienceAreaListViewController", {"circle"}};
    static inline Destination<> addCircleList{"AddCircleListViewController"};
    static inline Destination<> createMyCircle{"CreateMyCircleViewController"};
    // The service menus of an expert's page and of a circle manager's home.
    static inline Destination<> healthExpertServe{"HealthExpertsServeViewController"};
    static inline Destination<> circleManagerService{"CircleTheMainServiceViewController"};

    // ---- Chat and messages ----
    // Another user's profile answering his request from the system messages (permissions,
    // goType 1 a family or friend request, 2 an application to the user's circle; the user's
    // record; the request message's id).
    static inline Destination<QVariantList, int, QVariantMap, QString> answeringProfilePage{
        "FamilyAndFriendInfoViewController", {"purview", "goType", "info", "messageID"}};
    // The private messages of a circle's members ("会员私信").
    static inline Destination<> personalMessages{"MyPersonalMessagesViewController"};

    // ---- experts ----
    // A health expert's home: topics, essence and services (the expert's user id and name).
    static inline Destination<QString, QString> expertHome{"TopicEssenceAndServeViewController", {"expertID", "accountName"}};
    // Browsing experts by category and ranking, and searching them.
    static inline Destination<> healthExpertList{"AddHealthExpertsListViewController"};
    // The health experts of one circle, for its manager.
    static inline Destination<QString> circleHealthExperts{"CircleTheMainHealthExpertsViewController", {"clubId"}};
    // Search results: the first page, the key, and 1 circles or 2 health experts.
    static inline Destination<QVariantList, QString, int> circleAndHealthExpertsSearch{
        "CircleAndHealthExpertsSearchViewController", {"dataSource", "searchContent", "circleAndExpertFromType"}};
    // ---- Circle administration and games ----
    // The compare game "比一比" of a circle (the games page's button), from the circle's dictionary.
    static inline Destination<QVariantMap> circleCompareGame{"CreatedCircleEntertainmentCompareViewController", {"circle"}};
    // ---- circles ----
    // A user circle's pages the circle homes and the messages open, with the circle's dictionary:
    // its member list, the games page (also an institution circle's), its settings, and its
    // details (how it was opened: 0 the circle's feed, 1 a circle list, 2 an invitation in the
    // system messages, whose message id goes with the answer).
    static inline Destination<QVariantMap> createdCircleMembers{"CreatedCircleHomeMemberViewController", {"circle"}};
    static inline Destination<QVariantMap> circleGames{"CreatedCircleHomeEntertainmentViewController", {"circle"}};
    static inline Destination<QVariantMap> createdCircleSettings{"CreateMyCircleSettingController", {"circle"}};
    static inline Destination<QVariantMap, int, QString> createdCircleDetails{
        "CreatedCircleDetailsViewController", {"circle", "createdCircleDetailsFrom", "msguuid"}};
};
