#include "app/NotificationAlertQueue.h"

#include "platform/foundation/AppHome.h"
#include "platform/kit/AlertView.h"
#include "ui/CommonHelp.h"

#include <QObject>
#include <QPointer>

namespace {

struct Queue {
    QPointer<AlertView> shown;
    QStringList waiting;
};

Queue& queue()
{
    static Queue q;
    static const bool registered = [] {
        AppHome::addResetHandler([] { queue().waiting.clear(); });
        return true;
    }();
    Q_UNUSED(registered);
    return q;
}

} // namespace

void NotificationAlertQueue::show(const QString& message)
{
    Queue& q = queue();
    q.waiting.append(message);
    if (!q.shown)
        showNext();
}

QStringList NotificationAlertQueue::waiting()
{
    return queue().waiting;
}

void NotificationAlertQueue::showNext()
{
    Queue& q = queue();
    if (q.waiting.isEmpty())
        return;
    AlertView* alert = CommonHelp::alertWithMessage(q.waiting.takeFirst());
    q.shown = alert;
    // Answered or taken away with its window: the next one comes up.
    QObject::connect(alert, &QObject::destroyed, [] {
        queue().shown = nullptr;
        showNext();
    });
}
