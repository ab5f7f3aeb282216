#include "support/SignedInScreenFixture.h"

#include "app/AppDelegate.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ScreenProfile.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/QuenvarBaseViewController.h"

#include <QTest>

QVariantMap SignedInScreenFixture::ownerRecord() const
{
    return {{"serverID", kOwnerServerId}, {"account_name", "owner_li"}, {"user_name", "13900001111"},
            {"terminal_user_session_key", "s3ss10n"}, {"birthday", "1988-02-03"}, {"height", "172"},
            {"gender", "1"}, {"role_type", "0"}};
}

void SignedInScreenFixture::SetUp()
{
    QuenvarDB().createDataBase();
    DBUser().saveUserInfo(ownerRecord(), 0);
    QuenvarUserDefault::SaveCurrentUser(DBUser().findWithUid(QStringLiteral("1")));
    UserDefaults::standard().setBool(true, QStringLiteral("appLoadMore"));
    server = std::make_unique<TestHttpServer>();
    AppSettings::set(QStringLiteral("api"), server->apiBase());
    UserDefaults::standard().setObject(themePicture(), QStringLiteral("globalThemeColor"));
    AppDelegate::sharedAppDelegate()->setNavigationTheme();
    window = std::make_unique<Window>();
}

void SignedInScreenFixture::TearDown()
{
    TestUi::dismissAlerts();
    window.reset();
    TestUi::settle();
    ScreenProfile::setHeight(568);
    Reachability::shared()->setForced(std::nullopt);
    server.reset();
}

void SignedInScreenFixture::showAsRoot(ViewController* screen)
{
    navigation = new QuenvarBaseUINavigationController(screen);
    window->setRootViewController(navigation);
    window->show();
    if (activatesWindow())
        window->activateWindow();
    TestUi::settle();
}

void SignedInScreenFixture::pushOnOpener(ViewController* screen)
{
    auto* opener = new QuenvarBaseViewController;
    opener->setObjectName(QStringLiteral("opener"));
    showAsRoot(opener);
    navigation->pushViewController(screen, false);
    TestUi::settle();
}

ViewController* SignedInScreenFixture::topScreen() const
{
    return navigation ? navigation->topViewController() : nullptr;
}

void SignedInScreenFixture::useScreenHeight(int height)
{
    TestUi::dismissAlerts();
    window.reset();
    TestUi::settle();
    ScreenProfile::setHeight(height);
    window = std::make_unique<Window>();
}

QList<RecordedRequest> SignedInScreenFixture::requestsTo(const QString& path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest& request : server->requests())
        if (request.path == path)
            matching << request;
    return matching;
}

void SignedInScreenFixture::answer(const QByteArray& verb, const QString& path, const QVariant& data,
                                   int delayMilliseconds)
{
    ScriptedReply reply = ScriptedReply::envelope(20000, data);
    reply.after(delayMilliseconds);
    server->on(verb, path, reply);
}

void SignedInScreenFixture::refuse(const QByteArray& verb, const QString& path, const QString& message, int code)
{
    server->on(verb, path, ScriptedReply::envelope(code, QVariant(), message));
}

bool SignedInScreenFixture::waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    return QTest::qWaitFor(condition, milliseconds);
}

void SignedInScreenFixture::setReachable(bool reachable)
{
    Reachability::shared()->setForced(reachable);
}
