#pragma once

#include <QWidget>

class QLabel;

#include <functional>

// A widget's alpha (through an opacity effect) and timed changes of it, like the phone's view
// animations.
namespace ViewAnimation {

qreal alpha(const QWidget* view);
void setAlpha(QWidget* view, qreal alpha);
// Fades to `alpha` over `milliseconds`, then calls `completion` (if the view still exists).
void animateAlpha(QWidget* view, qreal alpha, int milliseconds, std::function<void()> completion = nullptr);
// The phone's scale animation of a label's text: its font grows evenly from `fromScale` of its
// pixel size back to that size over `milliseconds`. A growth already under way ends first.
void growText(QLabel* label, qreal fromScale, int milliseconds);

} // namespace ViewAnimation
