#include "platform/ble/BleBackend.h"
#include "platform/ble/SimulatedBleCentral.h"
#include "platform/ble/SimulatedBlePeripheral.h"
#include "platform/ble/SimulatedScale.h"
#include "platform/ble/SimulatedScaleModel.h"
#include "platform/ble/UnavailableBleCentral.h"
#include "platform/foundation/AppSettings.h"

#include "support/FreshProcess.h"
#include "support/MappedFiles.h"
#include "support/QtPrinters.h"

#include <QMap>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {
class BleBackendTest : public ::testing::Test
{
protected:
    void TearDown() override { BleBackend::setFactory(nullptr); }
};

// The central of the Bluetooth module, on Qt Bluetooth.
bool isQtBluetooth(const BleCentral* central)
{
    return central && central->metaObject()->className() == QByteArray("QtBleCentral");
}
} // namespace

// Qt Bluetooth costs start-up time; it comes with the module when the first central is made.
// It runs in a process of its own, where no central was made yet.
TEST(BluetoothModuleTest, QtBluetoothLoadsWithTheFirstCentral)
{
    if (!FreshProcess::runsHere())
        return;
    ASSERT_FALSE(isMappedIntoThisProcess("quenvar_bluetooth.so")) << "loaded before any central was made";
    EXPECT_FALSE(isMappedIntoThisProcess("libQt6Bluetooth"));
    ASSERT_TRUE(BleBackend::installFromSettings());
    std::unique_ptr<BleCentral> central(BleBackend::createCentral(nullptr));
    EXPECT_TRUE(isQtBluetooth(central.get())) << central->metaObject()->className();
    EXPECT_TRUE(isMappedIntoThisProcess("quenvar_bluetooth.so"));
    EXPECT_TRUE(isMappedIntoThisProcess("libQt6Bluetooth"));
    std::unique_ptr<BleCentral> second(BleBackend::createCentral(nullptr));
    EXPECT_TRUE(isQtBluetooth(second.get()));
}

TEST(UnavailableBleCentralTest, ReportsBluetoothUnsupportedAMomentLaterAndFailsEveryConnection)
{
    UnavailableBleCentral central(QStringLiteral("no module"));
    QSignalSpy states(&central, &BleCentral::stateChanged);
    EXPECT_EQ(central.state(), BleCentralState::Unknown) << "a new central starts unknown";
    EXPECT_EQ(states.count(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return states.count() == 1; }, 5000));
    EXPECT_EQ(central.state(), BleCentralState::Unsupported);

    QSignalSpy discovered(&central, &BleCentral::peripheralDiscovered);
    central.scanForPeripherals({}, true);
    EXPECT_FALSE(central.isScanning());

    // A peripheral from elsewhere (a scale remembered from another central) cannot connect.
    SimulatedBleCentral other;
    BlePeripheral* peripheral = other.addScale(new SimulatedScale(*SimulatedScaleModel::named("KM86W")));
    QList<std::pair<BlePeripheral*, QString>> failures;
    QObject::connect(&central, &BleCentral::peripheralFailedToConnect,
                     [&](BlePeripheral* failed, const QString& error) { failures.append({failed, error}); });
    central.connectPeripheral(peripheral);
    EXPECT_TRUE(failures.isEmpty()) << "never inside the call";
    ASSERT_TRUE(QTest::qWaitFor([&] { return failures.size() == 1; }, 5000));
    EXPECT_EQ(failures.at(0).first, peripheral);
    EXPECT_TRUE(failures.at(0).second.contains(QStringLiteral("no module"))) << failures.at(0).second.toStdString();
    EXPECT_EQ(discovered.count(), 0);
}

TEST_F(BleBackendTest, WithoutSettingsTheCentralIsQtBluetooth)
{
    ASSERT_TRUE(BleBackend::installFromSettings());
    std::unique_ptr<BleCentral> central(BleBackend::createCentral(nullptr));
    EXPECT_TRUE(isQtBluetooth(central.get()));
}

TEST_F(BleBackendTest, SimulatedScaleFromTheSettings)
{
    AppSettings::parseArguments({"quenvar", "--simulated-scale", "km86w", "--sim-weight", "72.4", "--sim-impedance=480",
                                 "--sim-address", "0C:B2:B7:12:34:5A", "--sim-family", "0x16"});
    QString error;
    ASSERT_TRUE(BleBackend::installFromSettings(&error)) << error.toStdString();
    std::unique_ptr<BleCentral> central(BleBackend::createCentral(nullptr));
    auto* simulated = qobject_cast<SimulatedBleCentral*>(central.get());
    ASSERT_TRUE(simulated);
    ASSERT_EQ(simulated->scales().size(), 1);
    const SimulatedScale* scale = simulated->scales().first();
    EXPECT_EQ(scale->model().model(), QStringLiteral("KM86W"));
    EXPECT_FLOAT_EQ(scale->weight(), 72.4f);
    EXPECT_EQ(scale->impedance(), 480);
    EXPECT_EQ(scale->address(), QStringLiteral("0C:B2:B7:12:34:5A"));
    EXPECT_EQ(scale->family(), 0x16);
}

// Every model named without an address is a scale of its own: a home that bound the default
// KM86S never takes a KM72P started after it for that scale (whose binding names another type).
TEST_F(BleBackendTest, EachModelIsAScaleWithAnAddressOfItsOwn)
{
    QMap<QString, QString> modelOfAddress;
    for (const QString& model : SimulatedScaleModel::modelNames()) {
        SCOPED_TRACE(model.toStdString());
        AppSettings::clear();
        AppSettings::set("simulated-scale", model);
        ASSERT_TRUE(BleBackend::installFromSettings());
        std::unique_ptr<BleCentral> central(BleBackend::createCentral(nullptr));
        const QString address = qobject_cast<SimulatedBleCentral*>(central.get())->scales().first()->address();
        EXPECT_TRUE(SimulatedScaleModel::addressBytes(address).has_value()) << address.toStdString();
        EXPECT_FALSE(modelOfAddress.contains(address))
            << address.toStdString() << " is " << modelOfAddress.value(address).toStdString() << "'s too";
        modelOfAddress.insert(address, model);
    }
    EXPECT_EQ(modelOfAddress.value(QStringLiteral("C8:FD:19:A1:B2:C3")), QStringLiteral("KM86S"))
        << "the default scale keeps the address homes have bound";
}

TEST_F(BleBackendTest, EnvironmentChoosesTooAndTheCommandLineWins)
{
    qputenv("QUENVAR_SIM_SCALE", "KM93R");
    qputenv("QUENVAR_SIM_WEIGHT", "50.5");
    ASSERT_TRUE(BleBackend::installFromSettings());
    std::unique_ptr<BleCentral> central(BleBackend::createCentral(nullptr));
    auto* simulated = qobject_cast<SimulatedBleCentral*>(central.get());
    ASSERT_TRUE(simulated);
    EXPECT_EQ(simulated->scales().first()->model().model(), QStringLiteral("KM93R"));
    EXPECT_FLOAT_EQ(simulated->scales().first()->weight(), 50.5f);

    AppSettings::set("sim-weight", "60");
    ASSERT_TRUE(BleBackend::installFromSettings());
    std::unique_ptr<BleCentral> second(BleBackend::createCentral(nullptr));
    EXPECT_FLOAT_EQ(qobject_cast<SimulatedBleCentral*>(second.get())->scales().first()->weight(), 60.0f);
    qunsetenv("QUENVAR_SIM_SCALE");
    qunsetenv("QUENVAR_SIM_WEIGHT");
}

TEST_F(BleBackendTest, UnusableValuesAreRefusedWithAReasonAndChangeNothing)
{
    struct Case { const char* key; const char* value; const char* mentions; };
    const Case cases[] = {
        {"simulated-scale", "KM99", "KM99"},      {"sim-weight", "heavy", "sim-weight"},
        {"sim-weight", "7000", "sim-weight"},     {"sim-weight", "0", "sim-weight"},
        {"sim-impedance", "-1", "sim-impedance"}, {"sim-impedance", "5.5", "sim-impedance"},
        {"sim-address", "C8:FD:19", "sim-address"}, {"sim-family", "0x13", "sim-family"},
        {"sim-auto-weigh", "soon", "sim-auto-weigh"}, {"sim-sleep", "later", "sim-sleep"},
    };
    for (const Case& c : cases) {
        AppSettings::clear();
        BleBackend::setFactory(nullptr);
        AppSettings::set("simulated-scale", "KM72P");
        AppSettings::set(QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        QString error;
        EXPECT_FALSE(BleBackend::installFromSettings(&error)) << c.key << "=" << c.value;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.mentions))) << error.toStdString();
        std::unique_ptr<BleCentral> central(BleBackend::createCentral(nullptr));
        EXPECT_TRUE(isQtBluetooth(central.get())) << "the backend stays as it was";
    }
}
