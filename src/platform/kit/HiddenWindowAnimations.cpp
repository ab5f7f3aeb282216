#include "platform/kit/HiddenWindowAnimations.h"

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <utility>

HiddenWindowAnimations::HiddenWindowAnimations(QWidget* window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

bool HiddenWindowAnimations::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return m_away && event->type() == QEvent::Timer && pausesTick(watched);
    switch (event->type()) {
    case QEvent::Hide:
        away();
        break;
    case QEvent::Show:
        if (!m_window->isMinimized())
            back();
        break;
    case QEvent::WindowStateChange:
        if (m_window->isMinimized())
            away();
        else if (m_window->isVisible())
            back();
        break;
    default:
        break;
    }
    return false;
}

void HiddenWindowAnimations::away()
{
    pause();
    if (!std::exchange(m_away, true))
        QCoreApplication::instance()->installEventFilter(this);
}

void HiddenWindowAnimations::back()
{
    if (std::exchange(m_away, false))
        QCoreApplication::instance()->removeEventFilter(this);
    for (const QPointer<QAbstractAnimation>& animation : std::exchange(m_paused, {})) {
        if (animation && animation->state() == QAbstractAnimation::Paused)
            animation->resume();
    }
    for (const QPointer<QTimeLine>& timeLine : std::exchange(m_pausedTimeLines, {})) {
        if (timeLine && timeLine->state() == QTimeLine::Paused)
            timeLine->setPaused(false);
    }
}

void HiddenWindowAnimations::pause()
{
    for (QAbstractAnimation* animation : m_window->findChildren<QAbstractAnimation*>()) {
        // A group's members run with it.
        if (animation->state() != QAbstractAnimation::Running || animation->group())
            continue;
        animation->pause();
        m_paused.append(animation);
    }
    for (QTimeLine* timeLine : m_window->findChildren<QTimeLine*>()) {
        if (timeLine->state() != QTimeLine::Running)
            continue;
        timeLine->setPaused(true);
        m_pausedTimeLines.append(timeLine);
    }
}

// A time line ticks on a timer of its own, animations on the driver's: the tick of one of the
// window's, started while it was away, pauses it before it draws anything.
bool HiddenWindowAnimations::pausesTick(QObject* ticking)
{
    if (auto* timeLine = qobject_cast<QTimeLine*>(ticking)) {
        if (timeLine->state() != QTimeLine::Running || !inWindow(timeLine))
            return false;
        timeLine->setPaused(true);
        m_pausedTimeLines.append(timeLine);
        return true;
    }
    if (qobject_cast<QAnimationDriver*>(ticking))
        pause();
    return false;
}

bool HiddenWindowAnimations::inWindow(QObject* object) const
{
    for (QObject* above = object->parent(); above; above = above->parent()) {
        if (above == m_window)
            return true;
    }
    return false;
}
