#pragma once

class QWidget;
class ScrollView;

namespace FormScrolling {

// Drags the form with slow strokes of a finger, waiting for it to stand still between them,
// until the whole widget shows and a tap would reach it; true when it does.
bool reveal(ScrollView* form, QWidget* target);
// Reveals the widget, then taps it; a widget that cannot be revealed fails the running test.
bool revealAndTap(ScrollView* form, QWidget* target);
// Drags the form back to its top.
void scrollToTop(ScrollView* form);

} // namespace FormScrolling
