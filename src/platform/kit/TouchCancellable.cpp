#include "platform/kit/TouchCancellable.h"

#include <QAbstractButton>
#include <QWidget>

void TouchCancellable::cancelPress(QWidget* pressed, const QWidget* owner)
{
    for (QWidget* widget = pressed; widget; widget = widget->parentWidget()) {
        if (auto* control = dynamic_cast<TouchCancellable*>(widget)) {
            control->touchCancelled();
            return;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isDown()) {
            button->setDown(false);
            return;
        }
        if (widget == owner || widget->isWindow())
            return;
    }
}
