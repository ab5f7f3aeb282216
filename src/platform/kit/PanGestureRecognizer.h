#pragma once

#include "platform/kit/VelocityTracker.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

// Follows a press, move and release of the mouse on a widget as the phone's pan and swipe
// gestures: began once the finger has moved past a small slop, changed on every move after,
// ended on release with the whole translation and the velocity of the finger's recent moves. A release
// that covered at least swipeDistance mostly along one axis also reports a swipe. A press that
// never passed the slop stays a tap: the widget gets it as usual. Once the gesture begins, the
// widget, when it is a control, has its press cancelled: the moves and the release are the
// gesture's.
class PanGestureRecognizer : public QObject
{
    Q_OBJECT
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled };
    enum class Direction { None, Left, Right, Up, Down };

    explicit PanGestureRecognizer(QWidget* view);

    QWidget* view() const { return m_view; }
    State state() const { return m_state; }
    // From the press to the finger's current place, in the view's coordinates.
    QPointF translation() const { return m_current - m_start; }
    QPointF locationInView() const { return m_current; }
    // Points per second, from the finger's recent moves.
    QPointF velocity() const { return m_tracker.velocity(); }
    void setTranslation(const QPointF& translation);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    static constexpr qreal slop = 10;
    static constexpr qreal swipeDistance = 50;

signals:
    void began(PanGestureRecognizer* recognizer);
    void changed(PanGestureRecognizer* recognizer);
    void ended(PanGestureRecognizer* recognizer);
    void cancelled(PanGestureRecognizer* recognizer);
    void swiped(PanGestureRecognizer::Direction direction);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reset();

    QPointer<QWidget> m_view;
    State m_state = State::Possible;
    bool m_pressed = false;
    bool m_enabled = true;
    QPointF m_start;
    QPointF m_current;
    VelocityTracker m_tracker;
};
