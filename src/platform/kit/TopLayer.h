#pragma once

#include <QWidget>

// The layer of the key window above every screen and bar, where panels, hints and alerts lie.
namespace TopLayer {

// Puts `view` over the whole key window, above every screen; false when there is no window (the
// view is then sized like the screen and left as it is).
bool place(QWidget* view);

} // namespace TopLayer
