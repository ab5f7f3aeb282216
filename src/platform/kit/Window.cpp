#include "platform/kit/Window.h"

#include "platform/kit/AlertView.h"
#include "platform/kit/HiddenWindowAnimations.h"

#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SoftKeyboard.h"
#include "platform/kit/SubviewVisibility.h"
#include "platform/kit/Transition.h"
#include "platform/kit/ViewController.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>

namespace {
QList<QPointer<Window>>& windows()
{
    static QList<QPointer<Window>> w;
    return w;
}
} // namespace

Window::Window(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("window"));
    setFixedSize(ScreenProfile::width, ScreenProfile::height());
    setWindowTitle(QStringLiteral("Quenvar"));
    windows().append(this);
    SubviewVisibility::install();
    new HiddenWindowAnimations(this);
    // The keyboard follows the focus from the first window on, not from the first screen that
    // asks for its frame: every screen's inputs raise it.
    SoftKeyboard::shared();
}

void Window::setVisible(bool visible)
{
    if (visible)
        setFixedSize(ScreenProfile::width, ScreenProfile::height());
    QWidget::setVisible(visible);
}

Window::~Window()
{
    windows().removeAll(this);
}

Window* Window::keyWindow()
{
    auto& list = windows();
    list.removeAll(nullptr);
    return list.isEmpty() ? nullptr : list.last().data();
}

void Window::setRootViewController(ViewController* controller)
{
    ViewController* old = m_root;
    if (old == controller)
        return;
    const bool onScreen = isVisible();
    // Everything the old root presented goes with it.
    QList<QPointer<ViewController>> presented = m_presented;
    m_presented.clear();
    for (const auto& p : presented) {
        if (!p)
            continue;
        if (onScreen)
            p->beginAppearanceTransition(false, false);
        p->hide();
        if (onScreen)
            p->endAppearanceTransition();
        p->deleteLater();
    }
    if (old && onScreen)
        old->beginAppearanceTransition(false, false);
    m_root = controller;
    if (controller) {
        controller->setParent(this);
        controller->setGeometry(rect());
        if (onScreen)
            controller->beginAppearanceTransition(true, false);
        controller->show();
        controller->raise();
        keepOverlaysOnTop();
    }
    if (old) {
        old->hide();
        if (onScreen)
            old->endAppearanceTransition();
        old->deleteLater();
    }
    if (controller && onScreen)
        controller->endAppearanceTransition();
}

void Window::closeOverlays()
{
    if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() == this)
        focused->clearFocus();
    const QList<QPointer<QWidget>> overlays = m_overlays;
    m_overlays.clear();
    // The keys' view stays the window's: with no focus they are down.
    if (m_keyboard)
        m_overlays.append(m_keyboard);
    for (const QPointer<QWidget>& overlay : overlays) {
        if (!overlay || overlay == m_keyboard)
            continue;
        if (auto* alert = qobject_cast<AlertView*>(overlay.data())) {
            alert->dismiss();
            continue;
        }
        overlay->hide();
        QMetaObject::invokeMethod(overlay, &QObject::deleteLater, Qt::QueuedConnection);
    }
}

ViewController* Window::topViewController() const
{
    for (auto it = m_presented.crbegin(); it != m_presented.crend(); ++it)
        if (*it)
            return *it;
    return m_root;
}

Window* Window::windowOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* window = qobject_cast<Window*>(w))
            return window;
    return keyWindow();
}

void Window::presentOver(ViewController* presenter, ViewController* presented, bool animated)
{
    Window* window = windowOf(presenter);
    if (!window)
        return;
    const bool onScreen = window->isVisible();
    if (onScreen)
        presenter->beginAppearanceTransition(false, animated);
    presented->setParent(window);
    presented->setGeometry(window->rect());
    window->m_presented.append(presented);
    if (onScreen)
        presented->beginAppearanceTransition(true, animated);
    presented->show();
    presented->raise();
    // The screen beneath gives up its input, as a phone's does when a screen covers it: its
    // keyboard would lie over the new screen's own controls.
    QWidget* focused = window->focusWidget();
    if (focused && focused != window && !presented->isAncestorOf(focused))
        window->setFocus(Qt::OtherFocusReason);
    if (animated && onScreen && Transition::animationsEnabled())
        Transition::run(Transition::Kind::Present, presented, nullptr);
    window->keepOverlaysOnTop();
    if (onScreen) {
        presenter->endAppearanceTransition();
        presented->endAppearanceTransition();
    }
}

void Window::dismissFrom(ViewController* presenter, ViewController* presented, bool animated)
{
    Window* window = windowOf(presented);
    const bool onScreen = window && window->isVisible();
    // A screen left over from a replaced root gets no appearance calls: it is on its way out.
    const bool presentedShown = onScreen && window->m_presented.contains(presented);
    const bool presenterShown = onScreen && window->holds(presenter);
    if (presentedShown)
        presented->beginAppearanceTransition(false, animated);
    if (presenterShown)
        presenter->beginAppearanceTransition(true, animated);
    QWidget* picture = animated && presentedShown ? Transition::pictureOf(presented) : nullptr;
    presented->hide();
    if (picture)
        Transition::runWithPicture(Transition::Kind::Dismiss, nullptr, picture);
    if (window)
        window->m_presented.removeAll(presented);
    if (presentedShown)
        presented->endAppearanceTransition();
    if (presenterShown)
        presenter->endAppearanceTransition();
    presented->deleteLater();
}

void Window::bringToFront(QWidget* view)
{
    if (view && view->parentWidget() == this) {
        view->raise();
        keepOverlaysOnTop();
    }
}

bool Window::holds(const ViewController* controller) const
{
    const QWidget* screen = controller;
    while (screen && screen->parentWidget() != this)
        screen = screen->parentWidget();
    if (!screen)
        return false;
    if (screen == m_root.data())
        return true;
    for (const auto& p : m_presented)
        if (p.data() == screen)
            return true;
    return false;
}

void Window::addOverlay(QWidget* view)
{
    if (!view)
        return;
    m_overlays.removeAll(view);
    m_overlays.removeAll(nullptr);
    if (view->parentWidget() != this)
        view->setParent(this);
    view->removeEventFilter(this);
    m_overlays.append(view);
    keepOverlaysOnTop();
}

bool Window::isOverlay(const QWidget* view) const
{
    for (const auto& o : m_overlays)
        if (o.data() == view)
            return true;
    return false;
}

void Window::keepOverlaysOnTop()
{
    if (m_raisingOverlays)
        return;
    m_raisingOverlays = true;
    m_overlays.removeAll(nullptr);
    for (const auto& o : std::as_const(m_overlays))
        if (o)
            o->raise();
    if (m_keyboard)
        m_keyboard->raise();
    m_raisingOverlays = false;
}

void Window::addKeyboardOverlay(QWidget* view)
{
    m_keyboard = view;
    addOverlay(view);
}

bool Window::event(QEvent* event)
{
    // On the phone nothing is edited until a finger or the screen asks for it; Qt would put the
    // keyboard focus into the first text field as the window becomes active, and that field would
    // begin editing (and drop its placeholder) on its own. With no focus of its own yet, the
    // window keeps the focus itself.
    if (event->type() == QEvent::WindowActivate && !focusWidget())
        setFocus(Qt::ActiveWindowFocusReason);
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) {
        auto* child = static_cast<QChildEvent*>(event)->child();
        if (event->type() == QEvent::ChildRemoved) {
            m_overlays.removeIf([child](const QPointer<QWidget>& o) { return !o || o.data() == child; });
            child->removeEventFilter(this);
        } else if (child->isWidgetType() && !isOverlay(static_cast<QWidget*>(child))) {
            // Any widget put on the window lands on top; raising it later must not cover the
            // overlays either.
            child->installEventFilter(this);
            keepOverlaysOnTop();
        }
    }
    return QWidget::event(event);
}

bool Window::focusNextPrevChild(bool next)
{
    // Qt hands the focus of a widget that is hidden (a bar's button gone with its screen, a
    // closing panel) or disabled (a camera's shutter once pressed) to the next field in the chain,
    // on whatever screen: that field would begin editing and bring the keyboard up on its own. On
    // the phone nothing is edited until a finger asks, so the window keeps the focus. A focus
    // moved on purpose (the tab key) still moves.
    QWidget* focused = focusWidget();
    if (focused && focused != this && (!focused->isVisible() || !focused->isEnabled())) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

bool Window::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ZOrderChange && watched->parent() == this && !m_raisingOverlays)
        keepOverlaysOnTop();
    return QWidget::eventFilter(watched, event);
}

void Window::layoutScreens()
{
    if (m_root)
        m_root->setGeometry(rect());
    for (const auto& p : m_presented)
        if (p)
            p->setGeometry(rect());
}

void Window::resizeEvent(QResizeEvent*)
{
    layoutScreens();
}

void Window::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_root && !m_root->isAppeared()) {
        m_root->beginAppearanceTransition(true, false);
        m_root->endAppearanceTransition();
    }
    for (const auto& p : m_presented) {
        if (p && !p->isAppeared()) {
            p->beginAppearanceTransition(true, false);
            p->endAppearanceTransition();
        }
    }
}
