// The prompt bar on the measuring screen: a found scale's message slides in, a tap opens the
// bind page, a weighing closes the bar.
#include "MeasureFixture.h"

#include "measure/DetectionViewController.h"
#include "measure/DevicePrompt.h"
#include "platform/kit/NavigationController.h"
#include "scale/BindDeviceViewController.h"
#include "platform/foundation/UserDefaults.h"

#include <QImage>
#include <QLabel>
#include <QStyle>
#include "platform/kit/Button.h"

TEST_F(MeasureFixture, AppearanceTellsTheSelectedScaleOnlyWhenAsked)
{
    showScreen();  // "DoShowCurrentDevice" unset: the selected scale's message
    EXPECT_EQ(screen->devicePromptBar()->y(), 0);
    EXPECT_FALSE(TestUi::text(TestUi::find<QLabel>(screen, "isSelectedDeviceTotast")).isEmpty());
    screen->viewWillDisappear(false);
    EXPECT_TRUE(UserDefaults::standard().boolForKey("DoShowCurrentDevice"));
}

TEST_F(MeasureFixture, FoundScaleMessageOpensTheBindPage)
{
    UserDefaults::standard().setBool(true, "DoShowCurrentDevice");
    showScreen();
    Button* bar = screen->devicePromptBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->y(), -30);

    screen->notifyDiscoverDeviceWithBindedFlag(2);
    EXPECT_EQ(bar->y(), 0);
    EXPECT_EQ(TestUi::text(TestUi::find<QLabel>(screen, "isSelectedDeviceTotast")), QStringLiteral("检测到设备，是否连接？"));
    TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_prompt"));

    ASSERT_TRUE(TestUi::tap(bar));
    TestUi::settle();
    EXPECT_EQ(bar->y(), -30);
    auto* bind = qobject_cast<BindDeviceViewController*>(screen->navigationController()->topViewController());
    ASSERT_NE(bind, nullptr);
    EXPECT_EQ(bind->fromControllerType(), 2);
}

TEST_F(MeasureFixture, WeighingClosesThePromptAndSilencesFoundScales)
{
    UserDefaults::standard().setBool(true, "DoShowCurrentDevice");
    showScreen();
    Button* bar = screen->devicePromptBar();
    screen->notifyDiscoverDeviceWithBindedFlag(1);
    EXPECT_EQ(bar->y(), 0);
    screen->setupInitialWeight();
    EXPECT_EQ(bar->y(), -30);
    screen->notifyDiscoverDeviceWithBindedFlag(2);  // while weighing: nothing
    EXPECT_EQ(bar->y(), -30);
    screen->removeani();
    screen->notifyDiscoverDeviceWithBindedFlag(2);
    EXPECT_EQ(bar->y(), 0);
}

// The bar's message is white, in the label's own colour: no widget of the screen goes through
// Qt's style-sheet style, whose first use cost a signed-in start a tenth of its launch.
TEST_F(MeasureFixture, PromptIsWhiteWithoutTheStyleSheetStyle)
{
    showScreen();
    auto* text = TestUi::find<QLabel>(screen, "isSelectedDeviceTotast");
    ASSERT_FALSE(TestUi::text(text).isEmpty());
    const QImage shown = screen->devicePromptBar()->grab().toImage();
    bool white = false;
    for (int y = 0; y < shown.height() && !white; ++y) {
        for (int x = 0; x < shown.width() && !white; ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            white = pixel.red() >= 245 && pixel.green() >= 245 && pixel.blue() >= 245;
        }
    }
    EXPECT_TRUE(white) << "the message is drawn in white";
    for (const QWidget* widget : screen->findChildren<QWidget*>())
        EXPECT_FALSE(widget->style()->inherits("QStyleSheetStyle")) << widget->objectName().toStdString();
}
