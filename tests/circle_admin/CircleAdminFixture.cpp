#include "CircleAdminFixture.h"

#include "app/AppDelegate.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/QuenvarBaseViewController.h"

#include <QTest>

void CircleAdminFixture::SetUp()
{
    QuenvarDB().createDataBase();
    DBUser().saveUserInfo({{"serverID", kOwnerServerId},
                           {"account_name", "圈主老王"},
                           {"user_name", "13900002222"},
                           {"terminal_user_session_key", "s3ss10n"},
                           {"birthday", "1985-06-01"},
                           {"height", "175"},
                           {"gender", "1"}},
                          0);
    QuenvarUserDefault::SaveCurrentUser(DBUser().findWithUid(QStringLiteral("1")));
    UserDefaults::standard().setBool(true, QStringLiteral("appLoadMore"));
    server = std::make_unique<TestHttpServer>();
    AppSettings::set(QStringLiteral("api"), server->apiBase());
    AppSettings::set(QStringLiteral("cloud-upload"), server->url(QStringLiteral("/upload")));
    UserDefaults::standard().setObject(QStringLiteral("violet.png"), QStringLiteral("globalThemeColor"));
    AppDelegate::sharedAppDelegate()->setNavigationTheme();
    window = std::make_unique<Window>();
}

void CircleAdminFixture::TearDown()
{
    TestUi::dismissAlerts();
    window.reset();
    TestUi::settle();
    ScreenProfile::setHeight(568);
    Reachability::shared()->setForced(std::nullopt);
    server.reset();
}

void CircleAdminFixture::useScreenHeight(int height)
{
    window.reset();
    TestUi::settle();
    ScreenProfile::setHeight(height);
    window = std::make_unique<Window>();
}

void CircleAdminFixture::showAsRoot(ViewController* screen)
{
    navigation = new QuenvarBaseUINavigationController(screen);
    window->setRootViewController(navigation);
    window->show();
    TestUi::settle();
}

void CircleAdminFixture::pushOnOpener(ViewController* screen)
{
    auto* opener = new QuenvarBaseViewController;
    opener->setObjectName(QStringLiteral("opener"));
    showAsRoot(opener);
    navigation->pushViewController(screen, false);
    TestUi::settle();
}

ViewController* CircleAdminFixture::topScreen() const
{
    return navigation ? navigation->topViewController() : nullptr;
}

QList<RecordedRequest> CircleAdminFixture::requestsTo(const QString& path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest& request : server->requests())
        if (request.path == path)
            matching << request;
    return matching;
}

void CircleAdminFixture::answer(const QByteArray& verb, const QString& path, const QVariant& data, int delayMilliseconds)
{
    ScriptedReply reply = ScriptedReply::envelope(20000, data);
    reply.after(delayMilliseconds);
    server->on(verb, path, reply);
}

void CircleAdminFixture::refuse(const QByteArray& verb, const QString& path, const QString& message, int code)
{
    server->on(verb, path, ScriptedReply::envelope(code, QVariant(), message));
}

bool CircleAdminFixture::waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    return QTest::qWaitFor(condition, milliseconds);
}

void CircleAdminFixture::setReachable(bool reachable)
{
    Reachability::shared()->setForced(reachable);
}

bool CircleAdminFixture::signInScreenIsRoot() const
{
    auto* stack = qobject_cast<NavigationController*>(window->rootViewController());
    return stack && stack->count() == 1 && stack->rootViewController()
           && stack->rootViewController()->objectName() == QLatin1String("ChoiceViewController");
}
