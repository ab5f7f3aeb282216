#pragma once

// Helpers to drive screens in tests: find widgets by objectName, tap, type, read, answer alerts
// and save a picture of a screen.
#include <QString>
#include <QStringList>
#include <QWidget>

class AlertView;

namespace TestUi {

// The first descendant of `root` (or of any top-level window when root is null) with that name.
QWidget* findWidget(QWidget* root, const QString& objectName);
template <typename T = QWidget>
T* find(QWidget* root, const QString& objectName)
{
    return qobject_cast<T*>(findWidget(root, objectName));
}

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

// The widget as a failure message names it: class, objectName and shown text.
QString describeWidget(QWidget* widget);

// Saves a PNG of the widget into the build tree's screenshots folder and runs the layout check
// on it (see LayoutCheck.h); returns its path.
QString saveScreenshot(QWidget* widget, const QString& name);
// Saves a PNG of a screen caught moving on purpose (half swiped away), without the layout check,
// which judges screens at rest.
QString savePictureInMotion(QWidget* widget, const QString& name);

} // namespace TestUi
