#pragma once

class QWidget;

// A widget that follows a press (a control) and can be told that a scroll view took the finger
// over for a drag: the phone's "touches cancelled". It then lets go of the press without acting on
// it (no click, no tap, no value change) and puts back what the press already changed. No release
// follows.
class TouchCancellable
{
public:
    virtual ~TouchCancellable() = default;
    virtual void touchCancelled() = 0;

    // Tells the widget under the finger, else the nearest of its parents up to `owner` (the view
    // that took the finger; a text view scrolling itself is its own content) that follows presses,
    // as a release would have gone up to it. Qt's own buttons, which know nothing of this, are put
    // up.
    static void cancelPress(QWidget* pressed, const QWidget* owner);
};
