#pragma once

// The one filter on the application that sees every press, move and release before the widget
// under the finger: scroll views take their drags through it, and navigation stacks their swipe
// back from the left edge. Whatever needs it installs it; it is installed once.
class QScroller;

namespace GestureFilter {
void ensureInstalled();
// Gives a scroller that the filter drives the kit's feel: it follows the finger from the first
// point (the filter has already decided that a drag began) and resists a pull past the ends.
void setUpScroller(QScroller* scroller);
}
