#include "platform/kit/SiblingOrder.h"

#include <QWidget>

namespace SiblingOrder {

namespace {

bool alreadyOnTop(std::initializer_list<QWidget*> views)
{
    QWidget* parent = nullptr;
    for (QWidget* view : views) {
        if (!view || !view->parentWidget() || view->isWindow())
            return false;
        if (parent && view->parentWidget() != parent)
            return false;
        parent = view->parentWidget();
        // Raising also creates a view its created parent has not created yet.
        if (!view->testAttribute(Qt::WA_WState_Created) && parent->testAttribute(Qt::WA_WState_Created))
            return false;
    }
    if (!parent)
        return true;
    const QObjectList& children = parent->children();
    if (children.size() < qsizetype(views.size()))
        return false;
    auto child = children.cend() - qsizetype(views.size());
    for (QWidget* view : views)
        if (*child++ != view)
            return false;
    return true;
}

} // namespace

void raiseTogether(std::initializer_list<QWidget*> views)
{
    if (alreadyOnTop(views))
        return;
    for (QWidget* view : views)
        if (view)
            view->raise();
}

} // namespace SiblingOrder
