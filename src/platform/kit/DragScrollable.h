#pragma once

#include <QPoint>

class QWidget;

// A view that the app-wide gesture filter hands a drag to: a scroll view, or a text or web view
// that scrolls its own viewport. Points are in gestureWidget()'s coordinates and times are the
// input events' milliseconds. The filter tells the control under the finger that its press was
// cancelled, looking from that control up to gestureWidget() itself.
class DragScrollable
{
public:
    enum class Axis { Horizontal, Vertical };

    virtual ~DragScrollable() = default;

    virtual QWidget* gestureWidget() = 0;
    // Gliding on after a released drag; a press stops it and is no tap.
    virtual bool isDecelerating() const = 0;
    virtual void stopDecelerating() = 0;
    // Whether a press reaches the content only once it is clearly no drag.
    virtual bool delaysContentTouches() const { return false; }

    // A press that may turn into a tap or a long press.
    virtual void pressBegan(const QPoint&) {}
    virtual void pressEnded() {}
    // True when the press in progress already acted (a long press): its release must not tap.
    virtual bool pressConsumed() const { return false; }

    // Drags along the axis this view takes for itself rather than scrolling (a row swipe).
    virtual bool takesCustomDrag(Axis, const QPoint&) const { return false; }
    virtual void customDragBegan(const QPoint&, qint64) {}
    virtual void customDragMoved(const QPoint&, qint64) {}
    virtual void customDragEnded(const QPoint&, qint64) {}

    // Takes the drag that began at the press point when it can scroll along the axis.
    virtual bool beginDrag(Axis axis, const QPoint& pressPoint, qint64 pressTime) = 0;
    virtual void dragMoved(const QPoint& point, qint64 time) = 0;
    virtual void dragEnded(const QPoint& point, qint64 time) = 0;

    // The widget's own, or the one a scroll area was given (ScrollAreaDragging); null for others.
    static DragScrollable* of(QWidget* widget);
};
