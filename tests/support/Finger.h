#pragma once

// A finger on a shown window: presses, moves and releases sent through the window, so Qt picks
// the receiver under the point as it does for real input (a cover over a button takes the tap).
#include <QPoint>

class QWidget;

namespace Finger {

// `point` is in `widget`'s coordinates.
void tapAt(QWidget* widget, const QPoint& point);
void press(QWidget* widget, const QPoint& point);
// Each event is stamped `msAfterPrevious` after the one before it: a finger's speed.
void moveTo(QWidget* widget, const QPoint& point, int msAfterPrevious = 5);
void release(QWidget* widget, const QPoint& point);
// The finger stays still where it is for `milliseconds` (the event loop runs), then lifts.
void releaseAfterHolding(QWidget* widget, const QPoint& point, int milliseconds);
// Press at `from`, move in `steps` even steps (a few milliseconds apart) to `to`, release there.
void drag(QWidget* widget, const QPoint& from, const QPoint& to, int steps = 6);
// Press, hold for `milliseconds` while the event loop runs, release.
void longPress(QWidget* widget, const QPoint& point, int milliseconds);

} // namespace Finger
