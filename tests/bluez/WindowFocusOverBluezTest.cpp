// On a desktop the focus moves all the time while the window stays in view: a weighing is never
// cut by it. Leaving the screen (the window hidden or minimised) lets the scale go, as a phone's
// app does when it resigns, and coming back connects it again, also while BlueZ still holds the
// link it was asked to end.
#include "ScaleOverBluezRoad.h"

#include "SqliteFileQuery.h"

#include "app/AppDelegate.h"
#include "app/ApplicationLifeCycle.h"
#include "measure/DetectionViewController.h"
#include "measure/ResultCircleView.h"
#include "platform/kit/Window.h"
#include "scale/rules/BLEAPI.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

namespace {

const QString kFocusScale = QStringLiteral("C8:FD:19:A1:B2:C3");

} // namespace

class WindowFocusOverBluezTest : public ScaleOverBluezRoad
{
protected:
    int disconnectCalls() { return int(bluez.calls().filter(QStringLiteral("Device1.Disconnect")).size()); }

    // How many weighings the server has received.
    int rowsOnTheServer() const
    {
        return int(querySqliteFile(data.filePath(QStringLiteral("devserver.sqlite")), "SELECT id FROM measurements").size());
    }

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

// The link the app let go ends while the window is hidden: its reconnection waits for the window,
// with no discovery or Connect on the bus meanwhile, and the window shown connects the scale.
TEST_F(WindowFocusOverBluezTest, ALinkLostWhileHiddenIsMadeAgainOnlyOnceTheWindowIsBack)
{
    launchWithTheScaleConnected();
    if (HasFatalFailure())
        return;
    Window* window = AppDelegate::sharedAppDelegate()->window();
    ASSERT_NE(window, nullptr);
    BLEAPI* link = BLEAPI::defaultBLEAPI();

    const int callsBefore = int(bluez.calls().size());
    window->hide();
    ASSERT_TRUE(waitUntil([&] { return !bluez.isConnected(kFocusScale); }));
    ASSERT_TRUE(waitUntil([&] { return link->myTimer() && link->myTimer()->isActive(); })) << "a reconnection is due";
    ASSERT_TRUE(waitUntil([&] { return !link->myTimer(); })) << "and has run";
    const QStringList whileHidden = bluez.calls().mid(callsBefore);
    EXPECT_TRUE(whileHidden.filter(QStringLiteral("StartDiscovery")).isEmpty()) << whileHidden.join(u'\n').toStdString();
    EXPECT_TRUE(whileHidden.filter(QStringLiteral("Device1.Connect")).isEmpty()) << whileHidden.join(u'\n').toStdString();
    EXPECT_FALSE(bluez.isDiscovering());
    EXPECT_FALSE(bluez.isConnected(kFocusScale));

    const int shownAt = int(bluez.calls().size());
    window->show();
    ASSERT_TRUE(waitForLink(kFocusScale, 20000));
    EXPECT_EQ(bluez.calls().mid(shownAt).filter(QStringLiteral("Device1.Connect")).size(), 1);
    EXPECT_EQ(weighAndWaitForTheRow(kFocusScale, 61.4), 1);
}

// BlueZ holds a link for 2 s after Disconnect, answers Connect at once on it meanwhile and refuses
// StartNotify: a window shown again within that time waits for the end, connects anew once, and
// the step that follows is weighed once, on the phone and on the server, with no alert.
TEST_F(WindowFocusOverBluezTest, ComingBackWhileBluezStillHoldsTheLinkConnectsOnceItHasEnded)
{
    launchWithTheScaleConnected();
    if (HasFatalFailure())
        return;
    Window* window = AppDelegate::sharedAppDelegate()->window();
    ASSERT_NE(window, nullptr);

    double weight = 60.0;
    for (const int backAfterMs : {100, 600, 1200, 1900}) {
        SCOPED_TRACE(backAfterMs);
        const int rows = savedRows();
        const int uploaded = rowsOnTheServer();
        const int callsBefore = int(bluez.calls().size());
        QElapsedTimer away;
        away.start();
        window->hide();
        ASSERT_TRUE(waitUntil([&] { return disconnectCalls() > 0 && !bluez.calls().mid(callsBefore).filter(QStringLiteral("Device1.Disconnect")).isEmpty(); }));
        // The user's own timing: back this long after leaving.
        QTest::qWait(int(std::max<qint64>(0, backAfterMs - away.elapsed())));
        window->show();

        ASSERT_TRUE(waitForLink(kFocusScale, 20000));
        const QStringList calls = bluez.calls().mid(callsBefore);
        EXPECT_EQ(calls.filter(QStringLiteral("Device1.Disconnect")).size(), 1) << calls.join(u'\n').toStdString();
        EXPECT_EQ(calls.filter(QStringLiteral("Device1.Connect")).size(), 1) << calls.join(u'\n').toStdString();
        // Switched on once on the new link, never refused on the one ending.
        EXPECT_EQ(calls.filter(QStringLiteral("StartNotify")).size(), 2) << calls.join(u'\n').toStdString();

        weight += 0.7;
        EXPECT_EQ(weighAndWaitForTheRow(kFocusScale, weight), rows + 1);
        EXPECT_TRUE(waitUntil([&] { return rowsOnTheServer() == uploaded + 1; }));
        EXPECT_EQ(alertMessage(), QString());
        if (HasFailure())
            return;
    }
}
