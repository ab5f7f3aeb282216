#include "PeopleFixture.h"

#include "app/AppDelegate.h"
#include "platform/ble/SimulatedBleCentral.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/ScreenProfile.h"
#include "scale/rules/BLEAPI.h"
#include "scale/rules/ScaleLinkServices.h"
#include "store/DBCircle.h"
#include "store/DBFriend.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"

#include "api/ReplyEnvelope.h"

#include <QTest>

const QColor PeopleFixture::kTheme(209, 70, 131);

void PeopleFixture::SetUp()
{
    ScaleLinkServices::installed().setCentralFactory(
        [](QObject* parent) -> BleCentral* { return new SimulatedBleCentral(parent); });
    BLEAPI::defaultBLEAPI()->disconnectBLE();
    TestUi::settle();

    QuenvarDB().createDataBase();
    DBUser().saveUserInfo({{"serverID", kOwnerServerId},
                           {"account_name", "owner_li"},
                           {"user_name", "13900001111"},
                           {"terminal_user_session_key", "s3ss10n"},
                           {"birthday", "1988-02-03"},
                           {"height", "172"},
                           {"gender", "1"},
                           {"sign", ""}},
                          0);
    QuenvarUserDefault::SaveCurrentUser(DBUser().findWithUid(QStringLiteral("1")));

    server = std::make_unique<TestHttpServer>();
    AppSettings::set(QStringLiteral("api"), server->apiBase());
    UserDefaults::standard().setObject(QStringLiteral("charmingRed.png"), QStringLiteral("globalThemeColor"));
    AppDelegate::sharedAppDelegate()->setNavigationTheme();
    window = std::make_unique<Window>();
}

void PeopleFixture::TearDown()
{
    dismissAlerts();
    window.reset();
    TestUi::settle();
    ScreenProfile::setHeight(568);
    Reachability::shared()->setForced(std::nullopt);
    server.reset();
}

QString PeopleFixture::addMember(const QString& serverId, const QString& nickName, int usertype, const QVariantMap& more)
{
    QVariantMap record{{"serverID", serverId}, {"nick_name", nickName}, {"remark", nickName}, {"gender", "0"}};
    for (auto it = more.constBegin(); it != more.constEnd(); ++it)
        record.insert(it.key(), it.value());
    DBUser().saveUserInfo(record, usertype);
    return DBUser().findWithServerId(serverId).value(QStringLiteral("id")).toString();
}

void PeopleFixture::addFriend(const QString& userId, const QString& accountName, const QVariantMap& more)
{
    QVariantMap dic{{"user_id", userId}, {"account_name", accountName}};
    for (auto it = more.constBegin(); it != more.constEnd(); ++it)
        dic.insert(it.key(), it.value());
    DBFriend().saveFriendInfo(dic);
}

void PeopleFixture::addCircle(const QString& clubId, const QString& name, int clubType)
{
    DBCircle().saveCircleInfo({{"club_id", clubId}, {"club_name", name}, {"club_type", clubType}});
}

QVariantMap PeopleFixture::owner()
{
    return DBUser().findWithUid(QStringLiteral("1"));
}

QuenvarBaseUINavigationController* PeopleFixture::showOpener()
{
    auto* opener = new QuenvarBaseViewController;
    opener->setObjectName(QStringLiteral("opener"));
    navigation = new QuenvarBaseUINavigationController(opener);
    window->setRootViewController(navigation);
    window->show();
    TestUi::settle();
    return navigation;
}

void PeopleFixture::push(ViewController* screen)
{
    if (!navigation)
        showOpener();
    navigation->pushViewController(screen, false);
    TestUi::settle();
}

ViewController* PeopleFixture::topScreen() const
{
    return navigation ? navigation->topViewController() : nullptr;
}

QList<RecordedRequest> PeopleFixture::requestsTo(const QString& path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest& request : server->requests())
        if (request.path == path)
            matching << request;
    return matching;
}

void PeopleFixture::answer(const QByteArray& verb, const QString& path, const QVariant& data)
{
    server->on(verb, path, ScriptedReply::envelope(20000, data.isValid() ? data : QVariant(QVariantMap())));
}

void PeopleFixture::refuse(const QByteArray& verb, const QString& path, const QString& message, int code)
{
    server->on(verb, path, ScriptedReply::envelope(code, QVariant(), message));
}

bool PeopleFixture::waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    return QTest::qWaitFor(condition, milliseconds);
}

void PeopleFixture::setReachable(bool reachable)
{
    Reachability::shared()->setForced(reachable);
}

QVariantMap PeopleFixture::relationReply(const QVariantList& family, const QVariantList& friends, const QVariantList& circles)
{
    auto group = [](const QString& heading, const QVariantList& entries) {
        QVariantList list{QVariantMap{{"group_name", heading}}};
        list.append(entries);
        return list;
    };
    return {{"group_names", QVariantList{group("家人", family), group("好友", friends), group("专家", {}),
                                          group("圈子", circles)}}};
}
