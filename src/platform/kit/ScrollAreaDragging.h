#pragma once

#include "platform/kit/DragScrollable.h"

#include <QObject>

class QAbstractScrollArea;
class QScroller;
class ScrollIndicators;

// Scrolling by dragging for a scroll area of Qt's own (a text or web view), as the kit's scroll
// views scroll: the app-wide gesture filter hands it the drags that begin on the area, a scroller
// on the viewport moves the content by the pixel, glides on after a flick and springs back past
// the ends. The desktop scroll bars go; thin fading indicators show while the content moves. Presses that turn into drags are cancelled through the
// area (TouchCancellable), so a text view can keep them from selecting or taking the focus.
class ScrollAreaDragging : public QObject, public DragScrollable
{
    Q_OBJECT
public:
    // The area owns what it is given; attaching twice gives the same one.
    static ScrollAreaDragging* attach(QAbstractScrollArea* area);

    QScroller* scroller() const;
    ScrollIndicators* indicators() const { return m_indicators; }
    bool isDragging() const { return m_dragging; }

    QWidget* gestureWidget() override;
    bool isDecelerating() const override;
    void stopDecelerating() override;
    bool beginDrag(Axis axis, const QPoint& pressPoint, qint64 pressTime) override;
    void dragMoved(const QPoint& point, qint64 time) override;
    void dragEnded(const QPoint& point, qint64 time) override;

private:
    explicit ScrollAreaDragging(QAbstractScrollArea* area);
    // A point of the area in the viewport, held to the drag's axis.
    QPointF alongAxis(const QPoint& point) const;

    QAbstractScrollArea* m_area;
    ScrollIndicators* m_indicators;
    Axis m_axis = Axis::Vertical;
    QPoint m_pressPoint;
    bool m_dragging = false;
};
