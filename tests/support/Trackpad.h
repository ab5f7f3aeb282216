#pragma once

// A trackpad or mouse wheel over a shown window: the event goes to the widget under the point and
// on to its parents until one takes it, as the window system's scroll events go.
#include <QPoint>
#include <Qt>

class QWidget;

namespace Trackpad {

// `point` is in `widget`'s coordinates. A trackpad gives `pixels` (and an angle besides); a mouse
// wheel gives only `angle`, in eighths of a degree (120 a notch).
void scrollAt(QWidget* widget, const QPoint& point, const QPoint& pixels, const QPoint& angle,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Two fingers spread (`growth` above 0) or pinched on the trackpad: one zoom step of the
// window system's native gesture, where 0.5 is half as large again.
void pinchAt(QWidget* widget, const QPoint& point, qreal growth);

} // namespace Trackpad
