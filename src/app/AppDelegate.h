#pragma once

#include "app/PushMessageRouter.h"
#include "platform/sdk/LocalNotification.h"
#include "platform/sdk/QQSessionDelegate.h"
#include "platform/sdk/WeChatClient.h"
#include "platform/sdk/WeiboClient.h"
#include "ui/AppContext.h"
#include "ui/ThemeColor.h"

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class AlertView;
class HealthStore;
class HealthStoreHeightSamples;
class QQClient;
class QQHandOverFlow;
class VersionCheck;
class ViewController;
class Window;

// The application's delegate: the objects the whole app shares for the life of the process.
// Screens reach it through sharedAppDelegate().
// It also starts the app, chooses the first screen, follows the application's life cycle and
// receives notifications and links from other apps; it listens to the QQ, WeChat and Weibo
// clients.
class AppDelegate : public QObject,
                    public QQSessionDelegate,
                    public WeChatResponseDelegate,
                    public WeiboResponseDelegate
{
    Q_OBJECT
public:
    static AppDelegate* sharedAppDelegate();

    // The theme colour every screen tints its titles, buttons and pictures with. Invalid until a
    // known theme has been applied.
    QColor gloablTextColor() const { return ThemeColor::gloablTextColor(); }
    void setGloablTextColor(const QColor& color) { ThemeColor::setGloablTextColor(color); }

    // Turns the stored theme name into the theme colour and styles the status bar and every
    // navigation bar made afterwards with it.
    void setNavigationTheme();

    // ---- Start-up ----
    // Prepares the store and the outside clients, creates and shows the window and picks its
    // first screen (the passcode screen when a passcode is stored). Answers YES.
    bool applicationDidFinishLaunchingWithOptions(const QVariantMap& launchOptions = {});
    // Chooses the window's root after the passcode gate.
    void startNormalProcess();
    // A new five-tab container becomes the root.
    void goToMain();
    void setUpHealthStoreForTabBarControllers();

    Window* window() const;
    // The window's root, or the key window's when start-up has made none.
    void setRootViewController(ViewController* root);
    HealthStore* healthStore() const { return m_healthStore.get(); }
    QQClient* qqAuthClient() const { return m_qqAuthClient; }
    QString youmustupdate() const;
    void setYoumustupdate(const QString& flag);
    QString version_url() const;
    bool isFrom21PushMessage() const { return AppContext::isFrom21PushMessage(); }
    void setIsFrom21PushMessage(bool fromPush) { AppContext::setIsFrom21PushMessage(fromPush); }
    QVariantMap chartViewFirstPointDic() const { return AppContext::chartViewFirstPointDic(); }
    void setChartViewFirstPointDic(const QVariantMap& point) { AppContext::setChartViewFirstPointDic(point); }

    // ---- Life cycle ----
    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidBecomeActive();
    void applicationWillTerminate();
    void getNewVersion();
    void showNewVersionMessageWithUpdateValue(int value, const QString& message);
    // The delegate's one alert callback: the update alerts and the QQ switch-account alert.
    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex);
    void getHolidayInfo();
    VersionCheck* versionCheck() const { return m_versionCheck; }

    // ---- Notifications ----
    void registerRemoteNotification();
    void setUpMessagingClient(const QVariantMap& launchOptions);
    void setUpPushClient(const QVariantMap& launchOptions);
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken);
    void applicationDidFailToRegisterForRemoteNotificationsWithError(const QString& error);
    void applicationDidReceiveRemoteNotification(const QVariantMap& payload);
    void applicationDidReceiveRemoteNotificationFetchCompletionHandler(
        const QVariantMap& payload, const PushMessageRouter::FetchCompletion& completionHandler);
    void applicationDidReceiveLocalNotification(const LocalNotification& notification);

    // ---- Links from other apps ----
    bool applicationHandleOpenURL(const QUrl& url);
    bool applicationOpenURL(const QUrl& url, const QString& sourceApplication = QString(),
                            const QVariant& annotation = QVariant());
    // A link handed to the app from outside (the command line): the newer entry.
    bool handleOpenURL(const QUrl& url);
    QQHandOverFlow* qqHandOverFlow() const { return m_qqHandOverFlow; }

    void tencentDidLogin() override;
    void getUserInfoResponse(const QQApiResponse& response) override;
    void onResp(const WeChatResponse& response) override;
    void didReceiveWeiboResponse(const WeiboResponse& response) override;

private:
    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;
    void registerOutsideClients();

    QPointer<QWidget> m_window;
    std::unique_ptr<HealthStore> m_healthStore;
    std::unique_ptr<HealthStoreHeightSamples> m_heightSamples;
    QQClient* m_qqAuthClient = nullptr;
    VersionCheck* m_versionCheck;
    QQHandOverFlow* m_qqHandOverFlow;
};
