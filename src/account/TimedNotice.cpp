#include "account/TimedNotice.h"

#include "platform/kit/AlertView.h"

#include <QPointer>
#include <QTimer>

namespace {
int& delay()
{
    static int milliseconds = 2000;
    return milliseconds;
}
} // namespace

AlertView* TimedNotice::show(const QString& title, const QString& message, QObject* context, std::function<void()> closed)
{
    auto* alert = new AlertView(title, message, QString(), {});
    alert->show();
    // The timer goes with the alert, so a page that left early still gets its alert closed.
    QPointer<QObject> owner(context);
    auto* timer = new QTimer(alert);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, alert, [alert, owner, closed] {
        alert->dismiss();
        if (owner && closed)
            closed();
    });
    timer->start(delay());
    return alert;
}

int TimedNotice::delayMilliseconds()
{
    return delay();
}

void TimedNotice::setDelayMilliseconds(int milliseconds)
{
    delay() = milliseconds;
}
