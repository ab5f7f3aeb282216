#pragma once

#include <QWidget>

class QLabel;

#include <functional>

// A widget's alpha (through an opacity effect) and timed changes of it, like the phone's view
// animations.
namespace ViewAnimation {

qreal alpha(const QWidget* view);
void setAlpha(QWidget* view, qreal alpha);
// Takes the opacity effect off a view that has come to full alpha. A widget under an opacity
// effect is drawn through it; on a real screen Qt then leaves the parts of it that its opaque
// children cover (a scroll view's content, a picker's wheels) unpainted, which no widget grab
// shows. Fades that end at full alpha call it themselves.
void dropOpacityAtFullAlpha(QWidget* view);
// Fades to `alpha` over `milliseconds`, then calls `completion` (if the view still exists).
void animateAlpha(QWidget* view, qreal alpha, int milliseconds, std::function<void()> completion = nullptr);
// The phone's scale animation of a label's text: its font grows evenly from `fromScale` of its
// pixel size back to that size over `milliseconds`. A growth already under way ends first.
void growText(QLabel* label, qreal fromScale, int milliseconds);

} // namespace ViewAnimation
