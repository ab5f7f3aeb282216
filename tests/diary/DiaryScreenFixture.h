#pragma once

// A signed-in user (server id 42, local id 1) with a scripted API server, a window and a
// navigation stack the diary screens are pushed on.
#include "DiaryFixture.h"

#include "api/PublicParameters.h"
#include "diary/rules/MoodDiaryManager.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Reachability.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Window.h"
#include "platform/sdk/LocationManager.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The paths the diary screens call.
inline const QString kUpload = QStringLiteral("/api/v5/diaries.json");
inline const QString kUpdate = QStringLiteral("/api/v5/diaries/update_diary.json");
inline const QString kDelete = QStringLiteral("/api/v5/diaries/delete.json");
inline const QString kList = QStringLiteral("/api/v5/diaries/list.json");
inline const QString kSingle = QStringLiteral("/api/v5/measurements/single.json");
inline const QString kWeather = QStringLiteral("/telematics/v3/weather");

class DiaryScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuenvarDB().createDataBase();
        Clock::setFixed(QDateTime(QDate(2015, 7, 5), QTime(21, 10, 30)));
        server = std::make_unique<TestHttpServer>();
        AppSettings::set(QStringLiteral("api"), server->apiBase());
        PublicParameters::setSessionKeySource({});
        signIn(QStringLiteral("0"));
    }
    void TearDown() override
    {
        TestUi::dismissAlerts();
        window.reset();
        server.reset();
        Reachability::shared()->setForced(std::nullopt);
        LocationManager::setSourceFactory(nullptr);
        ScreenProfile::setHeight(568);
    }

    void signIn(const QString& usertype)
    {
        DBUser().saveUserInfo({{"serverID", "42"},
                               {"nick_name", "小李"},
                               {"birthday", "1990-05-01"},
                               {"height", "175"},
                               {"gender", "1"},
                               {"usertype", usertype},
                               {"terminal_user_session_key", "session-42"}},
                              usertype.toInt());
        QuenvarUserDefault::SaveCurrentUser(DBUser().findWithUid(QStringLiteral("1")));
        QuenvarUserDefault::SaveCurrentUserInfo(DBUser().findWithUid(QStringLiteral("1")));
    }

    void measure(const QString& bodyfat, const QString& serverId, const QString& date = QStringLiteral("2015-07-05 08:00:00"))
    {
        DBData().saveUserData({{"date", date}, {"userid", "1"}, {"weight", "60.0"}, {"bodyfat", bodyfat},
                               {"serverID", serverId}, {"score", "80"}},
                              QStringLiteral("1"));
    }

    // Shows the screen over a root page, at that screen height.
    template <typename Screen>
    Screen* show(Screen* screen, int height = 568)
    {
        ScreenProfile::setHeight(height);
        window = std::make_unique<Window>();
        root = new QuenvarBaseViewController;
        stack = new QuenvarBaseUINavigationController(root);
        window->setRootViewController(stack);
        window->show();
        stack->pushViewController(screen, false);
        TestUi::settle();
        return screen;
    }

    // The screen left the stack (it may be gone already).
    bool screenClosed(QWidget*) const
    {
        return QTest::qWaitFor([&] { return stack && stack->topViewController() == root; });
    }

    // The top alert's message, answered with its first button.
    QString takeAlert()
    {
        if (!QTest::qWaitFor([] { return TestUi::shownAlert() != nullptr; }, 20000))
            return QString();
        const QString message = TestUi::alertMessage();
        TestUi::answerAlert(0);
        TestUi::settle();
        return message;
    }

    static MoodDiaryManager diaries() { return MoodDiaryManager(QStringLiteral("42")); }

    std::unique_ptr<TestHttpServer> server;
    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseViewController> root;
    QPointer<QuenvarBaseUINavigationController> stack;
};
