#include "DetailsFixture.h"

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

void DetailsFixture::SetUp()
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
    AppSettings::set(QStringLiteral("cloud-upload"), server->url(kUploadPath));
    UserDefaults::standard().setObject(QStringLiteral("charmingRed.png"), QStringLiteral("globalThemeColor"));
    AppDelegate::sharedAppDelegate()->setNavigationTheme();
    window = std::make_unique<Window>();
}

void DetailsFixture::TearDown()
{
    TestUi::dismissAlerts();
    window.reset();
    TestUi::settle();
    ScreenProfile::setHeight(568);
    Reachability::shared()->setForced(std::nullopt);
    server.reset();
}

void DetailsFixture::pushOnOpener(ViewController* screen, int height)
{
    ScreenProfile::setHeight(height);
    auto* opener = new QuenvarBaseViewController;
    opener->setObjectName(QStringLiteral("opener"));
    navigation = new QuenvarBaseUINavigationController(opener);
    window->setRootViewController(navigation);
    window->show();
    window->activateWindow();
    TestUi::settle();
    navigation->pushViewController(screen, false);
    TestUi::settle();
}

ViewController* DetailsFixture::topScreen() const
{
    return navigation ? navigation->topViewController() : nullptr;
}

QList<RecordedRequest> DetailsFixture::requestsTo(const QString& path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest& request : server->requests())
        if (request.path == path)
            matching << request;
    return matching;
}

void DetailsFixture::answer(const QByteArray& verb, const QString& path, const QVariant& data, int delayMilliseconds)
{
    ScriptedReply reply = ScriptedReply::envelope(20000, data);
    reply.after(delayMilliseconds);
    server->on(verb, path, reply);
}

void DetailsFixture::refuse(const QByteArray& verb, const QString& path, const QString& message, int code)
{
    server->on(verb, path, ScriptedReply::envelope(code, QVariant(), message));
}

void DetailsFixture::answerUploads(const QList<int>& failing)
{
    answer("GET", kTokenPath, QVariantMap{{"uptoken", "t0k3n"}});
    server->on("POST", kUploadPath, [this, failing](const RecordedRequest&) {
        const int n = ++uploads;
        if (failing.contains(n))
            return ScriptedReply::json(QVariantMap{{"error", "bad"}}, 500);
        return ScriptedReply::json(QVariantMap{{"key", QStringLiteral("key%1").arg(n)}});
    });
}

bool DetailsFixture::waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    return QTest::qWaitFor(condition, milliseconds);
}

void DetailsFixture::setReachable(bool reachable)
{
    Reachability::shared()->setForced(reachable);
}

QVariantMap DetailsFixture::review(int id, int reId, int topicTo)
{
    QVariantMap r{{"id", id},
                  {"user_id", 100 + id},
                  {"account_name", QStringLiteral("读者%1").arg(id)},
                  {"role_type", 0},
                  {"content", QStringLiteral("第%1条评论").arg(id)},
                  {"created_at", "2026-12-14 10:00:00"}};
    if (reId) {
        r.insert("re_id", reId);
        r.insert("topic_to", topicTo);
        r.insert("topic_to_name", QStringLiteral("读者%1").arg(topicTo - 100));
        r.insert("topic_to_role_type", 0);
    }
    return r;
}

QVariantList DetailsFixture::thread(int first, int replies)
{
    QVariantList t{QVariant(review(first))};
    for (int i = 1; i <= replies; ++i)
        t.append(review(first + i, first, 100 + first + i - 1));
    return t;
}

QVariantMap DetailsFixture::postDic(const QVariantList& threads, const QVariantList& likes)
{
    return {{"topic_id", 900},
            {"content", "今天跑了五公里，www.example.com 有路线"},
            {"like_count", likes.size()},
            {"like_flag", 0},
            {"collect_count", 3},
            {"review_count", 12},
            {"created_at", "2026-12-14 09:00:00"},
            {"user_info", QVariantMap{{"user_id", 40}, {"account_name", "跑者"}}},
            {"review_list", threads},
            {"like_list", likes}};
}
