#include "platform/kit/NavigationController.h"

#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Transition.h"

#include <QMouseEvent>

NavigationController::NavigationController(ViewController* root, QWidget* parent)
    : ViewController(parent), m_bar(new NavigationBar(this))
{
    resize(ScreenProfile::width, ScreenProfile::height());
    if (root)
        setViewControllers({root});
}

NavigationController::~NavigationController()
{
    m_popGesture.setDelegate(nullptr);
    m_delegate = nullptr;
}

QList<ViewController*> NavigationController::viewControllers() const
{
    QList<ViewController*> list;
    for (const auto& c : m_stack)
        if (c)
            list.append(c);
    return list;
}

ViewController* NavigationController::topViewController() const
{
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it)
        if (*it)
            return *it;
    return nullptr;
}

ViewController* NavigationController::rootViewController() const
{
    const auto list = viewControllers();
    return list.isEmpty() ? nullptr : list.first();
}

QList<ViewController*> NavigationController::visibleChildViewControllers() const
{
    if (ViewController* top = topViewController())
        return {top};
    return {};
}

void NavigationController::adopt(ViewController* controller)
{
    controller->setParent(this);
    controller->setParentViewController(this);
    controller->installEventFilter(this);
    controller->hide();
}

void NavigationController::pushViewController(ViewController* controller, bool animated)
{
    if (!controller || m_stack.contains(controller))
        return;
    ViewController* previous = topViewController();
    adopt(controller);
    m_stack.append(controller);
    controller->loadViewIfNeeded();
    showTop(previous, animated);
}

ViewController* NavigationController::popViewController(bool animated)
{
    if (count() <= 1)
        return nullptr;
    ViewController* popped = topViewController();
    m_stack.removeLast();
    showTop(popped, animated);
    popped->setParentViewController(nullptr);
    popped->deleteLater();
    return popped;
}

void NavigationController::popToRootViewController(bool animated)
{
    if (count() <= 1)
        return;
    popToViewController(rootViewController(), animated);
}

void NavigationController::popToViewController(ViewController* controller, bool animated)
{
    const int index = viewControllers().indexOf(controller);
    if (index < 0 || index == count() - 1)
        return;
    ViewController* previous = topViewController();
    QList<ViewController*> removed;
    while (count() > index + 1) {
        removed.append(topViewController());
        m_stack.removeLast();
    }
    showTop(previous, animated);
    for (ViewController* c : removed) {
        c->setParentViewController(nullptr);
        c->deleteLater();
    }
}

void NavigationController::setViewControllers(const QList<ViewController*>& controllers, bool animated)
{
    ViewController* previous = topViewController();
    const QList<ViewController*> old = viewControllers();
    m_stack.clear();
    for (ViewController* c : controllers) {
        if (!c)
            continue;
        adopt(c);
        m_stack.append(c);
    }
    showTop(previous, animated);
    for (ViewController* c : old) {
        if (!controllers.contains(c)) {
            c->setParentViewController(nullptr);
            c->deleteLater();
        }
    }
}

void NavigationController::showTop(ViewController* previous, bool animated)
{
    ViewController* top = topViewController();
    const bool onScreen = isAppeared();
    if (top && m_delegate)
        m_delegate->willShowViewController(this, top, animated);
    if (previous != top) {
        if (onScreen && previous)
            previous->beginAppearanceTransition(false, animated);
        if (onScreen && top)
            top->beginAppearanceTransition(true, animated);
        // A screen still in the stack was covered (a push); one that left it was popped.
        const bool pushed = m_stack.contains(previous);
        QWidget* picture = animated && onScreen ? Transition::pictureOf(previous) : nullptr;
        if (previous)
            previous->hide();
        if (top) {
            layoutTop();
            top->show();
            top->raise();
        }
        if (picture)
            Transition::runWithPicture(pushed ? Transition::Kind::Push : Transition::Kind::Pop, top, picture);
        if (onScreen && previous)
            previous->endAppearanceTransition();
        if (onScreen && top)
            top->endAppearanceTransition();
    }
    if (top) {
        m_bar->showItem(top->navigationItem(), count() > 1, [this] { popViewController(true); });
        m_bar->raise();
    }
    if (top && m_delegate)
        m_delegate->didShowViewController(this, top, animated);
    emit stackChanged();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    m_barHidden = hidden;
    m_bar->setVisible(!hidden);
    layoutTop();
}

void NavigationController::layoutTop()
{
    m_bar->setGeometry(0, 0, width(), ScreenProfile::navigationBarHeight);
    const int top = m_barHidden ? 0 : ScreenProfile::navigationBarHeight;
    if (ViewController* c = topViewController())
        c->setGeometry(0, top, width(), height() - top);
}

void NavigationController::resizeEvent(QResizeEvent* event)
{
    ViewController::resizeEvent(event);
    layoutTop();
}

bool NavigationController::swipeBack()
{
    if (!m_popGesture.isEnabled() || count() <= 1)
        return false;
    return popViewController(true) != nullptr;
}

bool NavigationController::eventFilter(QObject* watched, QEvent* event)
{
    // A drag that starts at the left edge and travels a third of the width pops the top screen.
    if (watched == topViewController()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(event);
            m_swipeStartX = e->position().x() <= 20 ? int(e->position().x()) : -1;
        } else if (event->type() == QEvent::MouseButtonRelease && m_swipeStartX >= 0) {
            auto* e = static_cast<QMouseEvent*>(event);
            const bool far = e->position().x() - m_swipeStartX > width() / 3;
            m_swipeStartX = -1;
            if (far && swipeBack())
                return true;
        }
    }
    return ViewController::eventFilter(watched, event);
}
