#include "CircleScreenFixture.h"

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

void CircleScreenFixture::SetUp()
{
    QuenvarDB().createDataBase();
    DBUser().saveUserInfo({{"serverID", kOwnerServerId},
                           {"account_name", "owner_li"},
                           {"user_name", "13900001111"},
                           {"terminal_user_session_key", "s3ss10n"},
                           {"role_type", "0"},
                           {"gender", "1"}},
                          0);
    QuenvarUserDefault::SaveCurrentUser(DBUser().findWithUid(QStringLiteral("1")));
    UserDefaults::standard().setBool(true, QStringLiteral("appLoadMore"));
    server = std::make_unique<TestHttpServer>();
    AppSettings::set(QStringLiteral("api"), server->apiBase());
    UserDefaults::standard().setObject(QStringLiteral("charmingRed.png"), QStringLiteral("globalThemeColor"));
    AppDelegate::sharedAppDelegate()->setNavigationTheme();
    window = std::make_unique<Window>();
}

void CircleScreenFixture::TearDown()
{
    TestUi::dismissAlerts();
    window.reset();
    TestUi::settle();
    ScreenProfile::setHeight(568);
    Reachability::shared()->setForced(std::nullopt);
    server.reset();
}

void CircleScreenFixture::useScreenHeight(int height)
{
    TestUi::dismissAlerts();
    window.reset();
    TestUi::settle();
    ScreenProfile::setHeight(height);
    window = std::make_unique<Window>();
}

void CircleScreenFixture::pushOnOpener(ViewController* screen)
{
    auto* opener = new QuenvarBaseViewController;
    opener->setObjectName(QStringLiteral("opener"));
    navigation = new QuenvarBaseUINavigationController(opener);
    window->setRootViewController(navigation);
    window->show();
    // Text inputs take the focus (and bring the keyboard up) only in the active window.
    window->activateWindow();
    TestUi::settle();
    navigation->pushViewController(screen, false);
    TestUi::settle();
}

ViewController* CircleScreenFixture::topScreen() const
{
    return navigation ? navigation->topViewController() : nullptr;
}

QList<RecordedRequest> CircleScreenFixture::requestsTo(const QString& path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest& request : server->requests())
        if (request.path == path)
            matching << request;
    return matching;
}

void CircleScreenFixture::answer(const QString& path, const QVariant& data, int delayMilliseconds)
{
    ScriptedReply reply = ScriptedReply::envelope(20000, data);
    reply.after(delayMilliseconds);
    server->on("GET", path, reply);
}

void CircleScreenFixture::answerPost(const QString& path, const QVariant& data, int delayMilliseconds)
{
    ScriptedReply reply = ScriptedReply::envelope(20000, data);
    reply.after(delayMilliseconds);
    server->on("POST", path, reply);
}

void CircleScreenFixture::refuse(const QString& path, const QString& message, const QByteArray& verb, int code)
{
    server->on(verb, path, ScriptedReply::envelope(code, QVariant(), message));
}

bool CircleScreenFixture::waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    return QTest::qWaitFor(condition, milliseconds);
}

void CircleScreenFixture::setReachable(bool reachable)
{
    Reachability::shared()->setForced(reachable);
}

QVariantMap CircleScreenFixture::circleDic(int id, int clubType, int status, int purview, int members)
{
    return {{"club_id", id},
            {"club_name", QStringLiteral("圈子%1").arg(id)},
            {"club_code", QStringLiteral("C%1").arg(id)},
            {"club_type", clubType},
            {"club_status", status},
            {"club_purview", purview},
            {"member_count", members},
            {"avatar", ""},
            {"description", QStringLiteral("第%1个圈子：一起坚持，一起变好").arg(id)}};
}
