#include "platform/kit/DragScrollable.h"

#include "platform/kit/ScrollAreaDragging.h"

#include <QAbstractScrollArea>

DragScrollable* DragScrollable::of(QWidget* widget)
{
    if (auto* own = dynamic_cast<DragScrollable*>(widget))
        return own;
    if (qobject_cast<QAbstractScrollArea*>(widget))
        return widget->findChild<ScrollAreaDragging*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}
