#include "platform/kit/SubviewVisibility.h"

#include <QApplication>
#include <QChildEvent>
#include <QWidget>

namespace {
SubviewVisibility*& instance()
{
    static SubviewVisibility* watcher = nullptr;
    return watcher;
}
} // namespace

SubviewVisibility::SubviewVisibility(QObject* parent) : QObject(parent) {}

void SubviewVisibility::install()
{
    if (instance() || !qApp)
        return;
    instance() = new SubviewVisibility(qApp);
    qApp->installEventFilter(instance());
}

void SubviewVisibility::flush()
{
    if (instance())
        instance()->showWaiting();
}

bool SubviewVisibility::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ChildAdded || !watched->isWidgetType())
        return false;
    QObject* child = static_cast<QChildEvent*>(event)->child();
    // The child may still be in its constructor: only its QWidget part is safe to look at.
    if (!child->isWidgetType() || !static_cast<QWidget*>(watched)->isVisible())
        return false;
    m_waiting.append(QPointer<QWidget>(static_cast<QWidget*>(child)));
    if (!m_scheduled) {
        m_scheduled = true;
        QMetaObject::invokeMethod(this, &SubviewVisibility::showWaiting, Qt::QueuedConnection);
    }
    return false;
}

bool SubviewVisibility::shouldShow(const QWidget* child)
{
    if (!child || child->isWindow() || !child->isHidden())
        return false;
    // hide() or setVisible(false) said so.
    if (child->testAttribute(Qt::WA_WState_ExplicitShowHide))
        return false;
    const QWidget* parent = child->parentWidget();
    return parent && parent->isVisible();
}

void SubviewVisibility::showWaiting()
{
    m_scheduled = false;
    const QList<QPointer<QWidget>> waiting = std::exchange(m_waiting, {});
    for (const QPointer<QWidget>& child : waiting)
        if (shouldShow(child))
            child->show();
}
