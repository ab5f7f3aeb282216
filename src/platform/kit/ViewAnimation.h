#pragma once

#include <QWidget>

#include <functional>

// A widget's alpha (through an opacity effect) and timed changes of it, like the phone's view
// animations.
namespace ViewAnimation {

qreal alpha(const QWidget* view);
void setAlpha(QWidget* view, qreal alpha);
// Fades to `alpha` over `milliseconds`, then calls `completion` (if the view still exists).
void animateAlpha(QWidget* view, qreal alpha, int milliseconds, std::function<void()> completion = nullptr);

} // namespace ViewAnimation
