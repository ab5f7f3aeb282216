#include "platform/kit/ScrollView.h"

#include "platform/kit/GestureFilter.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/ScrollIndicators.h"
#include "platform/kit/TouchCancellable.h"
#include "platform/kit/Transition.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollEvent>
#include <QScrollPrepareEvent>
#include <QScroller>
#include <QScrollerProperties>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// How far a press must move before it is a drag rather than a tap.
constexpr int kDragThreshold = 8;
constexpr int kAnimationMs = 250;
// Moves carry their own times; this clock only serves a finger that rests without moving at all.
constexpr int kHeldPressFallbackMs = 500;
// A content taller than two of these is shown through a content view of that height, whose top
// moves in steps of one of these, so the view always lies inside it.
constexpr int kContentViewStretch = 1 << 22;
} // namespace

// One filter on the application sees every press inside any scroll view before the widget under
// the finger does, like the phone's scroll views that look at touches before their content.
// A press passes through (so buttons and rows still take taps); its first small moves are held
// back until it is clear whether they make a drag. Once it moves far enough, the innermost scroll
// view that can move along that axis takes the drag and the pressed widget is told the touch was
// cancelled; when none can, the moves go on to the pressed widget. A rightward drag from the left
// edge of a stack that can go back is that stack's swipe back, before any scroll view. Under a
// view that delays content touches the press itself is held back until it is clearly no drag.
class ScrollGestureFilter : public QObject
{
    // A view of the chain under the finger, forgotten once its widget goes.
    struct Scrollable {
        QPointer<QWidget> widget;
        DragScrollable* view = nullptr;

        explicit operator bool() const { return !widget.isNull(); }
        DragScrollable* operator->() const { return view; }
        QPoint map(const QPoint& global) const { return widget->mapFromGlobal(global); }
    };

public:
    static void ensureInstalled()
    {
        static ScrollGestureFilter* filter = nullptr;
        if (!filter && qApp) {
            filter = new ScrollGestureFilter(qApp);
            qApp->installEventFilter(filter);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return press(watched, static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            return move(static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            return release(static_cast<QMouseEvent*>(event));
        default:
            return false;
        }
    }

private:
    enum class State { Idle, Pressed, Dragging, SwipingBack, PassThrough, Swallow };

    explicit ScrollGestureFilter(QObject* parent) : QObject(parent)
    {
        // A finger resting without a single move still reaches what it rests on.
        m_holdTimer.setSingleShot(true);
        m_holdTimer.setInterval(kHeldPressFallbackMs);
        connect(&m_holdTimer, &QTimer::timeout, this, [this] {
            if (m_state == State::Pressed)
                deliverHeldPress();
        });
    }

    bool press(QObject* watched, QMouseEvent* event)
    {
        if (m_state != State::Idle || event->button() != Qt::LeftButton || !watched->isWidgetType())
            return false;
        auto* receiver = static_cast<QWidget*>(watched);
        const QPoint global = event->globalPosition().toPoint();
        m_chain.clear();
        m_swipeBack = nullptr;
        for (QWidget* w = receiver; w; w = w->parentWidget()) {
            if (DragScrollable* view = DragScrollable::of(w))
                m_chain.append({view->gestureWidget(), view});
            // The innermost stack that can go back takes an edge swipe before any scroll view.
            auto* stack = m_swipeBack ? nullptr : qobject_cast<NavigationController*>(w);
            if (stack && stack->canBeginSwipeBack(stack->mapFromGlobal(global)))
                m_swipeBack = stack;
            if (w->isWindow())
                break;
        }
        if (m_chain.isEmpty() && !m_swipeBack)
            return false;
        m_receiver = receiver;
        m_pressGlobal = global;
        m_pressTime = event->timestamp();
        // A press on a moving list stops it and is not a tap on what slides by.
        for (const Scrollable& view : std::as_const(m_chain)) {
            if (view && view->isDecelerating()) {
                view->stopDecelerating();
                m_state = State::Swallow;
                return true;
            }
        }
        m_state = State::Pressed;
        for (const Scrollable& view : std::as_const(m_chain))
            if (view)
                view->pressBegan(view.map(m_pressGlobal));
        const bool delays = std::any_of(m_chain.begin(), m_chain.end(), [](const Scrollable& view) {
            return view && view->delaysContentTouches();
        });
        if (!delays)
            return false;
        m_heldPress.reset(event->clone());
        m_holdTimer.start();
        return true;
    }

    // The press a delaying view held back reaches its widget after all.
    void deliverHeldPress()
    {
        m_holdTimer.stop();
        std::unique_ptr<QMouseEvent> press = std::move(m_heldPress);
        if (press && m_receiver)
            QCoreApplication::sendEvent(m_receiver, press.get());  // passes: the state is not idle
    }

    // A held press that turned into a drag never reaches its widget, so there is nothing to cancel.
    void dropHeldPress()
    {
        m_holdTimer.stop();
        if (m_heldPress) {
            m_heldPress.reset();
            m_receiver = nullptr;
        }
    }

    bool move(QMouseEvent* event)
    {
        const QPoint global = event->globalPosition().toPoint();
        switch (m_state) {
        case State::Idle:
        case State::PassThrough:
            return false;
        case State::Swallow:
            return true;
        case State::SwipingBack:
            if (m_swipeBack)
                m_swipeBack->swipeBackMoved(m_swipeBack->mapFromGlobal(global), event->timestamp());
            return true;
        case State::Dragging:
            if (m_owner)
                m_custom ? m_owner->customDragMoved(m_owner.map(global), event->timestamp())
                         : m_owner->dragMoved(m_owner.map(global), event->timestamp());
            return true;
        case State::Pressed:
            break;
        }
        const QPoint delta = global - m_pressGlobal;
        if (delta.manhattanLength() < kDragThreshold) {
            if (m_heldPress && event->timestamp() - m_pressTime >= ScrollView::contentTouchDelay)
                deliverHeldPress();
            return true;
        }
        dropHeldPress();
        if (pressConsumed()) {
            cancelPressedWidget();
            m_state = State::Swallow;
            return true;
        }
        const auto axis = std::abs(delta.x()) > std::abs(delta.y()) ? DragScrollable::Axis::Horizontal
                                                                    : DragScrollable::Axis::Vertical;
        endPress();
        if (m_swipeBack && axis == DragScrollable::Axis::Horizontal && delta.x() > 0) {
            cancelPressedWidget();
            m_state = State::SwipingBack;
            m_swipeBack->swipeBackBegan(m_swipeBack->mapFromGlobal(m_pressGlobal), m_pressTime);
            m_swipeBack->swipeBackMoved(m_swipeBack->mapFromGlobal(global), event->timestamp());
            return true;
        }
        for (const Scrollable& view : std::as_const(m_chain)) {
            if (!view)
                continue;
            const QPoint start = view.map(m_pressGlobal);
            if (view->takesCustomDrag(axis, start)) {
                m_owner = view;
                m_custom = true;
                cancelPressedWidget();
                m_state = State::Dragging;
                view->customDragBegan(start, m_pressTime);
                view->customDragMoved(view.map(global), event->timestamp());
                return true;
            }
            if (view->beginDrag(axis, start, m_pressTime)) {
                m_owner = view;
                m_custom = false;
                cancelPressedWidget();
                m_state = State::Dragging;
                view->dragMoved(view.map(global), event->timestamp());
                return true;
            }
        }
        m_state = State::PassThrough;
        return false;
    }

    bool release(QMouseEvent* event)
    {
        if (event->button() != Qt::LeftButton)
            return m_state == State::Dragging || m_state == State::SwipingBack || m_state == State::Swallow;
        // A tap: the held press goes first, while the state still lets it through.
        if (m_state == State::Pressed)
            deliverHeldPress();
        const State state = m_state;
        m_state = State::Idle;
        switch (state) {
        case State::Idle:
            return false;
        case State::PassThrough:
            m_chain.clear();
            return false;
        case State::Swallow:
            m_chain.clear();
            return true;
        case State::SwipingBack:
            if (m_swipeBack)
                m_swipeBack->swipeBackEnded(m_swipeBack->mapFromGlobal(event->globalPosition().toPoint()),
                                            event->timestamp());
            m_swipeBack = nullptr;
            m_chain.clear();
            return true;
        case State::Dragging:
            if (m_owner) {
                const QPoint point = m_owner.map(event->globalPosition().toPoint());
                m_custom ? m_owner->customDragEnded(point, event->timestamp())
                         : m_owner->dragEnded(point, event->timestamp());
            }
            m_owner = {};
            m_chain.clear();
            return true;
        case State::Pressed:
            break;
        }
        // A press that already acted (a long press) gets no release: it is cancelled instead.
        const bool consumed = pressConsumed();
        if (consumed)
            cancelPressedWidget();
        endPress();
        m_chain.clear();
        return consumed;
    }

    bool pressConsumed() const
    {
        return std::any_of(m_chain.begin(), m_chain.end(),
                           [](const Scrollable& view) { return view && view->pressConsumed(); });
    }

    void endPress()
    {
        for (const Scrollable& view : std::as_const(m_chain))
            if (view)
                view->pressEnded();
    }

    void cancelPressedWidget()
    {
        TouchCancellable::cancelPress(m_receiver, m_owner.widget);
        m_receiver = nullptr;
    }

    State m_state = State::Idle;
    QList<Scrollable> m_chain;  // innermost first
    QPointer<QWidget> m_receiver;
    Scrollable m_owner;
    QPointer<NavigationController> m_swipeBack;
    std::unique_ptr<QMouseEvent> m_heldPress;
    QTimer m_holdTimer;
    bool m_custom = false;
    QPoint m_pressGlobal;
    qint64 m_pressTime = 0;
};

void GestureFilter::ensureInstalled()
{
    ScrollGestureFilter::ensureInstalled();
}

void GestureFilter::setUpScroller(QScroller* scroller)
{
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::DragStartDistance, 0.0005);
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
    properties.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.35);
    properties.setScrollMetric(QScrollerProperties::OvershootDragDistanceFactor, 0.5);
    properties.setScrollMetric(QScrollerProperties::OvershootScrollTime, 0.3);
    properties.setScrollMetric(QScrollerProperties::SnapTime, 0.3);
    scroller->setScrollerProperties(properties);
}

ScrollView::ScrollView(QWidget* parent) : QWidget(parent), m_content(new QWidget(this))
{
    m_content->setObjectName(QStringLiteral("contentView"));
    m_indicators = new ScrollIndicators(this);
    ScrollGestureFilter::ensureInstalled();
    QScroller* kinetic = QScroller::scroller(this);
    GestureFilter::setUpScroller(kinetic);
    connect(kinetic, &QScroller::stateChanged, this, [this](QScroller::State state) { scrollerStateChanged(state); });
}

ScrollView::~ScrollView() = default;

QScroller* ScrollView::scroller() const
{
    return QScroller::scroller(const_cast<ScrollView*>(this));
}

bool ScrollView::isDecelerating() const
{
    return !m_dragging && !m_animatingOffset && scroller()->state() == QScroller::Scrolling;
}

void ScrollView::stopDecelerating()
{
    scroller()->stop();
}

bool ScrollView::showsHorizontalScrollIndicator() const
{
    return m_indicators->showsHorizontal();
}

void ScrollView::setShowsHorizontalScrollIndicator(bool shows)
{
    m_indicators->setShowsHorizontal(shows);
}

bool ScrollView::showsVerticalScrollIndicator() const
{
    return m_indicators->showsVertical();
}

void ScrollView::setShowsVerticalScrollIndicator(bool shows)
{
    m_indicators->setShowsVertical(shows);
}

void ScrollView::setBackgroundColor(const QColor& color)
{
    m_background = color;
    fillBackground();
}

void ScrollView::fillBackground()
{
    // A style sheet of the view's own draws its background; the content then stays clear so that
    // background shows through, as it did before the view had a colour.
    const bool fill = m_background.isValid() && styleSheet().isEmpty();
    for (QWidget* layer : {static_cast<QWidget*>(this), m_content}) {
        if (fill) {
            QPalette palette = layer->palette();
            palette.setColor(QPalette::Window, m_background);
            layer->setPalette(palette);
        }
        layer->setAutoFillBackground(fill);
    }
}

void ScrollView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange && m_background.isValid())
        fillBackground();
}

void ScrollView::setContentSize(const QSize& size)
{
    m_contentSize = size;
    placeContent();
    if (m_indicators->isVisible())
        m_indicators->update();
    if (scroller()->state() != QScroller::Inactive)
        scroller()->resendPrepareEvent();
}

void ScrollView::setContentInset(const QMargins& inset)
{
    m_inset = inset;
    // A moving list learns the new range and finishes its move; should that leave it outside the
    // range, it springs back in once it rests (scrollerStateChanged).
    if (scroller()->state() != QScroller::Inactive) {
        scroller()->resendPrepareEvent();
        return;
    }
    settleIntoRange();
}

void ScrollView::settleIntoRange()
{
    const QPointF inRange = clamped(m_offset);
    if (inRange == m_offset)
        return;
    // The scroller is only ever told offsets inside the range (ScrollPrepare): asked to move, it
    // would believe the content already there. The way back is this view's own.
    if (isVisible() && Transition::animationsEnabled())
        springBack(inRange);
    else
        setContentOffset(inRange, false);
}

void ScrollView::springBack(const QPointF& target)
{
    stopSpringBack();
    auto* spring = new QVariantAnimation(this);
    spring->setStartValue(m_offset);
    spring->setEndValue(target);
    spring->setDuration(kAnimationMs);
    spring->setEasingCurve(QEasingCurve::OutCubic);
    connect(spring, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { applyOffset(value.toPointF()); });
    connect(spring, &QVariantAnimation::finished, this, [this] {
        if (m_scrollDelegate)
            m_scrollDelegate->scrollViewDidEndDecelerating(this);
    });
    m_springBack = spring;
    spring->start(QAbstractAnimation::DeleteWhenStopped);
}

void ScrollView::stopSpringBack()
{
    if (m_springBack)
        m_springBack->stop();
}

QPointF ScrollView::minimumContentOffset() const
{
    return QPointF(-m_inset.left(), -m_inset.top());
}

QPointF ScrollView::maximumContentOffset() const
{
    const QPointF min = minimumContentOffset();
    return QPointF(std::max(min.x(), qreal(m_contentSize.width() + m_inset.right() - width())),
                   std::max(min.y(), qreal(m_contentSize.height() + m_inset.bottom() - height())));
}

void ScrollView::setContentOffset(const QPointF& offset, bool animated)
{
    stopSpringBack();
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    const QPointF target(std::clamp(offset.x(), min.x(), max.x()), std::clamp(offset.y(), min.y(), max.y()));
    if (animated) {
        // The scroller starts from the offset it is told about in the prepare event. Unlike a
        // flick, this move does not keep taps off the content.
        scroller()->scrollTo(target, kAnimationMs);
        m_animatingOffset = scroller()->state() == QScroller::Scrolling;
        return;
    }
    scroller()->stop();
    applyOffset(target);
}

void ScrollView::scrollRectToVisible(const QRect& rect, bool animated)
{
    QPointF target = m_offset;
    if (rect.bottom() + 1 > target.y() + height())
        target.setY(rect.bottom() + 1 - height());
    if (rect.top() < target.y())
        target.setY(rect.top());
    if (rect.right() + 1 > target.x() + width())
        target.setX(rect.right() + 1 - width());
    if (rect.left() < target.x())
        target.setX(rect.left());
    setContentOffset(target, animated);
}

void ScrollView::applyOffset(const QPointF& offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    placeContent();
    m_indicators->contentMoved();
    contentOffsetDidChange();
    emit contentOffsetChanged();
    if (m_scrollDelegate)
        m_scrollDelegate->scrollViewDidScroll(this);
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    if (m_header)
        m_header->pulled(min.y() - m_offset.y());
    if (m_footer)
        m_footer->pulled(m_offset.y() - max.y());
}

void ScrollView::placeContent()
{
    const int tall = std::max(m_contentSize.height(), height());
    int top = 0;
    int shown = tall;
    if (tall > 2 * kContentViewStretch) {
        const int stretches = int(std::floor(m_offset.y() / kContentViewStretch));
        top = std::clamp(stretches, 0, (tall - 1) / kContentViewStretch) * kContentViewStretch;
        shown = std::min(tall - top, 2 * kContentViewStretch);
    }
    m_contentViewTop = top;
    m_content->setGeometry(qRound(-m_offset.x()), top - qRound(m_offset.y()), std::max(m_contentSize.width(), width()),
                           shown);
    placePullControls();
}

void ScrollView::placePullControls()
{
    if (m_header) {
        m_header->setGeometry(0, qRound(-m_offset.y()) - m_header->height(), width(), m_header->height());
        m_header->raise();
    }
    if (m_footer) {
        m_footer->setGeometry(0, qRound(m_contentSize.height() - m_offset.y()), width(), m_footer->height());
        m_footer->setVisible(m_contentSize.height() > 0 && m_footer->isOffered());
        m_footer->raise();
    }
}

void ScrollView::setRefreshHeader(PullRefreshControl* header)
{
    if (m_header && m_header != header)
        m_header->deleteLater();
    m_header = header;
    if (header) {
        header->setParent(this);
        header->show();
        m_alwaysBounceVertical = true;
    }
    placePullControls();
}

void ScrollView::setLoadMoreFooter(PullRefreshControl* footer)
{
    if (m_footer && m_footer != footer)
        m_footer->deleteLater();
    m_footer = footer;
    if (footer) {
        footer->setParent(this);
        m_alwaysBounceVertical = true;
    }
    placePullControls();
}

bool ScrollView::canBeginDrag(Axis axis, const QPoint&) const
{
    if (!m_scrollEnabled)
        return false;
    const QPointF range = maximumContentOffset() - minimumContentOffset();
    if (axis == Axis::Horizontal)
        return range.x() > 0;
    return range.y() > 0 || (m_alwaysBounceVertical && m_bounces);
}

bool ScrollView::beginDrag(Axis axis, const QPoint& pressPoint, qint64 pressTime)
{
    if (!canBeginDrag(axis, pressPoint))
        return false;
    stopSpringBack();
    m_dragAxis = axis;
    m_animatingOffset = false;
    m_fingerVelocity.reset();
    m_fingerVelocity.addSample(pressPoint, pressTime);
    m_releaseVelocity = QPointF();
    if (m_paging) {
        // Pages follow the finger exactly and glide to a whole page on release, never past it.
        scroller()->stop();
        m_dragging = true;
        m_indicators->setHeld(true);
        m_pressOffset = m_offset;
        m_pressPoint = pressPoint;
        if (m_scrollDelegate)
            m_scrollDelegate->scrollViewWillBeginDragging(this);
        return true;
    }
    QScroller* kinetic = scroller();
    // A finger that comes while the content still moves (an animated move, or one whose range
    // changed under it) takes over from where it is. Left moving, the scroller would take this
    // press as a tap, or go on dragging on its own without ever hearing of a release.
    if (kinetic->state() != QScroller::Inactive)
        kinetic->stop();
    QScrollerProperties properties = kinetic->scrollerProperties();
    const auto policy = [&](Axis along) {
        if (!m_bounces)
            return QScrollerProperties::OvershootAlwaysOff;
        if (along == Axis::Vertical && m_alwaysBounceVertical)
            return QScrollerProperties::OvershootAlwaysOn;
        return QScrollerProperties::OvershootWhenScrollable;
    };
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(policy(Axis::Horizontal)));
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(policy(Axis::Vertical)));
    kinetic->setScrollerProperties(properties);
    // The scroller lets every press through (it returns false) and says in its state whether it
    // took it.
    kinetic->handleInput(QScroller::InputPress, pressPoint, pressTime);
    if (kinetic->state() != QScroller::Pressed) {
        kinetic->stop();
        return false;
    }
    m_dragging = true;
    m_indicators->setHeld(true);
    m_pressOffset = m_offset;
    if (m_scrollDelegate)
        m_scrollDelegate->scrollViewWillBeginDragging(this);
    return true;
}

void ScrollView::dragMoved(const QPoint& point, qint64 time)
{
    m_fingerVelocity.addSample(point, time);
    if (m_paging) {
        QPointF target = m_pressOffset - QPointF(point - m_pressPoint);
        if (m_dragAxis == Axis::Vertical)
            target.setX(m_offset.x());
        else
            target.setY(m_offset.y());
        applyOffset(clamped(target));
        return;
    }
    scroller()->handleInput(QScroller::InputMove, point, time);
}

void ScrollView::dragEnded(const QPoint& point, qint64 time)
{
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    const qreal pulledDown = min.y() - m_offset.y();
    const qreal pulledUp = m_offset.y() - max.y();
    if (m_header)
        m_header->released(pulledDown);
    if (m_footer)
        m_footer->released(pulledUp);
    m_fingerVelocity.addSample(point, time);
    // The content moves against the finger, along the drag's axis only.
    const QPointF finger = m_fingerVelocity.velocity();
    m_releaseVelocity = m_dragAxis == Axis::Vertical ? QPointF(0, -finger.y()) : QPointF(-finger.x(), 0);
    m_indicators->setHeld(false);
    if (m_paging) {
        m_dragging = false;
        settleOnPage();
        if (m_scrollDelegate)
            m_scrollDelegate->scrollViewDidEndDragging(this, true);
        return;
    }
    scroller()->handleInput(QScroller::InputRelease, point, time);
    // A finger that rested before lifting leaves the content where it is; only a pull past an
    // edge still springs back. Stopped while still dragging, it reports no deceleration.
    const bool inRange = m_offset == clamped(m_offset);
    if (inRange && m_releaseVelocity.isNull() && scroller()->state() == QScroller::Scrolling)
        scroller()->stop();
    m_dragging = false;
    const bool gliding = scroller()->state() == QScroller::Scrolling;
    const QPointF target = gliding ? scroller()->finalPosition() : m_offset;
    QPointF chosen = target;
    if (m_scrollDelegate)
        m_scrollDelegate->scrollViewWillEndDragging(this, m_releaseVelocity, &chosen);
    if (chosen != target)
        scroller()->scrollTo(clamped(chosen), kAnimationMs);
    if (m_scrollDelegate)
        m_scrollDelegate->scrollViewDidEndDragging(this, scroller()->state() == QScroller::Scrolling);
}

qreal ScrollView::pageRestingOffset(qreal startOffset, qreal offset, qreal velocity, qreal page, qreal maximum)
{
    if (page <= 0)
        return 0;
    const qreal startPage = std::round(startOffset / page);
    const qreal moved = (offset - startOffset) / page;
    qreal target = startPage;
    // A flick turns the page the way the content went, however short the drag.
    if (moved >= pageTurnShare || (moved > 0 && velocity >= pageFlickVelocity))
        target = startPage + std::max(qreal(1), std::round(moved));
    else if (moved <= -pageTurnShare || (moved < 0 && velocity <= -pageFlickVelocity))
        target = startPage - std::max(qreal(1), std::round(-moved));
    return std::clamp(target * page, qreal(0), std::max(qreal(0), maximum));
}

QPointF ScrollView::clamped(const QPointF& offset) const
{
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    return {std::clamp(offset.x(), min.x(), max.x()), std::clamp(offset.y(), min.y(), max.y())};
}

void ScrollView::settleOnPage()
{
    const QSizeF page(std::max(1, width()), std::max(1, height()));
    const QPointF max = maximumContentOffset();
    QPointF settled = m_offset;
    if (m_dragAxis == Axis::Horizontal)
        settled.setX(pageRestingOffset(m_pressOffset.x(), m_offset.x(), m_releaseVelocity.x(), page.width(), max.x()));
    else
        settled.setY(pageRestingOffset(m_pressOffset.y(), m_offset.y(), m_releaseVelocity.y(), page.height(), max.y()));
    if (m_scrollDelegate)
        m_scrollDelegate->scrollViewWillEndDragging(this, m_releaseVelocity, &settled);
    settled = clamped(settled);
    if (settled == m_offset) {
        if (m_scrollDelegate)
            m_scrollDelegate->scrollViewDidEndDecelerating(this);
        return;
    }
    scroller()->scrollTo(settled, kAnimationMs);
}

void ScrollView::scrollerStateChanged(int state)
{
    if (state != QScroller::Scrolling)
        m_animatingOffset = false;
    if (state == QScroller::Inactive && !m_dragging) {
        // A move that ended outside the range (the range changed under it) springs back in.
        if (!m_paging && m_offset != clamped(m_offset)) {
            settleIntoRange();
            return;
        }
        if (m_scrollDelegate)
            m_scrollDelegate->scrollViewDidEndDecelerating(this);
    }
}

bool ScrollView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ScrollPrepare: {
        auto* prepare = static_cast<QScrollPrepareEvent*>(event);
        const QPointF min = minimumContentOffset();
        const QPointF max = maximumContentOffset();
        prepare->setViewportSize(size());
        prepare->setContentPosRange(QRectF(min, max));
        prepare->setContentPos(
            QPointF(std::clamp(m_offset.x(), min.x(), max.x()), std::clamp(m_offset.y(), min.y(), max.y())));
        prepare->accept();
        return true;
    }
    case QEvent::Scroll: {
        auto* scroll = static_cast<QScrollEvent*>(event);
        QPointF offset = scroll->contentPos() + scroll->overshootDistance();
        if (m_dragging) {
            // A drag moves the content along its own axis only.
            if (m_dragAxis == Axis::Vertical)
                offset.setX(m_offset.x());
            else
                offset.setY(m_offset.y());
        }
        applyOffset(offset);
        return true;
    }
    default:
        return QWidget::event(event);
    }
}

void ScrollView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeContent();
    m_indicators->setGeometry(rect());
}

void ScrollView::wheelEvent(QWheelEvent* event)
{
    if (!m_scrollEnabled) {
        event->ignore();
        return;
    }
    setContentOffset(m_offset - wheelDistance(*event));
    event->accept();
}

QPointF ScrollView::wheelDistance(const QWheelEvent& event, qreal notch)
{
    // A trackpad says how far the content should move; a wheel says how far it turned, in
    // eighths of a degree, often a fraction of a notch at a time, so nothing is rounded away.
    if (!event.pixelDelta().isNull())
        return QPointF(event.pixelDelta());
    return QPointF(event.angleDelta()) * notch / 120.0;
}

void ScrollView::mousePressEvent(QMouseEvent* event)
{
    // Controls take their own presses; one on the bare content ends up here.
    event->accept();
    if (m_scrollDelegate)
        m_scrollDelegate->scrollViewTapped(this);
}
