#include "platform/foundation/NetworkThreads.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QPointer>

namespace {
QList<QPointer<QNetworkAccessManager>>& tracked()
{
    static auto* managers = new QList<QPointer<QNetworkAccessManager>>;
    return *managers;
}
} // namespace

void NetworkThreads::track(QNetworkAccessManager* manager)
{
    QList<QPointer<QNetworkAccessManager>>& managers = tracked();
    managers.removeAll(nullptr);
    if (manager && !managers.contains(manager))
        managers.append(manager);
}

void NetworkThreads::endAll()
{
    QList<QPointer<QNetworkAccessManager>>& managers = tracked();
    managers.removeAll(nullptr);
    // Clearing the connection cache is what quits and joins a manager's thread.
    for (const QPointer<QNetworkAccessManager>& manager : managers)
        manager->clearConnectionCache();
}
