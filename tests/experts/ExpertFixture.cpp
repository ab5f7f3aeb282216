#include "ExpertFixture.h"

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

void ExpertFixture::SetUp()
{
    QuenvarDB().createDataBase();
    DBUser().saveUserInfo({{"serverID", kOwnerServerId},
                           {"account_name", "owner_li"},
                           {"user_name", "13900001111"},
                           {"terminal_user_session_key", "s3ss10n"},
                           {"birthday", "1988-02-03"},
                           {"height", "172"},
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

void ExpertFixture::TearDown()
{
    TestUi::dismissAlerts();
    window.reset();
    TestUi::settle();
    ScreenProfile::setHeight(568);
    Reachability::shared()->setForced(std::nullopt);
    server.reset();
}

void ExpertFixture::pushOnOpener(ViewController* screen, int screenHeight)
{
    ScreenProfile::setHeight(screenHeight);
    auto* opener = new QuenvarBaseViewController;
    opener->setObjectName(QStringLiteral("opener"));
    navigation = new QuenvarBaseUINavigationController(opener);
    window->setRootViewController(navigation);
    window->show();
    TestUi::settle();
    navigation->pushViewController(screen, false);
    TestUi::settle();
}

ViewController* ExpertFixture::topScreen() const
{
    return navigation ? navigation->topViewController() : nullptr;
}

QList<RecordedRequest> ExpertFixture::requestsTo(const QString& path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest& request : server->requests())
        if (request.path == path)
            matching << request;
    return matching;
}

void ExpertFixture::answer(const QByteArray& verb, const QString& path, const QVariant& data, int delayMilliseconds)
{
    ScriptedReply reply = ScriptedReply::envelope(20000, data);
    reply.after(delayMilliseconds);
    server->on(verb, path, reply);
}

void ExpertFixture::refuse(const QByteArray& verb, const QString& path, const QString& message, int code)
{
    server->on(verb, path, ScriptedReply::envelope(code, QVariant(), message));
}

bool ExpertFixture::waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    return QTest::qWaitFor(condition, milliseconds);
}

void ExpertFixture::setReachable(bool reachable)
{
    Reachability::shared()->setForced(reachable);
}

QVariantMap ExpertFixture::expertEntry(int id, int relationStatus)
{
    return {{"user_id", id},
            {"avatar", ""},
            {"account_name", QStringLiteral("专家%1").arg(id)},
            {"star_rating", 7},
            {"club_name", "健康中心"},
            {"certificate", "高级营养师"},
            {"experience", "十年经验"},
            {"relation_status", relationStatus}};
}

QVariantList ExpertFixture::expertEntries(int from, int count)
{
    QVariantList list;
    for (int i = from; i < from + count; ++i)
        list << expertEntry(i);
    return list;
}

QString ExpertFixture::saveShot(const QString& name) const
{
    return TestUi::saveScreenshot(window.get(), name);
}
