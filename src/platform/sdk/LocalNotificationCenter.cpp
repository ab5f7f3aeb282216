#include "platform/sdk/LocalNotificationCenter.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/PropertyList.h"

#include <QFile>

namespace {

struct State {
    bool loaded = false;
    QList<LocalNotification> scheduled;
    QList<LocalNotification> presented;
    std::function<void(const LocalNotification&)> handler;
};

State& state()
{
    static State s;
    static const bool registered = [] {
        AppHome::addResetHandler([] {
            state().loaded = false;
            state().scheduled.clear();
            state().presented.clear();
        });
        return true;
    }();
    (void)registered;
    return s;
}

QString storePath()
{
    return AppHome::filePath(QStringLiteral("localNotifications.plist"));
}

void load()
{
    State& s = state();
    if (s.loaded)
        return;
    s.loaded = true;
    s.scheduled.clear();
    for (const QVariant& entry : PropertyList::read(storePath()).toList())
        s.scheduled.append(LocalNotification::fromMap(entry.toMap()));
}

void save()
{
    if (state().scheduled.isEmpty()) {
        QFile::remove(storePath());
        return;
    }
    QVariantList list;
    for (const LocalNotification& n : state().scheduled) {
        QVariantMap map = n.toMap();
        // A plist cannot hold an invalid date: leave the key out.
        if (!n.fireDate.isValid())
            map.remove(QStringLiteral("fireDate"));
        list.append(map);
    }
    PropertyList::write(storePath(), list);
}

} // namespace

void LocalNotificationCenter::scheduleLocalNotification(const LocalNotification& notification)
{
    load();
    state().scheduled.append(notification);
    save();
}

QList<LocalNotification> LocalNotificationCenter::scheduledLocalNotifications()
{
    load();
    return state().scheduled;
}

void LocalNotificationCenter::cancelAllLocalNotifications()
{
    load();
    state().scheduled.clear();
    save();
}

void LocalNotificationCenter::presentLocalNotificationNow(const LocalNotification& notification)
{
    auto& presented = state().presented;
    presented.append(notification);
    if (presented.size() > keptPresented)
        presented.removeFirst();
    if (state().handler) {
        auto handler = state().handler;
        MainQueue::post([handler, notification] { handler(notification); });
    }
}

QList<LocalNotification> LocalNotificationCenter::presentedLocalNotifications()
{
    return state().presented;
}

void LocalNotificationCenter::setDeliveryHandler(std::function<void(const LocalNotification&)> handler)
{
    state().handler = std::move(handler);
}
