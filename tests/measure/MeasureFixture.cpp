#include "MeasureFixture.h"

#include "app/AppDelegate.h"
#include "measure/DetectionViewController.h"
#include "platform/ble/BleCharacteristic.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "scale/rules/CommonHelpScale.h"
#include "scale/rules/QuenvarPeripheral.h"
#include "scale/rules/ScaleModelTable.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "support/Ui.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include <QTest>

void MeasureFixture::SetUp()
{
    QuenvarDB().createDataBase();
    owner = addMember({{"serverID", "1024"},
                       {"nick_name", "王小明"},
                       {"account_name", "王小明"},
                       {"terminal_user_session_key", "s3ss10n"},
                       {"birthday", "1990-05-01"},
                       {"height", "175"},
                       {"gender", "1"},
                       {"waistline", "80"},
                       {"hip", "95"}},
                      0);
    makeCurrent(owner);
    UserDefaults::standard().setObject(QStringLiteral("charmingRed.png"), QStringLiteral("globalThemeColor"));
    AppDelegate::sharedAppDelegate()->setNavigationTheme();

    central = new SimulatedBleCentral;
    ScaleLinkServices services;
    services.setCentralFactory([this](QObject* parent) -> BleCentral* {
        central->setParent(parent);
        return central;
    });
    link = std::make_unique<BLEAPI>(services);
    link->setReconnectDelay(30);
    window = std::make_unique<Window>();
}

void MeasureFixture::TearDown()
{
    while (AlertView* alert = AlertView::topAlert())
        alert->dismiss();
    window.reset();
    TestUi::settle();
    if (central && !central->parent())
        delete central;
    link.reset();
}

QVariantMap MeasureFixture::addMember(const QVariantMap& record, int type)
{
    DBUser users;
    users.saveUserInfo(record, type);
    return users.findWithServerId(record.value(QStringLiteral("serverID")).toString());
}

void MeasureFixture::makeCurrent(const QVariantMap& member)
{
    QuenvarUserDefault::SaveCurrentUser(member);
}

DetectionViewController* MeasureFixture::showScreen()
{
    if (screen)
        return screen;
    screen = new DetectionViewController(link.get());
    navigation = new QuenvarBaseUINavigationController(screen);
    window->setRootViewController(navigation);
    window->show();
    TestUi::settle();
    return screen;
}

SimulatedScale* MeasureFixture::addScale(const QString& model)
{
    auto* scale = new SimulatedScale(*SimulatedScaleModel::named(model));
    scale->setAddress(QString::fromLatin1(kAddress));
    central->addScale(scale);
    const QString serverType =
        CommonHelp::getScaleTypeForServer(ScaleModelTable::recognise(scale->peripheralName()).modelCode);
    QuenvarUserDefault::SaveMACAdress(QVariantList{QVariantMap{{"mac", scale->address()},
                                                               {"created_at", "2024-03-01 10:00:00"},
                                                               {"scale_type", serverType},
                                                               {"actual_scale_type", serverType},
                                                               {"demo", ""}}});
    UserDefaults::standard().setObject(scale->address(), QStringLiteral("allowedDevice"));
    return scale;
}

void MeasureFixture::connectTo(SimulatedScale* scale)
{
    showScreen();
    ASSERT_TRUE(waitFor([&] { return central->isScanning(); }));
    central->advertiseNow();
    ASSERT_TRUE(waitFor([&] {
        QuenvarPeripheral* p = link->currentPeripheral();
        return scale->isConnected() && p && p->rxCharacteristic() && p->rxCharacteristic()->isNotifying()
               && p->txCharacteristic() && p->rxCharacteristicForSave()
               && p->rxCharacteristicForSave()->isNotifying();
    }));
}

QStringList MeasureFixture::writtenFrames(const SimulatedScale* scale)
{
    QStringList frames;
    for (const SimulatedScale::Write& write : scale->writes())
        frames << QString::fromLatin1(write.value.toHex(' ').toUpper());
    return frames;
}

bool MeasureFixture::waitFor(const std::function<bool()>& predicate, int milliseconds)
{
    return QTest::qWaitFor(predicate, milliseconds);
}

bool MeasureFixture::closeNetworkExplanations()
{
    for (QWidget* layer : window->findChildren<QWidget*>(QStringLiteral("networkExplanation"))) {
        QPointer<QWidget> shown(layer);
        if (!waitFor([&] { return TestUi::isTappable(shown); }))
            return false;
        TestUi::tap(shown);
        if (!waitFor([&] { return !shown; }))
            return false;
    }
    return true;
}
