#pragma once

#include "app/AppDelegate.h"
#include "app/NoticeListRequest.h"
#include "app/PasscodeGate.h"
#include "app/SignInScreenFactory.h"
#include "app/TabRootFactory.h"
#include "app/VersionCheck.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Application.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/StatusBar.h"
#include "platform/kit/Window.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppScaleLink.h"
#include "ui/ApplicationState.h"
#include "ui/Destinations.h"
#include "ui/PlaceholderViewController.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/SignOutHooks.h"

#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A sign-in reply's "user" as the server sends it.
inline QVariantMap serverUser(const QVariantList& devices = {}, int roleType = 0)
{
    return {{"id", 1024},
            {"user_name", "13800138000"},
            {"terminal_user_session_key", "new-session"},
            {"username_im", "im1024"},
            {"password_im", "im-secret"},
            {"role_type", roleType},
            {"qq_openid", ""},
            {"devices", devices},
            {"user_profile",
             QVariantMap{{"id", 77},
                         {"account_name", "王小明"},
                         {"nick_name", "小明"},
                         {"height", 172},
                         {"gender", 1},
                         {"birthday", "1990-05-06"},
                         {"waistline", 80},
                         {"hip", 90},
                         {"user", QVariantMap{{"id", 1024}, {"user_name", "13800138000"}}}}}};
}

inline QVariantMap scaleDevice(const QString& mac)
{
    return {{"mac", mac}, {"scale_type", "2"}};
}

// The app delegate started in a test's home: a scripted API server on loopback, stand-ins for the
// screens of other parts (each named so the root can be recognised), a counted scale link and a
// recorded URL opener.
class StartupTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        QuenvarDB().createDataBase();
        server = std::make_unique<TestHttpServer>();
        AppSettings::set(QStringLiteral("api"), server->apiBase());
        Clock::setFixed(QDateTime(QDate(2024, 2, 10), QTime(9, 30)));

        SignInScreenFactory::setFactory([] { return named("signInScreen"); });
        Destinations::mainScreen.install([] { return named("mainScreen"); });
        Destinations::circleManagerHome.install([] { return named("circleManagerHome"); });
        Destinations::bindDevicePage.install([](int from) {
            ViewController* page = named("bindDevicePage");
            page->setProperty("fromControllerType", from);
            return page;
        });
        AppScaleLink::setCurrentViewCall([this](bool showing) { scaleCalls << QStringLiteral("currentView:%1").arg(showing); });
        AppScaleLink::setConnectCall([this] { scaleCalls << QStringLiteral("connect"); });
        AppScaleLink::setDisconnectCall([this] { scaleCalls << QStringLiteral("disconnect"); });
        AppScaleLink::setBackgroundCall([this](bool inBackground) { scaleCalls << QStringLiteral("background:%1").arg(inBackground); });
        SignOutHooks::setReleaseScaleLink([this] { scaleCalls << QStringLiteral("release"); });
        Application::setUrlOpener([this](const QUrl& url) {
            openedUrls << url;
            return true;
        });
        ApplicationState::setSource([this] { return appActive; });
        NoticeListRequest::setSender([](const QVariantMap&, ClientCompletionBlock) {});
        AppDelegate::sharedAppDelegate()->setYoumustupdate(QStringLiteral("-1"));
        AppDelegate::sharedAppDelegate()->setIsFrom21PushMessage(false);
    }

    void TearDown() override
    {
        for (AlertView* alert : AlertView::shownAlerts())
            alert->dismiss();
        TestUi::settle();
        SignInScreenFactory::setFactory(nullptr);
        Destinations::mainScreen.install({});
        Destinations::circleManagerHome.install({});
        Destinations::bindDevicePage.install({});
        AppScaleLink::setCurrentViewCall(nullptr);
        AppScaleLink::setConnectCall(nullptr);
        AppScaleLink::setDisconnectCall(nullptr);
        AppScaleLink::setBackgroundCall(nullptr);
        SignOutHooks::setReleaseScaleLink(nullptr);
        Application::setUrlOpener(nullptr);
        ApplicationState::setSource(nullptr);
        NoticeListRequest::setSender(nullptr);
        Destinations::planPage.install(nullptr);
        TabRootFactory::reset();
        PasscodeGate::shared()->setContinueStart(nullptr);
        ScreenProfile::setHeight(568);
        server.reset();
    }

    static ViewController* named(const char* name)
    {
        auto* screen = new QuenvarBaseViewController;
        screen->setObjectName(QLatin1String(name));
        return screen;
    }

    static AppDelegate* app() { return AppDelegate::sharedAppDelegate(); }

    void launch()
    {
        ASSERT_TRUE(app()->applicationDidFinishLaunchingWithOptions());
        TestUi::settle();
    }

    static ViewController* root()
    {
        Window* window = app()->window() ? app()->window() : Window::keyWindow();
        return window ? window->rootViewController() : nullptr;
    }

    // The root's name, or "stack(<name of its root>)" for a navigation stack; "plain" marks the
    // platform's own stack class.
    static QString rootDescription()
    {
        ViewController* screen = root();
        if (!screen)
            return QStringLiteral("none");
        if (auto* stack = qobject_cast<NavigationController*>(screen)) {
            const bool plain = QLatin1String(stack->metaObject()->className()) == QLatin1String("NavigationController");
            const QString inner = stack->rootViewController() ? stack->rootViewController()->objectName() : QString();
            return QStringLiteral("%1(%2)").arg(plain ? QStringLiteral("plain") : QStringLiteral("stack"), inner);
        }
        return QLatin1String(screen->metaObject()->className()) == QLatin1String("QuenvarBaseViewController")
                   ? screen->objectName()
                   : QLatin1String(screen->metaObject()->className());
    }

    static bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000)
    {
        return QTest::qWaitFor(condition, milliseconds);
    }

    // Lets replies that should not come have their chance.
    static void spin(int milliseconds = 200) { QTest::qWait(milliseconds); }

    static UserDefaults& defaults() { return UserDefaults::standard(); }
    static void setDefault(const QString& key, const QVariant& value)
    {
        defaults().setObject(value, key);
        defaults().synchronize();
    }

    // The owner's row and the current-user file, as after a sign-in.
    static QVariantMap saveOwner(int roleType = 0, const QString& qqOpenId = QStringLiteral(""))
    {
        QVariantMap owner{{"user_name", "13800138000"}, {"serverID", "1024"},   {"account_name", "alice"},
                          {"nick_name", "alice"},       {"birthday", "1990-01-01"}, {"height", "170"},
                          {"gender", "1"},              {"role_type", QString::number(roleType)},
                          {"terminal_user_session_key", "old-session"}, {"qq_openid", qqOpenId}};
        DBUser().saveUserInfo(owner, 0);
        return DBUser().findWithUid("1");
    }
    static void signInAsOwner(int roleType = 0, const QString& qqOpenId = QStringLiteral(""))
    {
        QuenvarUserDefault::SaveCurrentUser(saveOwner(roleType, qqOpenId));
    }

    static QStringList requestedPaths(const TestHttpServer& server)
    {
        QStringList paths;
        for (const RecordedRequest& request : server.requests())
            paths << request.path;
        return paths;
    }

    std::unique_ptr<TestHttpServer> server;
    QStringList scaleCalls;
    QList<QUrl> openedUrls;
    bool appActive = true;
};
