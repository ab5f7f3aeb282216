#include "platform/kit/NavigationController.h"

#include "platform/kit/GestureFilter.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Transition.h"

#include <QVariantAnimation>

#include <algorithm>

NavigationController::NavigationController(ViewController* root, QWidget* parent)
    : ViewController(parent), m_bar(new NavigationBar(this))
{
    GestureFilter::ensureInstalled();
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
    // A stack changed by other means ends a swipe in progress where it stands.
    if (m_swipe.glide)
        m_swipe.glide->stop();
    if (m_swipe.beneath && m_swipe.beneath != previous)
        m_swipe.beneath->hide();
    const bool wasSwiping = m_swipe.top != nullptr;
    m_swipe = Swipe();
    if (wasSwiping)
        layoutTop();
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
        if (picture) {
            // The screen that came in may have changed the bar while it moved.
            QPointer<NavigationController> self(this);
            Transition::runWithPicture(pushed ? Transition::Kind::Push : Transition::Kind::Pop, top, picture,
                                       Transition::standardDuration, [self] {
                                           if (self)
                                               self->layoutTop();
                                       });
        }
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

bool NavigationController::canBeginSwipeBack(const QPoint& point) const
{
    return m_popGesture.isEnabled() && count() > 1 && !isSwipingBack() && point.x() >= 0 &&
           point.x() <= swipeBackEdge && point.y() >= 0 && point.y() < height();
}

void NavigationController::swipeBackBegan(const QPoint& point, qint64 time)
{
    const QList<ViewController*> stack = viewControllers();
    if (stack.size() < 2)
        return;
    m_swipe.active = true;
    m_swipe.pressX = point.x();
    m_swipe.distance = 0;
    m_swipe.top = stack.last();
    m_swipe.beneath = stack.at(stack.size() - 2);
    m_swipe.velocity.reset();
    m_swipe.velocity.addSample(point, time);
    // The screen beneath shows in the top one's frame, a third of the way out to the left, as
    // the push left it; it gets its appearance calls only if the swipe goes through.
    m_swipe.beneath->setGeometry(m_swipe.top->geometry());
    m_swipe.beneath->show();
    m_swipe.beneath->stackUnder(m_swipe.top);
    placeSwipe(0);
}

void NavigationController::swipeBackMoved(const QPoint& point, qint64 time)
{
    if (!m_swipe.active)
        return;
    m_swipe.velocity.addSample(point, time);
    placeSwipe(point.x() - m_swipe.pressX);
}

void NavigationController::swipeBackEnded(const QPoint& point, qint64 time)
{
    if (!m_swipe.active)
        return;
    m_swipe.velocity.addSample(point, time);
    placeSwipe(point.x() - m_swipe.pressX);
    m_swipe.active = false;
    const qreal velocity = m_swipe.velocity.velocity().x();
    // Past half way it goes back unless flung back; a flick to the right goes back from anywhere.
    const bool back = velocity >= swipeBackFlickVelocity ||
                      (m_swipe.distance >= width() / 2.0 && velocity > -swipeBackFlickVelocity);
    finishSwipe(back);
}

void NavigationController::placeSwipe(qreal distance)
{
    m_swipe.distance = std::clamp(distance, qreal(0), qreal(width()));
    const int dx = qRound(m_swipe.distance);
    if (m_swipe.top)
        m_swipe.top->move(dx, m_swipe.top->y());
    if (m_swipe.beneath)
        m_swipe.beneath->move(-width() / 3 + dx / 3, m_swipe.beneath->y());
}

void NavigationController::finishSwipe(bool back)
{
    // The rest of the way takes the share of a short slide that is left.
    const qreal target = back ? width() : 0;
    const qreal left = std::abs(target - m_swipe.distance) / std::max(1, width());
    const int ms = Transition::duration(qRound(Transition::shortDuration * left));
    if (ms <= 0) {
        completeSwipe(back);
        return;
    }
    m_swipe.settling = true;
    auto* glide = new QVariantAnimation(this);
    glide->setStartValue(m_swipe.distance);
    glide->setEndValue(target);
    glide->setDuration(ms);
    glide->setEasingCurve(QEasingCurve::OutCubic);
    connect(glide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { placeSwipe(value.toReal()); });
    connect(glide, &QVariantAnimation::finished, this, [this, back] { completeSwipe(back); });
    m_swipe.glide = glide;
    glide->start(QAbstractAnimation::DeleteWhenStopped);
}

void NavigationController::completeSwipe(bool back)
{
    const QPointer<ViewController> top = m_swipe.top;
    const QPointer<ViewController> beneath = m_swipe.beneath;
    m_swipe = Swipe();
    if (back && top && top == topViewController()) {
        // The stack changes as a tap on the back button would change it, without a second slide.
        popViewController(false);
        return;
    }
    if (beneath && beneath != topViewController())
        beneath->hide();
    layoutTop();
}
