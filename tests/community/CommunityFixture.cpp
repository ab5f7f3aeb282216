#include "CommunityFixture.h"

#include "app/AppDelegate.h"
#include "community/ZazAzozuvMainViewController.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ScreenProfile.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/QuenvarBaseViewController.h"

#include "api/ReplyEnvelope.h"

#include <QTest>

void CommunityFixture::SetUp()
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
    answer(kRelationPath, QVariantMap{{"group_names", QVariantList()}});
    window = std::make_unique<Window>();
}

void CommunityFixture::TearDown()
{
    TestUi::dismissAlerts();
    window.reset();
    TestUi::settle();
    ScreenProfile::setHeight(568);
    Reachability::shared()->setForced(std::nullopt);
    server.reset();
}

ZazAzozuvMainViewController* CommunityFixture::showHome()
{
    auto* home = new ZazAzozuvMainViewController;
    navigation = new QuenvarBaseUINavigationController(home);
    window->setRootViewController(navigation);
    window->show();
    TestUi::settle();
    return home;
}

void CommunityFixture::pushOnOpener(ViewController* screen)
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

ViewController* CommunityFixture::topScreen() const
{
    return navigation ? navigation->topViewController() : nullptr;
}

QList<RecordedRequest> CommunityFixture::requestsTo(const QString& path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest& request : server->requests())
        if (request.path == path)
            matching << request;
    return matching;
}

QString CommunityFixture::queryValue(const RecordedRequest& request, const QString& key)
{
    for (const auto& pair : request.query + request.form)
        if (pair.first == key)
            return pair.second;
    return QString();
}

void CommunityFixture::answer(const QString& path, const QVariant& data, int delayMilliseconds)
{
    ScriptedReply reply = ScriptedReply::envelope(20000, data);
    reply.after(delayMilliseconds);
    server->on("GET", path, reply);
}

void CommunityFixture::refuse(const QString& path, const QString& message, int code)
{
    server->on("GET", path, ScriptedReply::envelope(code, QVariant(), message));
}

bool CommunityFixture::waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    return QTest::qWaitFor(condition, milliseconds);
}

void CommunityFixture::setReachable(bool reachable)
{
    Reachability::shared()->setForced(reachable);
}

QVariantMap CommunityFixture::circleDic(int index, int clubType)
{
    return {{"club_id", 500 + index},
            {"club_name", QStringLiteral("圈子%1").arg(index)},
            {"member_count", 10 + index},
            {"club_type", clubType},
            {"description", QStringLiteral("第%1个圈子的宣言").arg(index)}};
}

QVariantMap CommunityFixture::topicDic(int index)
{
    return {{"topic_id", 900 + index},
            {"content", QStringLiteral("今天跑了%1公里").arg(index + 3)},
            {"club_name", "晨跑"},
            {"like_count", index == 0 ? 12345 : 0},
            {"like_flag", index == 0 ? 1 : 0},
            {"collect_count", 3},
            {"review_count", 7},
            {"created_at", "2015-03-30 11:00:00"},
            {"user_info", QVariantMap{{"user_id", 40 + index}, {"account_name", "跑者"}, {"gender", index}}}};
}

QVariantMap CommunityFixture::homeData(int banners, int circles, int columns)
{
    QVariantList ads;
    for (int i = 0; i < banners; ++i)
        ads << QVariantMap{{"file_url", QStringLiteral("http://127.0.0.1:1/banner%1.png").arg(i)},
                           {"link_url", i == 1 ? QString("") : QStringLiteral("http://example.com/ad%1").arg(i)}};
    QVariantList clubs;
    for (int i = 0; i < circles; ++i)
        clubs << circleDic(i, i % 2);
    QVariantList bbs;
    for (int i = 0; i < columns; ++i)
        bbs << QVariantMap{{"club_id", 700 + i},
                           {"club_name", QStringLiteral("专栏%1").arg(i)},
                           {"description", QStringLiteral("体脂秤的使用心得%1").arg(i)},
                           {"avatar", ""}};
    const QVariantList articles{
        QVariantMap{{"title", "春天怎样减脂"}, {"created_at", "2015-03-28"}, {"img_url", ""},
                    {"link_url", "http://127.0.0.1:1/article0"}},
        QVariantMap{{"title", "体脂率是什么"}, {"created_at", "2015-03-20"}, {"img_url", ""},
                    {"link_url", "javascript:alert(1)"}}};
    return {{"ad_url", ads}, {"rafu", articles}, {"my_club", clubs}, {"my_expert", QVariantList()}, {"my_bbs", bbs}};
}
