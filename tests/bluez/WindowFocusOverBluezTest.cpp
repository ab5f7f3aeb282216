// On a desktop the focus moves all the time while the window stays in view: a weighing is never
// cut by it. Leaving the screen (the window hidden or minimised) lets the scale go, as a phone's
// app does when it resigns, and coming back connects it again.
#include "ScaleOverBluezRoad.h"

#include "app/AppDelegate.h"
#include "app/ApplicationLifeCycle.h"
#include "measure/DetectionViewController.h"
#include "measure/ResultCircleView.h"
#include "platform/kit/Window.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QGuiApplication>
#include <QTimer>

namespace {

const QString kFocusScale = QStringLiteral("C8:FD:19:A1:B2:C3");

} // namespace

class WindowFocusOverBluezTest : public ScaleOverBluezRoad
{
protected:
    int disconnectCalls() { return int(bluez.calls().filter(QStringLiteral("Device1.Disconnect")).size()); }

    // Qt tells the app's state as the window system does: the window had the focus, then another
    // window took it.
    static void focusMovesAway()
    {
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    }

    // The life cycle follows the app from its launch; the scale is bound and connected.
    void launchWithTheScaleConnected()
    {
        lifeCycle.attach();
        ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kFocusScale));
        bindTheScale(kFocusScale);
    }

    ApplicationLifeCycle lifeCycle;
};

TEST_F(WindowFocusOverBluezTest, AWeighingGoesOnWhenAnotherWindowTakesTheFocus)
{
    launchWithTheScaleConnected();
    if (HasFatalFailure())
        return;
    const int disconnects = disconnectCalls();

    // The focus moves while the scale sends its frames.
    QTimer::singleShot(0, measuringScreen(), [] { focusMovesAway(); });
    EXPECT_EQ(weighAndWaitForTheRow(kFocusScale, 62.3), 1);
    EXPECT_TRUE(bluez.isConnected(kFocusScale));
    EXPECT_TRUE(waitUntil([] { return !measuringScreen()->resultCircle()->counting(); }));
    EXPECT_EQ(disconnectCalls(), disconnects);
    picture(QStringLiteral("weighed_without_focus"));
}

TEST_F(WindowFocusOverBluezTest, LeavingTheScreenLetsTheScaleGoAndComingBackConnectsIt)
{
    launchWithTheScaleConnected();
    if (HasFatalFailure())
        return;
    Window* window = AppDelegate::sharedAppDelegate()->window();
    ASSERT_NE(window, nullptr);

    window->hide();
    ASSERT_TRUE(waitUntil([&] { return !bluez.isConnected(kFocusScale); }));

    window->show();
    ASSERT_TRUE(waitForLink(kFocusScale, 20000));
    EXPECT_EQ(weighAndWaitForTheRow(kFocusScale, 63.1), 1);
}
