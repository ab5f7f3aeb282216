#include "support/Ui.h"

#include "support/LayoutCheck.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"

#include "platform/kit/AlertView.h"
#include "platform/kit/SoftKeyboard.h"
#include "platform/kit/Transition.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QWindow>

#include <gtest/gtest.h>

#ifndef QUENVAR_SCREENSHOT_DIR
#define QUENVAR_SCREENSHOT_DIR "screenshots"
#endif

namespace TestUi {

QWidget* findWidget(QWidget* root, const QString& objectName)
{
    if (root) {
        if (root->objectName() == objectName)
            return root;
        return root->findChild<QWidget*>(objectName);
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (QWidget* w = findWidget(top, objectName))
            return w;
    }
    return nullptr;
}

QString describeWidget(QWidget* widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QStringLiteral(" \"%1\"").arg(widget->objectName());
    const QString shown = text(widget);
    if (!shown.isEmpty())
        name += QStringLiteral(" showing \"%1\"").arg(shown.left(40));
    return name;
}

QStringList buttonsUnderTheKeyboard(QWidget* screen)
{
    QStringList covered;
    QWidget* keys = SoftKeyboard::shared()->view();
    if (!screen || !keys || !keys->isVisible() || keys->window() != screen->window())
        return covered;
    const QRect keysRect(keys->mapTo(keys->window(), QPoint(0, 0)), keys->size());
    for (QAbstractButton* button : screen->findChildren<QAbstractButton*>()) {
        const QRect place(button->mapTo(button->window(), QPoint(0, 0)), button->size());
        if (button->isVisible() && place.intersects(keysRect))
            covered << describeWidget(button);
    }
    return covered;
}

QString describeWidgetWithPlace(QWidget* widget, const QWidget* top)
{
    QString where;
    for (QWidget* w = widget->parentWidget(); w && w != top; w = w->parentWidget()) {
        if (!w->objectName().isEmpty()) {
            where = QStringLiteral(" (in %1 \"%2\")").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
            break;
        }
    }
    return describeWidget(widget) + where;
}

namespace {

// What the alerts on screen say, for a failure that an alert explains.
QString shownAlertsNote()
{
    const QStringList messages = alertMessages();
    return messages.isEmpty() ? QString() : QStringLiteral(" (alerts shown: \"%1\")").arg(messages.join(QStringLiteral("\", \"")));
}

// Why a finger cannot reach the widget: the hidden one among it and its parents.
QString hiddenReason(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->isWindow())
            break;
        if (w->isHidden())
            return w == widget ? QStringLiteral("it is hidden")
                               : QStringLiteral("its parent %1 is hidden").arg(describeWidget(w));
    }
    return QStringLiteral("its window is not shown");
}

// The nearest parent whose area does not hold the widget's centre.
QWidget* clippingParent(QWidget* widget)
{
    const QPoint centre = widget->rect().center();
    QWidget* parent = widget->parentWidget();
    while (parent && parent->rect().contains(widget->mapTo(parent, centre)) && parent->parentWidget())
        parent = parent->parentWidget();
    return parent;
}

} // namespace

void activateWindowOf(QWidget* widget)
{
    if (!widget || !TestEnvironment::onRealDisplay())
        return;
    QWidget* top = widget->window();
    if (!top->isVisible() || top->isActiveWindow())
        return;
    top->activateWindow();
    (void)QTest::qWaitForWindowActive(top, 2000);
}

bool isTappable(QWidget* widget)
{
    if (!widget || !widget->isVisible())
        return false;
    QWidget* top = widget->window();
    QWidget* hit = top->childAt(widget->mapTo(top, widget->rect().center()));
    return hit ? (hit == widget || widget->isAncestorOf(hit)) : widget == top;
}

bool tap(QWidget* widget)
{
    if (!widget) {
        ADD_FAILURE() << "tap: there is no widget to tap";
        return false;
    }
    // A finger waits for a screen that is still sliding in (only ever with animations on).
    if (Transition::animationsEnabled() && !isTappable(widget)) {
        QPointer<QWidget> guard(widget);
        // What follows tells why a widget still cannot be tapped.
        (void)QTest::qWaitFor([&] { return !guard || isTappable(guard); }, 20000);
        if (!guard) {
            ADD_FAILURE() << "tap: the widget was deleted while the finger waited for it";
            return false;
        }
    }
    if (!widget->isVisible()) {
        ADD_FAILURE() << "tap: " << describeWidget(widget).toStdString() << " cannot be tapped: "
                      << hiddenReason(widget).toStdString();
        return false;
    }
    QWidget* top = widget->window();
    activateWindowOf(top);
    const QPoint point = widget->mapTo(top, widget->rect().center());
    QWidget* hit = top->childAt(point);
    if (!hit)
        hit = top;
    if (hit != widget && !widget->isAncestorOf(hit)) {
        if (hit->isAncestorOf(widget))
            ADD_FAILURE() << "tap: the centre of " << describeWidget(widget).toStdString() << " lies outside "
                          << describeWidget(clippingParent(widget)).toStdString();
        else
            ADD_FAILURE() << "tap: " << describeWidget(widget).toStdString() << " is covered at its centre by "
                          << describeWidget(hit).toStdString() << shownAlertsNote().toStdString();
        return false;
    }
    // Through the window, so Qt picks the receiver as it does for a real press.
    if (QWindow* handle = top->windowHandle())
        QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, point);
    else
        QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(top, point));
    QCoreApplication::processEvents();
    return true;
}

void type(QWidget* widget, const QString& text)
{
    if (!widget)
        return;
    activateWindowOf(widget);
    widget->setFocus();
    // QTest only knows ASCII keys; other characters arrive as text-only key events, as from an
    // input method.
    // A character outside the basic plane (an emoji) is one key of two UTF-16 units.
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 128 && c.isPrint()) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString key = pair ? text.mid(i++, 2) : QString(c);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, key);
        QCoreApplication::sendEvent(widget, &press);
        QCoreApplication::sendEvent(widget, &release);
    }
}

QString text(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* edit = qobject_cast<QTextEdit*>(widget))
        return edit->toPlainText();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
        return edit->toPlainText();
    return QString();
}

namespace {

qint64 nextTimestamp(int step)
{
    static qint64 stamp = 1000;
    stamp += step;
    return stamp;
}

void sendMouse(QWidget* receiver, QWidget* widget, QEvent::Type type, const QPoint& point, Qt::MouseButtons buttons,
               int msAfterPrevious)
{
    if (!receiver)
        return;
    const QPoint local = receiver->mapFrom(widget, point);
    QMouseEvent event(type, local, receiver->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    event.setTimestamp(quint64(nextTimestamp(msAfterPrevious)));
    QCoreApplication::sendEvent(receiver, &event);
}

QWidget* widgetUnder(QWidget* widget, const QPoint& point)
{
    QWidget* child = widget->childAt(point);
    return child ? child : widget;
}

} // namespace

void drag(QWidget* widget, const QPoint& from, const QPoint& to, int steps, int msPerStep)
{
    if (!widget)
        return;
    // Like the window's implicit grab, every event of the drag goes to the widget first pressed.
    QPointer<QWidget> receiver = widgetUnder(widget, from);
    sendMouse(receiver, widget, QEvent::MouseButtonPress, from, Qt::LeftButton, msPerStep);
    for (int i = 1; i <= steps; ++i) {
        const QPoint point = from + (to - from) * i / steps;
        sendMouse(receiver, widget, QEvent::MouseMove, point, Qt::LeftButton, msPerStep);
        // Scroll views follow the finger frame by frame, as on the phone.
        QTest::qWait(msPerStep);
    }
    sendMouse(receiver, widget, QEvent::MouseButtonRelease, to, Qt::NoButton, msPerStep);
    QCoreApplication::processEvents();
}

void longPress(QWidget* widget, const QPoint& point, int milliseconds)
{
    if (!widget)
        return;
    QPointer<QWidget> receiver = widgetUnder(widget, point);
    sendMouse(receiver, widget, QEvent::MouseButtonPress, point, Qt::LeftButton, 16);
    QTest::qWait(milliseconds);
    // qWait may return without handling a timer that fell due while the process waited for the
    // CPU; a finger held this long has let every such timer fire before it lifts.
    QCoreApplication::processEvents();
    sendMouse(receiver, widget, QEvent::MouseButtonRelease, point, Qt::NoButton, milliseconds);
    QCoreApplication::processEvents();
}

AlertView* shownAlert()
{
    return AlertView::topAlert();
}

QString alertMessage()
{
    AlertView* alert = AlertView::topAlert();
    return alert ? alert->message() : QString();
}

QStringList alertMessages()
{
    QStringList messages;
    for (AlertView* alert : AlertView::shownAlerts())
        messages << alert->message();
    return messages;
}

void dismissAlerts()
{
    for (AlertView* alert : AlertView::shownAlerts())
        alert->dismiss();
    settle();
}

bool answerAlert(int buttonIndex)
{
    AlertView* alert = AlertView::topAlert();
    if (!alert)
        return false;
    QAbstractButton* button = alert->buttonAt(buttonIndex);
    if (!button) {
        ADD_FAILURE() << "answerAlert: the alert \"" << alert->title().toStdString() << "\" has no button "
                      << buttonIndex << " (it has " << alert->buttonTitles().join(QStringLiteral(", ")).toStdString()
                      << ")";
        return false;
    }
    return tap(button);
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool waitEachPass(const std::function<bool()>& condition, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (condition())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
}

namespace {
QString screenshotPath(const QString& name)
{
    QDir().mkpath(QStringLiteral(QUENVAR_SCREENSHOT_DIR));
    return QStringLiteral(QUENVAR_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
}
} // namespace

QImage pictureOnScreen(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    if (!window->isVisible() || !handle || !QTest::qWaitForWindowExposed(handle))
        return QImage();
    QImage shown;
    for (int attempt = 0; attempt < 6; ++attempt) {
        if (attempt > 0)
            QTest::qWait(50);
        // Paints already asked for reach the screen, as they would before the display's next frame.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        shown = handle->screen()->grabWindow(window->winId(), 0, 0, window->width(), window->height()).toImage();
        if (ScreenCheck::differingRegions(shown, window->grab().toImage()).isEmpty())
            break;
    }
    return shown;
}

QString saveScreenshot(QWidget* widget, const QString& name)
{
    const QString path = screenshotPath(name);
    if (widget) {
        // A screen is judged at rest: a change still sliding leaves pictures half off screen.
        if (!QTest::qWaitFor([] { return !Transition::isRunning(); }, 5000))
            ADD_FAILURE() << name.toStdString() << ": a screen change was still running after 5 s";
        // A widget never shown has no picture on any screen: its grab is all there is.
        if (TestEnvironment::onRealDisplay() && widget->window()->isVisible()) {
            QWidget* window = widget->window();
            const QImage shown = pictureOnScreen(window);
            const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
            shown.copy(area).save(path);
            expectSoundLayout(widget, name);
            expectScreenShowsWidgets(widget, shown, name);
        } else {
            widget->grab().save(path);
            expectSoundLayout(widget, name);
        }
    }
    return path;
}

QString savePictureInMotion(QWidget* widget, const QString& name)
{
    const QString path = screenshotPath(name);
    if (widget)
        widget->grab().save(path);
    return path;
}

} // namespace TestUi
