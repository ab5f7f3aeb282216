#include "ScaleTestDoubles.h"

#include "platform/ble/BleBackend.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "scale/rules/BLEAPI.h"
#include "store/QuenvarUserDefault.h"

#include "support/QtPrinters.h"

#include <QTest>

#include <gtest/gtest.h>

// The program's own set-up: the simulated scale chosen by settings, paced like a real one,
// weighs by itself once the link has connected to it.
TEST(WeighingWithoutARadioTest, SimulatedScaleFromTheSettingsWeighsOnItsOwn)
{
    AppSettings::parseArguments({"quenvar", "--simulated-scale", "KM86S", "--sim-weight", "72.0", "--sim-impedance", "530"});
    ASSERT_TRUE(BleBackend::installFromSettings());
    QuenvarUserDefault::SaveMACAdress(QVariantList{QVariantMap{
        {"mac", "C8:FD:19:A1:B2:C3"}, {"created_at", ""}, {"scale_type", "4"}, {"actual_scale_type", "4"}, {"demo", ""}}});
    UserDefaults::standard().setObject(QStringLiteral("C8:FD:19:A1:B2:C3"), QStringLiteral("allowedDevice"));

    ScaleLinkServices services;
    services.setUsers(std::make_shared<FakeScaleUsers>())
        .setDevices(std::make_shared<FakeDeviceService>())
        .setAlerts(std::make_shared<RecordingAlerts>());
    BLEAPI link(services);
    RecordingListener listener;
    link.setBleapiDelegate(&listener);
    link.setCurrentView(true);
    link.connectBLE();

    ASSERT_TRUE(QTest::qWaitFor([&] { return listener.lastData(1).has_value(); }, 8000));
    EXPECT_EQ(listener.lastData(1)->mid(0, 3), QStringList({"530.0", "18", "72.0"}));
    EXPECT_EQ(listener.lastData(1)->value(8), QStringLiteral("1")) << "composition computed";
    BleBackend::setFactory(nullptr);
}
