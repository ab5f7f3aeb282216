#include "platform/kit/PanGestureRecognizer.h"

#include "platform/kit/TouchCancellable.h"

#include <QLineF>
#include <QMouseEvent>

PanGestureRecognizer::PanGestureRecognizer(QWidget* view) : QObject(view), m_view(view)
{
    if (view)
        view->installEventFilter(this);
}

void PanGestureRecognizer::setTranslation(const QPointF& translation)
{
    m_start = m_current - translation;
}

void PanGestureRecognizer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled && (m_state == State::Began || m_state == State::Changed)) {
        m_state = State::Cancelled;
        emit cancelled(this);
    }
    if (!enabled)
        reset();
}

void PanGestureRecognizer::reset()
{
    m_pressed = false;
    m_tracker.reset();
}

bool PanGestureRecognizer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view || !m_enabled)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_pressed = true;
        m_state = State::Possible;
        m_start = m_current = mouse->position();
        m_tracker.reset();
        m_tracker.addSample(m_current, qint64(mouse->timestamp()));
        return false;
    }
    case QEvent::MouseMove: {
        if (!m_pressed)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        m_current = mouse->position();
        m_tracker.addSample(m_current, qint64(mouse->timestamp()));
        if (m_state == State::Possible) {
            if (QLineF(m_start, m_current).length() < slop)
                return false;
            m_state = State::Began;
            // The gesture takes the finger: a control under it lets go of the press.
            if (m_view)
                TouchCancellable::cancelPress(m_view, m_view);
            emit began(this);
        } else {
            m_state = State::Changed;
            emit changed(this);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_pressed)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        m_pressed = false;
        if (m_state == State::Possible)
            return false;  // a tap
        m_current = mouse->position();
        m_tracker.addSample(m_current, qint64(mouse->timestamp()));
        m_state = State::Ended;
        emit ended(this);
        const QPointF move = translation();
        Direction direction = Direction::None;
        if (qAbs(move.x()) >= swipeDistance && qAbs(move.x()) > 2 * qAbs(move.y()))
            direction = move.x() < 0 ? Direction::Left : Direction::Right;
        else if (qAbs(move.y()) >= swipeDistance && qAbs(move.y()) > 2 * qAbs(move.x()))
            direction = move.y() < 0 ? Direction::Up : Direction::Down;
        if (direction != Direction::None)
            emit swiped(direction);
        // The view must not take the end of a drag for a tap.
        return true;
    }
    default:
        return false;
    }
}
