// Other programs use the adapter too: a settings panel or `bluetoothctl scan on` discovers while
// the app is connected, and BlueZ keeps every device's last signal strength until the last
// discovery of any program ends. Only an advertisement heard is a sighting, and the app's own
// discovery ends while it is connected, whatever the others did.
#include "ScaleOverBluezRoad.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

namespace {

const QString kBoundScale = QStringLiteral("C8:FD:19:A1:B2:C3");
const QString kNextDoorScale = QStringLiteral("C8:FD:19:0D:0E:0F");
const QString kBoundScaleConnect = QStringLiteral("Device1.Connect /org/bluez/hci0/dev_C8_FD_19_A1_B2_C3");
const QString kDeviceFound = QStringLiteral("检测到设备，是否连接？");
// Qt asks whether the adapter discovers already as it starts a discovery.
const QString kDiscoveringAsked = QStringLiteral("Properties.Get /org/bluez/hci0 Discovering");

} // namespace

class OtherProgramsOverBluezTest : public ScaleOverBluezRoad
{
};

TEST_F(OtherProgramsOverBluezTest, ASleepingScaleIsLeftAloneAfterAnotherProgramScanned)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kBoundScale));
    bindTheScale(kBoundScale);
    if (HasFatalFailure())
        return;

    // Another program discovers while the scale sleeps and the app asks for a discovery again
    // (it learns whether the adapter discovers already); then it stops.
    const auto discoveryAsked = [this] { return bluez.calls().filter(kDiscoveringAsked).size(); };
    const qsizetype asked = discoveryAsked();
    ASSERT_TRUE(bluez.otherProgramDiscovers(true));
    ASSERT_TRUE(bluez.switchScale(kBoundScale, false));
    ASSERT_TRUE(waitUntil([&] { return discoveryAsked() > asked; }, 20000));
    ASSERT_TRUE(bluez.otherProgramDiscovers(false));

    // Woken, the scale is connected; the app discovers no longer.
    ASSERT_TRUE(bluez.switchScale(kBoundScale, true));
    ASSERT_TRUE(waitForLink(kBoundScale, 20000));
    EXPECT_TRUE(waitUntil([&] { return !bluez.isDiscovering(); }, 20000)) << "a discovery left running while connected";
    EXPECT_EQ(weighAndWaitForTheRow(kBoundScale, 59.7), 1);

    // Asleep again: no program discovers now, so BlueZ has forgotten how strongly it heard the
    // scale, and the app waits for it to advertise; a neighbour's scale tells that it hears.
    ASSERT_TRUE(bluez.switchScale(kBoundScale, false));
    ASSERT_TRUE(waitUntil([&] { return !bluez.isConnected(kBoundScale); }));
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86V"), kNextDoorScale));
    ASSERT_TRUE(waitUntil([] { return promptText() == kDeviceFound; }, 20000)) << promptText().toStdString();
    picture(QStringLiteral("asleep_after_another_program"));
    EXPECT_EQ(bluez.calls().filter(QStringLiteral("Device1.Connect")), QStringList({kBoundScaleConnect, kBoundScaleConnect}));
    EXPECT_EQ(alertMessage(), QString());
}

// While another program keeps discovering, BlueZ keeps the signal strength it last heard the
// sleeping scale with: that is no sighting either.
TEST_F(OtherProgramsOverBluezTest, ASleepingScaleIsLeftAloneWhileAnotherProgramScans)
{
    // The other program's discovery runs on: a scale it heard before the app scanned is
    // reported to the app at the next scan window only, up to 10.24 s later. Not this case's point.
    ASSERT_TRUE(bluez.useQuickTiming());
    ASSERT_TRUE(bluez.otherProgramDiscovers(true));
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM72"), kBoundScale));
    bindTheScale(kBoundScale);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(bluez.switchScale(kBoundScale, false));
    ASSERT_TRUE(waitUntil([&] { return !bluez.isConnected(kBoundScale); }));
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86V"), kNextDoorScale));
    ASSERT_TRUE(waitUntil([] { return promptText() == kDeviceFound; }, 20000)) << promptText().toStdString();
    EXPECT_EQ(bluez.calls().filter(QStringLiteral("Device1.Connect")), QStringList{kBoundScaleConnect});
    EXPECT_EQ(alertMessage(), QString());

    // Woken, it is heard through the other program's discovery and the app's own.
    ASSERT_TRUE(bluez.switchScale(kBoundScale, true));
    ASSERT_TRUE(waitForLink(kBoundScale, 20000));
    EXPECT_EQ(weighAndWaitForTheRow(kBoundScale, 72.0), 1);
    ASSERT_TRUE(bluez.otherProgramDiscovers(false));
}
