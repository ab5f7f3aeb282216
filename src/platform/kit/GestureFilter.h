#pragma once

// The one filter on the application that sees every press, move and release before the widget
// under the finger: scroll views take their drags through it, and navigation stacks their swipe
// back from the left edge. Whatever needs it installs it; it is installed once.
namespace GestureFilter {
void ensureInstalled();
}
