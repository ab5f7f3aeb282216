#include "platform/kit/ViewController.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Window.h"

#include <QApplication>

ViewController::ViewController(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, true);
    setAutoFillBackground(true);
}

ViewController::~ViewController() = default;

void ViewController::loadViewIfNeeded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    viewDidLoad();
}

QString ViewController::title() const
{
    return m_navigationItem ? m_navigationItem->title() : QString();
}

void ViewController::setTitle(const QString& title)
{
    navigationItem()->setTitle(title);
}

NavigationItem* ViewController::navigationItem()
{
    if (!m_navigationItem)
        m_navigationItem = new NavigationItem(this);
    return m_navigationItem;
}

NavigationController* ViewController::navigationController() const
{
    for (ViewController* p = m_parentViewController; p; p = p->m_parentViewController)
        if (auto* nav = qobject_cast<NavigationController*>(p))
            return nav;
    return nullptr;
}

void ViewController::addChild(ViewController* child)
{
    if (!child)
        return;
    child->setParent(this);
    child->hide();
    child->m_parentViewController = this;
    m_children.append(child);
}

QList<ViewController*> ViewController::childScreens() const
{
    QList<ViewController*> list;
    for (const QPointer<ViewController>& child : m_children)
        if (child)
            list.append(child);
    return list;
}

void ViewController::presentViewController(ViewController* controller, bool animated,
                                           std::function<void()> completion)
{
    if (!controller)
        return;
    // Present from the top of the chain, as the phone does.
    ViewController* presenter = this;
    while (presenter->m_presented)
        presenter = presenter->m_presented;
    presenter->m_presented = controller;
    controller->m_presenting = presenter;
    Window::presentOver(presenter, controller, animated);
    if (completion)
        completion();
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    ViewController* presented = m_presented ? m_presented.data() : this;
    ViewController* presenter = presented->m_presenting;
    if (!presenter) {
        if (completion)
            completion();
        return;
    }
    // Whatever the dismissed screen presented goes with it.
    if (presented->m_presented)
        presented->m_presented->dismissViewController(false);
    presenter->m_presented = nullptr;
    presented->m_presenting = nullptr;
    Window::dismissFrom(presenter, presented, animated);
    if (completion)
        completion();
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing == m_appeared && m_transition == 0)
        return;
    if ((appearing ? 1 : -1) == m_transition)
        return;
    m_transition = appearing ? 1 : -1;
    m_transitionAnimated = animated;
    if (appearing) {
        loadViewIfNeeded();
        viewWillAppear(animated);
    } else {
        viewWillDisappear(animated);
    }
    for (ViewController* child : visibleChildViewControllers())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    if (m_transition == 0)
        return;
    const bool appearing = m_transition == 1;
    m_transition = 0;
    m_appeared = appearing;
    if (appearing)
        viewDidAppear(m_transitionAnimated);
    else
        viewDidDisappear(m_transitionAnimated);
    for (ViewController* child : visibleChildViewControllers())
        child->endAppearanceTransition();
}

void ViewController::showEvent(QShowEvent* event)
{
    loadViewIfNeeded();
    QWidget::showEvent(event);
}

void ViewController::hideEvent(QHideEvent* event)
{
    // A screen going away with the keyboard focus in it (a tapped button, a field) would have Qt
    // hand the focus on to the next field, on whatever screen: that field would begin editing on
    // its own. The window takes the focus instead, so nothing is edited until a finger asks.
    // Only while the window stays up: a window being closed or destroyed hides its screens too,
    // and must not be handed the focus then.
    QWidget* focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused) && !isWindow() && window()->isVisible())
        window()->setFocus(Qt::OtherFocusReason);
    QWidget::hideEvent(event);
}
