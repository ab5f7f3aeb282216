#pragma once

#include <QTimer>

#include <functional>

// A finger resting on a cell shows it pressed only after a moment, so a drag that starts on the
// cell (and cancels its touch) never flashes it. Table and grid cells share the rule.
class PressHighlightDelay
{
public:
    static constexpr int milliseconds = 80;

    // `elapsed` runs in `owner`'s context once the finger has rested long enough.
    PressHighlightDelay(QObject* owner, std::function<void()> elapsed)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(milliseconds);
        QObject::connect(&m_timer, &QTimer::timeout, owner, std::move(elapsed));
    }

    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }

private:
    QTimer m_timer;
};
