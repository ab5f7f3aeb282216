#include "ScaleLinkFixture.h"

#include "platform/ble/BleCharacteristic.h"
#include "platform/foundation/UserDefaults.h"
#include "scale/rules/CommonHelpScale.h"
#include "scale/rules/QuenvarPeripheral.h"
#include "scale/rules/ScaleModelTable.h"
#include "store/QuenvarUserDefault.h"

#include <QTest>

void ScaleLinkFixture::SetUp()
{
    central = new SimulatedBleCentral;
    ScaleLinkServices services;
    services.setUsers(users)
        .setDevices(devices)
        .setAlerts(alerts)
        .setCentralFactory([this](QObject* parent) -> BleCentral* {
            central->setParent(parent);
            return central;
        });
    link = std::make_unique<BLEAPI>(services);
    link->setReconnectDelay(30);
    listener = std::make_unique<RecordingListener>();
    link->setBleapiDelegate(listener.get());
}

void ScaleLinkFixture::TearDown()
{
    listener.reset();
    if (central && !central->parent())
        delete central;
    link.reset();
}

SimulatedScale* ScaleLinkFixture::addScale(const QString& model, const QString& address)
{
    auto* scale = new SimulatedScale(*SimulatedScaleModel::named(model));
    scale->setAddress(address);
    central->addScale(scale);
    return scale;
}

void ScaleLinkFixture::bind(const QString& address, const QString& scaleType, const QString& actualScaleType,
                            const QString& demo)
{
    QVariantList list = boundScales();
    list << QVariantMap{{"mac", address},
                        {"created_at", "2024-03-01 10:00:00"},
                        {"scale_type", scaleType},
                        {"actual_scale_type", actualScaleType.isEmpty() ? scaleType : actualScaleType},
                        {"demo", demo}};
    QuenvarUserDefault::SaveMACAdress(list);
}

void ScaleLinkFixture::choose(const QString& address)
{
    UserDefaults::standard().setObject(address, QStringLiteral("allowedDevice"));
}

QVariantList ScaleLinkFixture::boundScales() const
{
    return QuenvarUserDefault::GetMACAdress();
}

bool ScaleLinkFixture::waitFor(const std::function<bool()>& predicate)
{
    return QTest::qWaitFor(predicate, 20000);
}

void ScaleLinkFixture::startScanning()
{
    link->setCurrentView(true);
    link->connectBLE();
    ASSERT_TRUE(waitFor([&] { return central->isScanning(); }));
}

void ScaleLinkFixture::connectTo(SimulatedScale* scale)
{
    const QString serverType =
        CommonHelp::getScaleTypeForServer(ScaleModelTable::recognise(scale->peripheralName()).modelCode);
    bind(scale->address(), serverType);
    choose(scale->address());
    startScanning();
    central->advertiseNow();
    ASSERT_TRUE(waitFor([&] {
        QuenvarPeripheral* p = link->currentPeripheral();
        return p && p->rxCharacteristic() && p->rxCharacteristic()->isNotifying() && p->txCharacteristic()
               && p->rxCharacteristicForSave() && p->rxCharacteristicForSave()->isNotifying();
    }));
    ASSERT_EQ(link->state(), 2);
}
