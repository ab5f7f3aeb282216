#include "app/NotificationAlertQueue.h"

#include "platform/foundation/AppHome.h"
#include "platform/kit/AlertView.h"
#include "ui/CommonHelp.h"

#include <QObject>
#include <QPointer>

namespace {

struct Notice {
    QString message;
    QString kind;
};

struct Queue {
    QPointer<AlertView> shown;
    QString shownKind;
    QList<Notice> waiting;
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
    q.waiting.append({message, QString()});
    if (!q.shown)
        showNext();
}

void NotificationAlertQueue::showInPlaceOfItsKind(const QString& message, const QString& kind)
{
    Queue& q = queue();
    for (Notice& notice : q.waiting) {
        if (notice.kind == kind) {
            notice.message = message;
            return;
        }
    }
    if (q.shown && q.shownKind == kind) {
        // The newer one comes up where the older was, before anything waiting behind it.
        q.waiting.prepend({message, kind});
        q.shown->dismiss();
        return;
    }
    q.waiting.append({message, kind});
    if (!q.shown)
        showNext();
}

QStringList NotificationAlertQueue::waiting()
{
    QStringList texts;
    for (const Notice& notice : queue().waiting)
        texts << notice.message;
    return texts;
}

void NotificationAlertQueue::showNext()
{
    Queue& q = queue();
    if (q.waiting.isEmpty())
        return;
    const Notice next = q.waiting.takeFirst();
    AlertView* alert = CommonHelp::alertWithMessage(next.message);
    q.shown = alert;
    q.shownKind = next.kind;
    // Answered or taken away with its window: the next one comes up.
    QObject::connect(alert, &QObject::destroyed, [] {
        queue().shown = nullptr;
        showNext();
    });
}
