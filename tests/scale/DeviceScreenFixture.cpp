#include "DeviceScreenFixture.h"

#include "app/AppDelegate.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/ScreenProfile.h"
#include "scale/BindDeviceViewController.h"
#include "scale/rules/ScaleLinkServices.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/Destinations.h"

#include <QRandomGenerator>
#include <QTest>

#include <memory>

const QColor DeviceScreenFixture::kTheme(209, 70, 131);

void DeviceScreenFixture::SetUp()
{
    // The shared link makes its central on first use; every test of this process shares it.
    ScaleLinkServices::installed().setCentralFactory(
        [](QObject* parent) -> BleCentral* { return new SimulatedBleCentral(parent); });
    link = BLEAPI::defaultBLEAPI();
    link->disconnectBLE();
    central = qobject_cast<SimulatedBleCentral*>(link->cm());
    ASSERT_NE(central, nullptr);
    for (SimulatedScale* scale : central->scales())
        central->setInRange(scale, false);
    // A new central reports its first power state on the next turn of the event loop.
    TestUi::settle();
    central->setPowerState(BleCentralState::PoweredOn);

    QuenvarDB().createDataBase();
    DBUser().saveUserInfo({{"serverID", kOwnerServerId},
                           {"nick_name", "王小明"},
                           {"terminal_user_session_key", kSession},
                           {"birthday", "1990-05-01"},
                           {"height", "175"},
                           {"gender", "1"}},
                          0);
    QuenvarUserDefault::SaveCurrentUser(DBUser().findWithUid(QStringLiteral("1")));

    server = std::make_unique<TestHttpServer>();
    AppSettings::set(QStringLiteral("api"), server->apiBase());
    UserDefaults::standard().setObject(QStringLiteral("charmingRed.png"), QStringLiteral("globalThemeColor"));
    AppDelegate::sharedAppDelegate()->setNavigationTheme();
    Destinations::mainScreen.install([] {
        auto* main = new QuenvarBaseViewController;
        main->setObjectName(QStringLiteral("MainViewController"));
        return main;
    });
    window = std::make_unique<Window>();
}

void DeviceScreenFixture::TearDown()
{
    dismissAlerts();
    window.reset();
    TestUi::settle();
    Destinations::mainScreen.install({});
    ScreenProfile::setHeight(568);
    server.reset();
}

SimulatedScale* DeviceScreenFixture::addScale(const QString& model, const QString& address, int rssi)
{
    auto* scale = new SimulatedScale(*SimulatedScaleModel::named(model));
    scale->setAddress(address);
    scale->setRssi(rssi);
    central->addScale(scale);
    return scale;
}

void DeviceScreenFixture::advertise()
{
    central->advertiseNow();
    TestUi::settle();
}

void DeviceScreenFixture::bind(const QString& address, const QString& scaleType, const QString& demo,
                               const QString& createdAt)
{
    QVariantList list = boundScales();
    list << QVariantMap{{"mac", address},
                        {"created_at", createdAt},
                        {"scale_type", scaleType},
                        {"actual_scale_type", scaleType},
                        {"demo", demo}};
    QuenvarUserDefault::SaveMACAdress(list);
}

void DeviceScreenFixture::choose(const QString& address)
{
    UserDefaults::standard().setObject(address, QStringLiteral("allowedDevice"));
}

QString DeviceScreenFixture::chosen()
{
    return UserDefaults::standard().stringForKey(QStringLiteral("allowedDevice"));
}

QVariantList DeviceScreenFixture::boundScales()
{
    return QuenvarUserDefault::GetMACAdress();
}

QStringList DeviceScreenFixture::boundAddresses()
{
    QStringList addresses;
    for (const QVariant& entry : boundScales())
        addresses << entry.toMap().value(QStringLiteral("mac")).toString();
    return addresses;
}

QuenvarBaseUINavigationController* DeviceScreenFixture::showOpener()
{
    opener = new QuenvarBaseViewController;
    opener->setObjectName(QStringLiteral("opener"));
    navigation = new QuenvarBaseUINavigationController(opener);
    window->setRootViewController(navigation);
    window->show();
    TestUi::settle();
    return navigation;
}

BindDeviceViewController* DeviceScreenFixture::openBindPage(int fromControllerType)
{
    if (!navigation)
        showOpener();
    auto* page = new BindDeviceViewController;
    page->setFromControllerType(fromControllerType);
    // Scales land on random spots and may cover each other once the page stops redrawing them;
    // a fixed sequence keeps every run's buttons where a finger can reach them.
    page->setRandomSource([random = std::make_shared<QRandomGenerator>(20240506u)] { return random->generate(); });
    navigation->pushViewController(page, false);
    TestUi::settle();
    EXPECT_TRUE(waitUntil([&] { return central->isScanning(); })) << "the page makes the link search";
    return page;
}

ViewController* DeviceScreenFixture::topScreen() const
{
    return navigation ? navigation->topViewController() : nullptr;
}

QVariantMap DeviceScreenFixture::savedDevice(const QString& mac, int scaleType, const QString& demo,
                                             int actualScaleType)
{
    return {{"id", 77},
            {"mac", mac},
            {"created_at", "2024-05-06 07:08:09"},
            {"scale_type", scaleType},
            {"actual_scale_type", actualScaleType < 0 ? scaleType : actualScaleType},
            {"demo", demo}};
}

QList<RecordedRequest> DeviceScreenFixture::requestsTo(const QString& path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest& request : server->requests())
        if (request.path == path)
            matching << request;
    return matching;
}

bool DeviceScreenFixture::waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    return QTest::qWaitFor(condition, milliseconds);
}
