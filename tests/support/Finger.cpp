#include "support/Finger.h"

#include "support/Ui.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace Finger {

namespace {
struct Target {
    QWindow* window = nullptr;
    QPoint point;
};

Target targetOf(QWidget* widget, const QPoint& point)
{
    QWidget* top = widget->window();
    if (!top->windowHandle())
        top->show();
    TestUi::activateWindowOf(top);
    return {top->windowHandle(), widget->mapTo(top, point)};
}
} // namespace

void tapAt(QWidget* widget, const QPoint& point)
{
    const Target t = targetOf(widget, point);
    QTest::mouseClick(t.window, Qt::LeftButton, Qt::NoModifier, t.point);
    QCoreApplication::processEvents();
}

void tapAtExactly(QWidget* widget, const QPointF& point)
{
    QWidget* target = widget->childAt(point.toPoint());
    if (!target)
        target = widget;
    const QPointF local = point - QPointF(target->mapTo(widget, QPoint(0, 0)));
    const QPointF global = QPointF(widget->mapToGlobal(QPoint(0, 0))) + point;
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
    QCoreApplication::processEvents();
}

void press(QWidget* widget, const QPoint& point)
{
    const Target t = targetOf(widget, point);
    QTest::mousePress(t.window, Qt::LeftButton, Qt::NoModifier, t.point);
}

void moveTo(QWidget* widget, const QPoint& point, int msLater)
{
    const Target t = targetOf(widget, point);
    QTest::mouseMove(t.window, t.point, msLater);
}

void release(QWidget* widget, const QPoint& point, int msLater)
{
    const Target t = targetOf(widget, point);
    QTest::mouseRelease(t.window, Qt::LeftButton, Qt::NoModifier, t.point, msLater);
    QCoreApplication::processEvents();
}

void releaseAfterHolding(QWidget* widget, const QPoint& point, int milliseconds)
{
    QTest::qWait(milliseconds);
    const Target t = targetOf(widget, point);
    QTest::mouseRelease(t.window, Qt::LeftButton, Qt::NoModifier, t.point, milliseconds);
    QCoreApplication::processEvents();
}

void drag(QWidget* widget, const QPoint& from, const QPoint& to, int steps, int msPerStep)
{
    press(widget, from);
    for (int i = 1; i <= steps; ++i)
        moveTo(widget, from + (to - from) * i / steps, msPerStep);
    release(widget, to);
}

void dragOverTime(QWidget* widget, const QPoint& from, const QPoint& to, int steps, int msPerStep,
                  int holdBeforeLifting)
{
    press(widget, from);
    for (int i = 1; i <= steps; ++i) {
        QTest::qWait(msPerStep);
        moveTo(widget, from + (to - from) * i / steps, msPerStep);
    }
    if (holdBeforeLifting > 0)
        releaseAfterHolding(widget, to, holdBeforeLifting);
    else
        release(widget, to);
}

void longPress(QWidget* widget, const QPoint& point, int milliseconds)
{
    press(widget, point);
    QTest::qWait(milliseconds);
    // On a busy machine the wait can end with the process woken only after the hold was over:
    // the app's timers that fell due meanwhile still run before the finger lifts.
    QCoreApplication::processEvents();
    release(widget, point);
}

} // namespace Finger
