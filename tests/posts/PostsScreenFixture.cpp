#include "PostsScreenFixture.h"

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

void PostsScreenFixture::SetUp()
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

void PostsScreenFixture::TearDown()
{
    TestUi::dismissAlerts();
    window.reset();
    TestUi::settle();
    ScreenProfile::setHeight(568);
    Reachability::shared()->setForced(std::nullopt);
    server.reset();
}

void PostsScreenFixture::pushOnOpener(ViewController* screen)
{
    auto* opener = new QuenvarBaseViewController;
    opener->setObjectName(QStringLiteral("opener"));
    navigation = new QuenvarBaseUINavigationController(opener);
    window->setRootViewController(navigation);
    window->show();
    TestUi::settle();
    navigation->pushViewController(screen, false);
    TestUi::settle();
}

ViewController* PostsScreenFixture::topScreen() const
{
    return navigation ? navigation->topViewController() : nullptr;
}

void PostsScreenFixture::useSmallScreen()
{
    ScreenProfile::setHeight(480);
    window = std::make_unique<Window>();
}

QList<RecordedRequest> PostsScreenFixture::requestsTo(const QString& path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest& request : server->requests())
        if (request.path == path)
            matching << request;
    return matching;
}

QString PostsScreenFixture::field(const RecordedRequest& request, const QString& key)
{
    for (const auto& pair : request.query + request.form)
        if (pair.first == key)
            return pair.second;
    return QString();
}

bool PostsScreenFixture::hasField(const RecordedRequest& request, const QString& key)
{
    for (const auto& pair : request.query + request.form)
        if (pair.first == key)
            return true;
    return false;
}

void PostsScreenFixture::answerList(const QVariantMap& data, int delayMilliseconds)
{
    answer("GET", kListPath, data, delayMilliseconds);
}

void PostsScreenFixture::answer(const QByteArray& verb, const QString& path, const QVariant& data, int delayMilliseconds)
{
    ScriptedReply reply = ScriptedReply::envelope(20000, data);
    reply.after(delayMilliseconds);
    server->on(verb, path, reply);
}

void PostsScreenFixture::refuse(const QByteArray& verb, const QString& path, const QString& message, int code)
{
    server->on(verb, path, ScriptedReply::envelope(code, QVariant(), message));
}

bool PostsScreenFixture::waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    return QTest::qWaitFor(condition, milliseconds);
}

void PostsScreenFixture::setReachable(bool reachable)
{
    Reachability::shared()->setForced(reachable);
}

QVariantMap PostsScreenFixture::topic(int index)
{
    return {{"topic_id", 900 + index},
            {"content", QStringLiteral("今天跑了%1公里").arg(index + 3)},
            {"club_name", "晨跑"},
            {"like_count", 5},
            {"like_flag", 0},
            {"collect_count", 3},
            {"collect_flag", 0},
            {"review_count", 0},
            {"created_at", "2015-03-30 11:00:00"},
            {"updated_at", QStringLiteral("2015-03-30 11:%1:00").arg(50 - index, 2, 10, QChar('0'))},
            {"user_info", QVariantMap{{"user_id", 40 + index}, {"account_name", "跑者"}, {"gender", 1}}}};
}

QVariantMap PostsScreenFixture::page(const QList<QVariantMap>& topics, int pageNumber)
{
    QVariantList list;
    for (const QVariantMap& t : topics)
        list << t;
    return {{"topic_list", list}, {"page", pageNumber}};
}
