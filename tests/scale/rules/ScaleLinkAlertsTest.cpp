#include "ScaleLinkFixture.h"

#include "platform/ble/SimulatedScaleFrames.h"
#include "platform/kit/AlertView.h"
#include "scale/AlertViewScaleAlerts.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

namespace {

// The link holds no widgets: a link given no alerts of its own shows what the program installs,
// the app's alert views with the app's texts.
class ScaleLinkAlertsTest : public ScaleLinkFixture
{
protected:
    void SetUp() override
    {
        alerts.reset();
        ScaleLinkFixture::SetUp();
    }

    void TearDown() override
    {
        ScaleLinkFixture::TearDown();
        AlertViewScaleAlerts::installForScaleLinks();
    }

    SimulatedScale* connectedScale()
    {
        SimulatedScale* scale = addScale("KM72P");
        connectTo(scale);
        return scale;
    }

    // Waits until the link has handled every frame the scale sent so far: frames arrive in the
    // order they were sent, so once a live weight sent after them reaches the listener, they are
    // through, however long this machine keeps the test's thread waiting.
    bool linkHandledSentFrames(SimulatedScale* scale)
    {
        listener->calls.clear();
        scale->sendRaw(SimulatedScaleFrames::classic(0x10, 0x01, 653, 1, 0));
        return waitFor([this] { return !listener->calls.isEmpty(); });
    }
};

TEST_F(ScaleLinkAlertsTest, LowBatteryShowsTheAppsAlertOnceUntilItIsAnswered)
{
    SimulatedScale* scale = connectedScale();
    scale->sendLowBattery();
    ASSERT_TRUE(waitFor([] { return TestUi::shownAlert() != nullptr; }));
    AlertView* alert = TestUi::shownAlert();
    EXPECT_EQ(alert->title(), "温馨提示");
    EXPECT_EQ(TestUi::alertMessage(), "体重秤电量不足，请及时更换电池");
    EXPECT_EQ(alert->buttonTitles(), QStringList{"确定"});

    scale->sendLowBattery();
    ASSERT_TRUE(linkHandledSentFrames(scale));
    EXPECT_EQ(TestUi::alertMessages().size(), 1) << "a second frame while the alert shows adds none";

    ASSERT_TRUE(TestUi::answerAlert(0));
    ASSERT_TRUE(waitFor([] { return TestUi::shownAlert() == nullptr; }));
    scale->sendLowBattery();
    EXPECT_TRUE(waitFor([] { return TestUi::alertMessages().size() == 1; })) << "answered, the next frame warns again";
}

TEST_F(ScaleLinkAlertsTest, WithoutInstalledAlertViewsTheLinkShowsNothingAndKeepsWeighing)
{
    // A program that never installed the app's alert views (a benchmark) still runs the link.
    ScaleLinkServices::installPresentation(nullptr, nullptr);
    EXPECT_EQ(ScaleLinkServices().text("BLEAPI_lowPower"), "BLEAPI_lowPower");

    SimulatedScale* scale = connectedScale();
    scale->sendLowBattery();
    ASSERT_TRUE(linkHandledSentFrames(scale));
    EXPECT_EQ(TestUi::shownAlert(), nullptr);

    listener->calls.clear();
    scale->weigh();
    EXPECT_TRUE(waitFor([&] { return !listener->calls.isEmpty(); }));
}

} // namespace
