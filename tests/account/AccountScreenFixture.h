#pragma once

#include "account/TimedNotice.h"
#include "account/VerificationCodeFlow.h"
#include "account/rules/HeightSampleStore.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Window.h"
#include "platform/sdk/QQClient.h"
#include "store/QuenvarDB.h"
#include "ui/Destinations.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A health store that keeps the heights it is given.
class RecordingHeightStore : public HeightSampleStore
{
public:
    bool isHealthDataAvailable() const override { return available; }
    void saveHeightSample(double metres, const QDateTime&) override { heights.append(metres); }

    bool available = true;
    QList<double> heights;
};

// Screens of this subsystem in a real window, talking to a scripted server on loopback.
class AccountScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuenvarDB().createDataBase();
        server = std::make_unique<TestHttpServer>();
        AppSettings::set(QStringLiteral("api"), server->apiBase());
        HeightSampleStore::setShared(&health);
        // The real container starts the whole app; a light screen of its name stands in.
        Destinations::mainScreen.install([] {
            auto* main = new QuenvarBaseViewController;
            main->setObjectName(QStringLiteral("MainViewController"));
            return main;
        });
        window = std::make_unique<Window>();
    }

    void TearDown() override
    {
        window.reset();
        TestUi::settle();
        HeightSampleStore::setShared(nullptr);
        VerificationCodeFlow::setTimings({});
        VerificationCodeFlow::setRandomSource({});
        TimedNotice::setDelayMilliseconds(2000);
        Destinations::mainScreen.install({});
        Destinations::circleManagerHome.install({});
        Destinations::bindDevicePage.install({});
        Destinations::registerPage.install({});
        Destinations::newQQUserProfilePage.install({});
        server.reset();
    }

    // The screen as the root of a navigation stack that is the window's root.
    template <typename Screen>
    Screen* showInStack(Screen* screen)
    {
        navigation = new QuenvarBaseUINavigationController(screen);
        window->setRootViewController(navigation);
        window->show();
        TestUi::settle();
        return screen;
    }

    // Pushes the screen onto a stack whose root is a plain screen, as its opener would.
    template <typename Screen>
    Screen* pushOnStack(Screen* screen)
    {
        showInStack(new QuenvarBaseViewController);
        navigation->pushViewController(screen, false);
        TestUi::settle();
        return screen;
    }

    static bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000)
    {
        return QTest::qWaitFor(condition, milliseconds);
    }

    static QString alertMessage() { return TestUi::alertMessage(); }
    static QStringList alertMessages() { return TestUi::alertMessages(); }
    static void dismissAlerts() { TestUi::dismissAlerts(); }

    ViewController* rootScreen() const { return window->rootViewController(); }

    // The requests the server got on that path, in order.
    QList<RecordedRequest> requestsTo(const QString& path) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest& r : server->requests())
            if (r.path == path)
                found << r;
        return found;
    }

    // The bind-a-scale page as a light screen of its name that keeps who opened it.
    static void useStandInBindDevicePage()
    {
        Destinations::bindDevicePage.install([](int from) {
            auto* bind = new QuenvarBaseViewController;
            bind->setObjectName(QStringLiteral("BindDeviceViewController"));
            bind->setProperty("fromControllerType", from);
            return bind;
        });
    }

    std::unique_ptr<TestHttpServer> server;
    std::unique_ptr<Window> window;
    QuenvarBaseUINavigationController* navigation = nullptr;
    RecordingHeightStore health;
};
