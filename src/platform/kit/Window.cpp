#include "platform/kit/Window.h"

#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ViewController.h"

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

ViewController* Window::topViewController() const
{
    for (auto it = m_presented.crbegin(); it != m_presented.crend(); ++it)
        if (*it)
            return *it;
    return m_root;
}

Window* Window::windowOf(ViewController* controller)
{
    for (QWidget* w = controller; w; w = w->parentWidget())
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
    if (onScreen) {
        presenter->endAppearanceTransition();
        presented->endAppearanceTransition();
    }
}

void Window::dismissFrom(ViewController* presenter, ViewController* presented, bool animated)
{
    Window* window = windowOf(presented);
    const bool onScreen = window && window->isVisible();
    if (onScreen) {
        presented->beginAppearanceTransition(false, animated);
        presenter->beginAppearanceTransition(true, animated);
    }
    presented->hide();
    if (window)
        window->m_presented.removeAll(presented);
    if (onScreen) {
        presented->endAppearanceTransition();
        presenter->endAppearanceTransition();
    }
    presented->deleteLater();
}

void Window::bringToFront(QWidget* view)
{
    if (view && view->parentWidget() == this)
        view->raise();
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
