#pragma once

#include "FakeLibraryScreens.h"

#include "app/AppDelegate.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Window.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

// A signed-in owner, the scripted server and a window whose stack starts at a stand-in of the
// diary, as the library is reached on the phone.
class LibraryScreenFixture : public ::testing::Test
{
protected:
    static QString path(const char* name) { return QStringLiteral("/api/v5/foods_and_sports/") + QLatin1String(name); }

    void SetUp() override
    {
        QuenvarDB().createDataBase();
        DBUser().saveUserInfo({{"serverID", "1024"}, {"terminal_user_session_key", "s3ss10n"}}, 0);
        AppDelegate::sharedAppDelegate()->setNavigationTheme();
        AppSettings::set(QStringLiteral("api"), server.apiBase());
        setType(1);
        // As start-up leaves it.
        setPreference("heatQuantityUnit", "kcal");
        setPreference("dietAndSportsCurrentRecordId", "88");
    }
    void TearDown() override { ScreenProfile::setHeight(568); }

    static void setPreference(const char* key, const QString& value)
    {
        UserDefaults::standard().setObject(value, QLatin1String(key));
    }
    // The screen profile and the window's height with it.
    void useHeight(int height)
    {
        ScreenProfile::setHeight(height);
        if (window.isVisible()) {
            window.hide();
            window.show();
            TestUi::settle();
        }
    }
    static void setType(int type) { setPreference("dietAndSportsCurrentSelectedType", QString::number(type)); }

    void open(ViewController* screen)
    {
        if (!stack) {
            diary = new fakes::DietAndSportsMainViewController;
            stack = new QuenvarBaseUINavigationController(diary);
            window.setRootViewController(stack);
            window.show();
        }
        stack->pushViewController(screen, false);
        TestUi::settle();
    }

    ViewController* top() const { return stack ? stack->topViewController() : nullptr; }

    static ScriptedReply ok(const QVariantMap& data) { return ScriptedReply::envelope(20000, data); }

    // The alert on top, answered; "" when none.
    static QString takeAlert(int button = 0)
    {
        AlertView* alert = TestUi::shownAlert();
        if (!alert)
            return QString();
        const QString message = alert->message();
        TestUi::answerAlert(button);
        TestUi::settle();
        return message;
    }
    static bool waitForAlert() { return QTest::qWaitFor([] { return TestUi::shownAlert() != nullptr; }, 5000); }

    QList<RecordedRequest> requestsTo(const char* name) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest& request : server.requests())
            if (request.path == path(name))
                found.append(request);
        return found;
    }

    TestHttpServer server;
    Window window;
    QPointer<QuenvarBaseUINavigationController> stack;
    QPointer<fakes::DietAndSportsMainViewController> diary;
};
