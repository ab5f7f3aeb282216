#include "platform/kit/HiddenWindowAnimations.h"

#include <QEvent>
#include <QWidget>

#include <utility>

HiddenWindowAnimations::HiddenWindowAnimations(QWidget* window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

bool HiddenWindowAnimations::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Hide:
            pause();
            break;
        case QEvent::Show:
            if (!m_window->isMinimized())
                resume();
            break;
        case QEvent::WindowStateChange:
            if (m_window->isMinimized())
                pause();
            else if (m_window->isVisible())
                resume();
            break;
        default:
            break;
        }
    }
    return false;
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

void HiddenWindowAnimations::resume()
{
    for (const QPointer<QAbstractAnimation>& animation : std::exchange(m_paused, {})) {
        if (animation && animation->state() == QAbstractAnimation::Paused)
            animation->resume();
    }
    for (const QPointer<QTimeLine>& timeLine : std::exchange(m_pausedTimeLines, {})) {
        if (timeLine && timeLine->state() == QTimeLine::Paused)
            timeLine->setPaused(false);
    }
}
