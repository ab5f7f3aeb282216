#include "platform/kit/ScrollAreaDragging.h"

#include "platform/kit/GestureFilter.h"
#include "platform/kit/ScrollIndicators.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QScroller>

ScrollAreaDragging* ScrollAreaDragging::attach(QAbstractScrollArea* area)
{
    if (auto* attached = area->findChild<ScrollAreaDragging*>(QString(), Qt::FindDirectChildrenOnly))
        return attached;
    return new ScrollAreaDragging(area);
}

ScrollAreaDragging::ScrollAreaDragging(QAbstractScrollArea* area)
    : QObject(area), m_area(area), m_indicators(new ScrollIndicators(area))
{
    setObjectName(QStringLiteral("scrollAreaDragging"));
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GestureFilter::ensureInstalled();
    GestureFilter::setUpScroller(scroller());
}

// The viewport takes the scroller's events: the area scrolls it by its scroll bars' values, which
// count pixels for a QTextEdit (a QPlainTextEdit's count lines, and would race through the text).
QScroller* ScrollAreaDragging::scroller() const
{
    return QScroller::scroller(m_area->viewport());
}

QWidget* ScrollAreaDragging::gestureWidget()
{
    return m_area;
}

bool ScrollAreaDragging::isDecelerating() const
{
    return !m_dragging && scroller()->state() == QScroller::Scrolling;
}

void ScrollAreaDragging::stopDecelerating()
{
    scroller()->stop();
}

QPointF ScrollAreaDragging::alongAxis(const QPoint& point) const
{
    const QPoint held = m_axis == Axis::Vertical ? QPoint(m_pressPoint.x(), point.y()) : QPoint(point.x(), m_pressPoint.y());
    return QPointF(m_area->viewport()->mapFrom(m_area, held));
}

bool ScrollAreaDragging::beginDrag(Axis axis, const QPoint& pressPoint, qint64 pressTime)
{
    const QScrollBar* bar = axis == Axis::Vertical ? m_area->verticalScrollBar() : m_area->horizontalScrollBar();
    if (!m_area->isEnabled() || bar->maximum() <= bar->minimum())
        return false;
    QScroller* kinetic = scroller();
    if (kinetic->state() != QScroller::Inactive)
        kinetic->stop();
    m_axis = axis;
    m_pressPoint = pressPoint;
    kinetic->handleInput(QScroller::InputPress, alongAxis(pressPoint), pressTime);
    if (kinetic->state() != QScroller::Pressed) {
        kinetic->stop();
        return false;
    }
    m_dragging = true;
    m_indicators->setHeld(true);
    return true;
}

void ScrollAreaDragging::dragMoved(const QPoint& point, qint64 time)
{
    scroller()->handleInput(QScroller::InputMove, alongAxis(point), time);
}

void ScrollAreaDragging::dragEnded(const QPoint& point, qint64 time)
{
    scroller()->handleInput(QScroller::InputRelease, alongAxis(point), time);
    m_dragging = false;
    m_indicators->setHeld(false);
}
