#pragma once

#include <QRect>

#include <memory>

class QMouseEvent;

// A press on a text held back until the finger lifts, so that only a tap acts on it (places the
// cursor, follows a link): a press that turns into a drag, wanders off or is cancelled leaves no
// trace, selects nothing and takes no focus.
class HeldPress
{
public:
    HeldPress();
    ~HeldPress();

    void hold(const QMouseEvent& press);
    // A finger that wandered further than a tap's slop taps nothing.
    void moved(const QMouseEvent& move);
    void cancel();
    // The held press when `release`, inside `area`, ends a tap; null otherwise. Forgets it.
    std::unique_ptr<QMouseEvent> takeTap(const QMouseEvent& release, const QRect& area);

    static constexpr int tapSlop = 8;

private:
    std::unique_ptr<QMouseEvent> m_press;
};
