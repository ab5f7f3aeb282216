#pragma once

#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Window.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppContext.h"
#include "ui/DestinationPlaceholder.h"
#include "ui/Destinations.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A signed-in owner (server id 77) on a fixed day, the plan pages pushed over a stand-in root
// screen in a window of the chosen height, and a scripted server.
class PlanScreenFixture : public ::testing::Test
{
protected:
    static QString planPath(const char* name) { return QStringLiteral("/api/v5/twentyone_plans/") + QLatin1String(name); }

    void SetUp() override
    {
        QuenvarDB().createDataBase();
        AppSettings::set("api", server.apiBase());
        DBUser().saveUserInfo({{"serverID", "77"},
                               {"nick_name", "老王"},
                               {"usertype", "0"},
                               {"terminal_user_session_key", "session-77"}},
                              0);
        QuenvarUserDefault::SaveCurrentUser(DBUser().findWithUid(QStringLiteral("1")));
        setToday(QDate(2026, 12, 14));
    }

    void TearDown() override
    {
        AppContext::setIsFrom21PushMessage(false);
        UserDefaults::standard().removeObjectForKey(QStringLiteral("heatQuantityUnit"));
        TestUi::dismissAlerts();
        window.reset();
        TestUi::settle();
        ScreenProfile::setHeight(568);
    }

    static void setToday(const QDate& day) { Clock::setFixed(QDateTime(day, QTime(9, 30))); }

    // The page by its class name, as the app opens it, pushed over the root screen.
    template <typename Page = ViewController>
    Page* open(const QString& className, const QVariantMap& properties, int screenHeight = 568)
    {
        ScreenProfile::setHeight(screenHeight);
        window = std::make_unique<Window>();
        navigation = new QuenvarBaseUINavigationController(DestinationPlaceholder::titled(QStringLiteral("服务")));
        window->setRootViewController(navigation);
        window->show();
        TestUi::settle();
        ViewController* page = Destinations::planPage.make(className, properties);
        navigation->pushViewController(page, false);
        EXPECT_TRUE(QTest::qWaitFor([&] { return topScreen() == page && page->isAppeared(); }));
        TestUi::settle();
        return qobject_cast<Page*>(page);
    }

    ViewController* topScreen() const { return navigation ? navigation->viewControllers().last() : nullptr; }
    QStringList stack() const
    {
        QStringList names;
        for (ViewController* screen : navigation->viewControllers())
            names.append(screen->objectName());
        return names;
    }
    bool waitForTop(const QString& name)
    {
        return QTest::qWaitFor([&] { return topScreen() && topScreen()->objectName() == name && topScreen()->isAppeared(); });
    }
    bool waitForAlert(const QString& message)
    {
        return QTest::qWaitFor([&] { return TestUi::alertMessage() == message; });
    }
    // The shown bar button of that picture ("navigationBar_leftItem", "navigationBar_share").
    QWidget* barButton(const QString& name) const
    {
        for (QWidget* button : window->findChildren<QWidget*>(name))
            if (button->isVisible())
                return button;
        return nullptr;
    }
    bool tapBack() { return TestUi::tap(barButton(QStringLiteral("navigationBar_leftItem"))); }
    int requestsTo(const QString& path) const
    {
        int count = 0;
        for (const RecordedRequest& request : server.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    TestHttpServer server;
    std::unique_ptr<Window> window;
    QPointer<NavigationController> navigation;
};
