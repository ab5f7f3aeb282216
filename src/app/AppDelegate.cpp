#include "app/AppDelegate.h"

#include "account/rules/HeightSampleStore.h"
#include "app/ApplicationLifeCycle.h"
#include "app/HealthStoreHeightSamples.h"
#include "app/HolidaySplashRefresh.h"
#include "app/MainViewController.h"
#include "app/OutsideClientKeys.h"
#include "app/PasscodeGate.h"
#include "app/LostFileRebuilds.h"
#include "app/PreferencesRecovery.h"
#include "app/QQHandOverFlow.h"
#include "app/RootScreenChoice.h"
#include "app/VersionCheck.h"
#include "measure/ChartCacheCheck.h"
#include "measure/HealthStoreWriter.h"
#include "measure/MeasurementSaveSteps.h"
#include "measure/MoodDiaryDownload.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NetworkThreads.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Application.h"
#include "platform/kit/NavigationBarAppearance.h"
#include "platform/kit/StatusBar.h"
#include "platform/kit/Window.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/FreedesktopNotifier.h"
#include "platform/sdk/LocalNotificationCenter.h"
#include "platform/sdk/PushClient.h"
#include "platform/sdk/QQClient.h"
#include "platform/sdk/QQOpenUrlHandler.h"
#include "platform/sdk/SmsCodeClient.h"
#include "platform/sdk/UsageAnalytics.h"
#include "store/ChartPeriodRebuild.h"
#include "store/HistoryCacheFiles.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarDBManager.h"
#include "store/StoreDurability.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/AppScaleLink.h"
#include "ui/ApplicationState.h"
#include "ui/Destinations.h"
#include "ui/ImageHelpers.h"
#include "ui/Localizable.h"
#include "ui/PageBackground.h"
#include "ui/ThemeTable.h"

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent), m_versionCheck(new VersionCheck(this)), m_qqHandOverFlow(new QQHandOverFlow(this))
{
}

AppDelegate::~AppDelegate() = default;

AppDelegate* AppDelegate::sharedAppDelegate()
{
    static AppDelegate* instance = new AppDelegate;
    return instance;
}

void AppDelegate::setNavigationTheme()
{
    UserDefaults& defaults = UserDefaults::standard();
    QString name = defaults.stringForKey(ThemeTable::storageKey());
    // The start's defaults go into the file together, at the loop's next turn (setObject asks
    // for that): each written at once, a first start replaced the file once a default.
    if (name.isEmpty()) {
        name = ThemeTable::defaultThemeName();
        defaults.setObject(name, ThemeTable::storageKey());
    }
    // An unknown name keeps whatever colour is already set.
    if (const auto color = ThemeTable::colorForName(name))
        ThemeColor::setGloablTextColor(*color);

    const QImage barBackground = ImageHelpers::createImageWithColor(ThemeColor::gloablTextColor());
    StatusBar::setHidden(false, true);
    StatusBar::setStyle(StatusBar::Style::LightContent, true);
    NavigationBarAppearance::setBackgroundImage(barBackground);
    NavigationBarAppearance::setTitleColor(QColor(255, 255, 255));
    if (AppFont::load())
        NavigationBarAppearance::setTitleFont(AppFont::font(18));
}

// ---- Start-up ----

bool AppDelegate::applicationDidFinishLaunchingWithOptions(const QVariantMap& launchOptions)
{
    QuenvarDB().createDataBase();
    // Before anything below writes the preferences: what they lost shows only in their first read.
    PreferencesRecovery::recoverAtStart();
    // No download or save of mood diaries runs yet in this process.
    MoodDiaryDownload::forgetUnfinished();
    QuenvarUserDefault::SaveVistorData(std::nullopt);
    QuenvarUserDefault::SaveVistorUser(std::nullopt);
    setNavigationTheme();

    UserDefaults& defaults = UserDefaults::standard();
    // Written with the theme's default (setNavigationTheme).
    if (defaults.stringForKey(QStringLiteral("heatQuantityUnit")).isEmpty())
        defaults.setObject(QStringLiteral("kcal"), QStringLiteral("heatQuantityUnit"));

    registerOutsideClients();

    delete m_window;
    auto* window = new Window;
    m_window = window;
    setYoumustupdate(QStringLiteral("-1"));
    AppScaleLink::setCurrentView(false);
    setUpMessagingClient(launchOptions);
    setUpHealthStoreForTabBarControllers();
    // What a kill left of a measurement's save is finished before anything saves again.
    ApplicationLifeCycle::afterFirstPaint(this, [this] {
        // Files a killed write left beside the ones it was replacing; every reader passes over them.
        AtomicFile::removeLeftovers(AppHome::documentsPath(), true);
        AtomicFile::removeLeftovers(AppHome::path(), false);
        // Caches an older version kept in the preferences made every preference save slow.
        HistoryCacheFiles::moveOutOfPreferences();
        HealthStoreWriter health(m_healthStore.get());
        MeasurementSaveSteps(health).finishLeftOver();
    });

    // Absent reads as NO too; writing it would cost a file sync before the first window on every
    // launch, as the sign-in screen's wipe removes it again.
    if (defaults.contains(QStringLiteral("DoShowCurrentDevice"))) {
        defaults.setBool(false, QStringLiteral("DoShowCurrentDevice"));
        defaults.synchronize();
    }
    if (defaults.boolForKey(QStringLiteral("DoReceivePush")))
        setUpPushClient(launchOptions);
    UsageAnalytics::startWithAppkey(OutsideClientKeys::analyticsAppKey(), 1, QString());

    // Due notifications reach the desktop while the app is in the background.
    LocalNotificationCenter::setDesktopTitle(QStringLiteral("智能人体秤"));
    LocalNotificationCenter::setDesktopNotifier(std::make_shared<FreedesktopNotifier>(QStringLiteral("智能人体秤")));
    LocalNotificationCenter::setDeliveryHandler(
        [](const LocalNotification& notification) { sharedAppDelegate()->applicationDidReceiveLocalNotification(notification); });
    // What a damaged file held and the app still holds elsewhere comes back.
    LostFileRebuilds::install();
    PasscodeGate::shared()->setContinueStart([] { sharedAppDelegate()->startNormalProcess(); });
    if (QuenvarUserDefault::passcodeExistsInKeychain())
        PasscodeGate::shared()->showAsRoot(window);
    else
        startNormalProcess();

    PageBackground::fill(window);
    window->show();
    return true;
}

void AppDelegate::registerOutsideClients()
{
    WeChatClient::registerApp(OutsideClientKeys::weChatAppId(), QStringLiteral("智能人体秤"));
    WeiboClient::registerApp(OutsideClientKeys::weiboAppKey());
    m_qqAuthClient = QQClient::shared();
    m_qqAuthClient->setAppId(OutsideClientKeys::qqAppId());
    m_qqAuthClient->setSessionDelegate(this);
    SmsCodeClient::registerApp(OutsideClientKeys::smsAppKey(), OutsideClientKeys::smsAppSecret());
}

void AppDelegate::startNormalProcess()
{
    setRootViewController(RootScreenChoice::chooseAtStart());
}

void AppDelegate::goToMain()
{
    setRootViewController(Destinations::mainScreen.make());
}

Window* AppDelegate::window() const
{
    return qobject_cast<Window*>(m_window.data());
}

void AppDelegate::setRootViewController(ViewController* root)
{
    Window* window = this->window() ? this->window() : Window::keyWindow();
    if (window)
        window->setRootViewController(root);
    else
        delete root;
}

void AppDelegate::setUpHealthStoreForTabBarControllers()
{
    if (HeightSampleStore::shared() == m_heightSamples.get())
        HeightSampleStore::setShared(nullptr);
    m_healthStore = std::make_unique<HealthStore>();
    m_heightSamples = std::make_unique<HealthStoreHeightSamples>(m_healthStore.get());
    HeightSampleStore::setShared(m_heightSamples.get());
}

QString AppDelegate::youmustupdate() const { return m_versionCheck->youmustupdate(); }
void AppDelegate::setYoumustupdate(const QString& flag) { m_versionCheck->setYoumustupdate(flag); }
QString AppDelegate::version_url() const { return m_versionCheck->versionUrl(); }

// ---- Life cycle ----

void AppDelegate::applicationWillResignActive()
{
    AppScaleLink::disconnect();
    ChatClient::sharedClient()->applicationWillResignActive();
}

void AppDelegate::applicationDidEnterBackground()
{
    AppScaleLink::setInBackground(true);
    ChatClient::sharedClient()->applicationDidEnterBackground();
    // Nobody waits for the app now: the open store's commits are kept (SQLite copies its log back
    // on the flush thread), and the files the weighings wrote.
    if (!QuenvarDBManager::openStorePath().isEmpty())
        StoreDurability::afterCommitsKept(nullptr);
    MeasurementSaveSteps::keepWritten();
}

void AppDelegate::applicationWillEnterForeground()
{
    // Back on the screen: becoming active, which follows, connects the scale again.
    AppScaleLink::setInBackground(false);
    ChatClient::sharedClient()->applicationWillEnterForeground();
    if (QuenvarUserDefault::passcodeExistsInKeychain())
        PasscodeGate::shared()->presentOverRoot(window() ? window() : Window::keyWindow());
}

void AppDelegate::applicationDidBecomeActive()
{
    ChatClient::sharedClient()->applicationDidBecomeActive();
    Application::setApplicationIconBadgeNumber(0);
    AppScaleLink::connect();
    getNewVersion();
    getHolidayInfo();
}

void AppDelegate::applicationWillTerminate()
{
    ChatClient::sharedClient()->applicationWillTerminate();
    AppScaleLink::endBeforeQuitting();
    // Work still queued on the workers would otherwise race the program's end. The health
    // store's thread closes its file while the rest is done here, and is waited for last. The
    // network threads are only asked to end: they keep nothing (NetworkThreads).
    HealthStore::startClosingFile();
    NetworkThreads::endAll();
    ChartCacheCheck::abandonWaiting();
    MoodDiaryDownload::finishSaving();
    ChartPeriodRebuild::finishRunning();
    MeasurementSaveSteps::keepWrittenNow();
    StoreDurability::keepCommitsNow();
    HealthStore::finishQueuedWork();
}

void AppDelegate::getNewVersion()
{
    m_versionCheck->getNewVersion();
}

void AppDelegate::showNewVersionMessageWithUpdateValue(int value, const QString& message)
{
    m_versionCheck->showNewVersionMessageWithUpdateValue(value, message);
}

void AppDelegate::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex)
{
    if (alertView && alertView == m_qqHandOverFlow->exchangeQQLoginAlertView()) {
        m_qqHandOverFlow->exchangeAlertClicked(buttonIndex);
        return;
    }
    if (alertView && m_versionCheck->isUpdateButtonTitle(alertView->buttonTitles().value(buttonIndex)))
        m_versionCheck->acceptUpdate();
}

void AppDelegate::getHolidayInfo()
{
    HolidaySplashRefresh::getHolidayInfo();
}

// ---- Notifications ----

void AppDelegate::registerRemoteNotification()
{
    Application::setApplicationIconBadgeNumber(0);
    Application::registerForRemoteNotifications();
    Application::registerUserNotificationSettings(Application::allNotificationTypes);
}

void AppDelegate::setUpMessagingClient(const QVariantMap& launchOptions)
{
    registerRemoteNotification();
    ChatClient* client = ChatClient::sharedClient();
    client->registerSDKWithAppKey(OutsideClientKeys::messagingAppKey(), OutsideClientKeys::messagingPushCertificateName());
    client->setIsAutoFetchBuddyList(true);
    client->applicationDidFinishLaunchingWithOptions(launchOptions);
}

void AppDelegate::setUpPushClient(const QVariantMap& launchOptions)
{
    PushClient::registerForRemoteNotificationTypes(Application::allNotificationTypes);
    PushClient::setupWithOption(launchOptions);
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken)
{
    PushClient::registerDeviceToken(deviceToken);
    ChatClient::sharedClient()->didRegisterForRemoteNotificationsWithDeviceToken(deviceToken);
}

void AppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError(const QString& error)
{
    ChatClient::sharedClient()->didFailToRegisterForRemoteNotificationsWithError(error);
}

void AppDelegate::applicationDidReceiveRemoteNotification(const QVariantMap& payload)
{
    PushClient::handleRemoteNotification(payload);
    ChatClient::sharedClient()->didReceiveRemoteNotification(payload);
}

void AppDelegate::applicationDidReceiveRemoteNotificationFetchCompletionHandler(
    const QVariantMap& payload, const PushMessageRouter::FetchCompletion& completionHandler)
{
    PushMessageRouter::didReceiveRemoteNotification(payload, ApplicationState::isActive(), completionHandler);
}

void AppDelegate::applicationDidReceiveLocalNotification(const LocalNotification& notification)
{
    if (PushMessageRouter::didReceiveLocalNotification(notification))
        ChatClient::sharedClient()->didReceiveLocalNotification(notification.toMap());
}

// ---- Links from other apps ----

bool AppDelegate::applicationHandleOpenURL(const QUrl& url)
{
    if (QQOpenUrlHandler::canHandleOpenURL(url))
        return QQOpenUrlHandler::handleOpenURL(url);
    WeChatClient::handleOpenURL(url, this);
    return true;
}

bool AppDelegate::applicationOpenURL(const QUrl& url, const QString&, const QVariant&)
{
    if (QQOpenUrlHandler::canHandleOpenURL(url))
        QQOpenUrlHandler::handleOpenURL(url);
    m_qqHandOverFlow->handOverCheck(url);
    if (!WeChatClient::handleOpenURL(url, this))
        WeiboClient::handleOpenURL(url, this);
    return true;
}

bool AppDelegate::handleOpenURL(const QUrl& url)
{
    return applicationOpenURL(url);
}

void AppDelegate::tencentDidLogin()
{
    m_qqHandOverFlow->tencentDidLogin();
}

void AppDelegate::getUserInfoResponse(const QQApiResponse& response)
{
    m_qqHandOverFlow->getUserInfoResponse(response);
}

void AppDelegate::onResp(const WeChatResponse&) {}

void AppDelegate::didReceiveWeiboResponse(const WeiboResponse& response)
{
    if (response.kind != WeiboResponse::Kind::Authorize)
        return;
    auto describe = [](const QVariantMap& map) { return QString::fromUtf8(Json::serialize(map)); };
    // The token is a secret: the alert only says whether one came.
    const QString token = response.accessToken.isEmpty() ? QString() : QStringLiteral("******");
    const QString message = Localizable::text(QStringLiteral("AppDelegate_respFromWeiBo_message"))
                                .arg(NumberText::integer(response.statusCode), response.userID, token,
                                     describe(response.userInfo), describe(response.requestUserInfo));
    (new AlertView(Localizable::text(QStringLiteral("AppDelegate_respFromWeiBo_title")), message,
                   Localizable::text(QStringLiteral("ok")), {}))
        ->show();
}
