#pragma once

// Helpers to drive screens in tests: find widgets by objectName, tap, type, read, answer alerts
// and save a picture of a screen.
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class AlertView;

namespace TestUi {

// The first descendant of `root` (or of any top-level window when root is null) with that name.
QWidget* findWidget(QWidget* root, const QString& objectName);
template <typename T = QWidget>
T* find(QWidget* root, const QString& objectName)
{
    return qobject_cast<T*>(findWidget(root, objectName));
}

// On an X server with no window manager a shown window is not made active by itself, and a
// widget of an inactive window gets no focus: a finger on a phone always touches the app in
// front, so the window is activated first (and waited for). Nothing happens offscreen.
void activateWindowOf(QWidget* widget);

// A finger's tap at the widget's centre: delivered to whatever visible widget is on top there.
// Fails the running test (and returns false) when the widget is hidden or covered there.
bool tap(QWidget* widget);
// Whether a tap at the widget's centre would reach it now (shown and not covered); never fails a test.
bool isTappable(QWidget* widget);
void type(QWidget* widget, const QString& text);
// The visible text of a label, button, line edit or text edit.
QString text(QWidget* widget);

// A finger pressed at `from` (in the widget), moved in steps to `to` and lifted; the widget under
// the finger gets the events, as the window would send them. Each step takes msPerStep of real
// time, which sets the speed of the flick.
void drag(QWidget* widget, const QPoint& from, const QPoint& to, int steps = 10, int msPerStep = 16);
// A finger held still at the point for the given time, then lifted.
void longPress(QWidget* widget, const QPoint& point, int milliseconds);

// The shown buttons of `screen` that the on-screen keyboard's keys lie over, each described;
// empty while the keys are down or in another window.
QStringList buttonsUnderTheKeyboard(QWidget* screen);

AlertView* shownAlert();
// The message of the top alert ("" when none), and of every shown alert, bottom first.
QString alertMessage();
QStringList alertMessages();
// Closes every shown alert without answering it.
void dismissAlerts();
// Taps a button of the top alert; false when none is shown (or the button cannot be tapped,
// which fails the test).
bool answerAlert(int buttonIndex);

// Runs queued work and deferred deletions.
void settle();

// Like QTest::qWaitFor, but looks at the condition after every single pass of the event loop:
// qWaitFor may handle events for a long stretch of a busy machine's time before it looks, and so
// miss a state that lasts only a moment (the half second before a timer).
bool waitEachPass(const std::function<bool()>& condition, int milliseconds = 5000);

// The widget as a failure message names it: class, objectName and shown text.
QString describeWidget(QWidget* widget);
// The same, with the nearest named widget it sits in below `top`: ' (in Class "name")'.
QString describeWidgetWithPlace(QWidget* widget, const QWidget* top);

// Saves a PNG of the widget into the build tree's screenshots folder and runs the layout check
// on it (see LayoutCheck.h); returns its path. On an X server (the suites' "@x11" runs) the
// picture is taken from the screen, and the screen check (ScreenCheck.h) runs too.
QString saveScreenshot(QWidget* widget, const QString& name);
// On an X server: the window as the display shows it, what was painted and shown, not what the
// widgets would draw now; null when the window is not on the screen. A moving part (a spinner, a
// cursor) may differ from a grab for a frame: the picture is taken again for a short while until
// it matches, so what still differs then stays so.
QImage pictureOnScreen(QWidget* window);

// Saves a PNG of a screen caught moving on purpose (half swiped away), without the layout check,
// which judges screens at rest.
QString savePictureInMotion(QWidget* widget, const QString& name);

} // namespace TestUi
