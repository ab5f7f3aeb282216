#include "platform/foundation/NetworkThreads.h"

#include "platform/foundation/HttpTransport.h"

#include <QList>
#include <QPointer>

namespace {
QList<QPointer<HttpTransport>>& tracked()
{
    static auto* transports = new QList<QPointer<HttpTransport>>;
    return *transports;
}
} // namespace

void NetworkThreads::track(HttpTransport* transport)
{
    QList<QPointer<HttpTransport>>& transports = tracked();
    transports.removeAll(nullptr);
    if (transport && !transports.contains(transport))
        transports.append(transport);
}

void NetworkThreads::endAll()
{
    QList<QPointer<HttpTransport>>& transports = tracked();
    transports.removeAll(nullptr);
    for (const QPointer<HttpTransport>& transport : transports)
        transport->endConnections();
}
