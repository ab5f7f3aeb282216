#pragma once

// A finger on a shown window: presses, moves and releases sent through the window, so Qt picks
// the receiver under the point as it does for real input (a cover over a button takes the tap).
#include <QPoint>
#include <QPointF>

class QWidget;

namespace Finger {

// `point` is in `widget`'s coordinates.
void tapAt(QWidget* widget, const QPoint& point);
// A tap at a point between pixels, as a finger on a phone's screen lands (79.5 points down),
// pressed and released straight on the widget under it: the window systems here deliver whole
// pixels only.
void tapAtExactly(QWidget* widget, const QPointF& point);
void press(QWidget* widget, const QPoint& point);
// Events carry their own times: `msLater` after the finger's previous event (it is not waited).
void moveTo(QWidget* widget, const QPoint& point, int msLater = 5);
// `msLater` is how long the finger rested where it was before lifting.
void release(QWidget* widget, const QPoint& point, int msLater = 1);
// The finger stays still where it is for `milliseconds` (the event loop runs), then lifts.
void releaseAfterHolding(QWidget* widget, const QPoint& point, int milliseconds);
// Press at `from`, move in `steps` even steps `msPerStep` apart to `to`, release there.
void drag(QWidget* widget, const QPoint& from, const QPoint& to, int steps = 6, int msPerStep = 5);
// A drag that takes real time, as a finger's does: content that follows it at the screen's frame
// rate (a scroller) moves between the steps. It lifts `holdBeforeLifting` after the last step
// (held still that long, the event loop running), or at once: a flick.
void dragOverTime(QWidget* widget, const QPoint& from, const QPoint& to, int steps, int msPerStep,
                  int holdBeforeLifting);
// Press, hold for `milliseconds` while the event loop runs, release.
void longPress(QWidget* widget, const QPoint& point, int milliseconds);

} // namespace Finger
