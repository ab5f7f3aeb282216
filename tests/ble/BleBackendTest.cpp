#include "platform/ble/BleBackend.h"
#include "platform/ble/QtBleCentral.h"
#include "platform/ble/SimulatedBleCentral.h"
#include "platform/ble/SimulatedScale.h"
#include "platform/foundation/AppSettings.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
class BleBackendTest : public ::testing::Test
{
protected:
    void TearDown() override { BleBackend::setFactory(nullptr); }
};
} // namespace

TEST_F(BleBackendTest, WithoutSettingsTheCentralIsQtBluetooth)
{
    ASSERT_TRUE(BleBackend::installFromSettings());
    std::unique_ptr<BleCentral> central(BleBackend::createCentral(nullptr));
    EXPECT_TRUE(qobject_cast<QtBleCentral*>(central.get()));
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
        {"sim-auto-weigh", "soon", "sim-auto-weigh"},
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
        EXPECT_TRUE(qobject_cast<QtBleCentral*>(central.get())) << "the backend stays as it was";
    }
}
