#pragma once

#include <initializer_list>

class QWidget;

// Raising a view repaints where it lies even when that changes nothing: views that a screen
// raises at every refresh are raised only when they are not already on top in that order.
namespace SiblingOrder {

// Brings `views`, siblings, to the top of their parent's stack, the last one topmost.
void raiseTogether(std::initializer_list<QWidget*> views);

} // namespace SiblingOrder
