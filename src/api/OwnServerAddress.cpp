#include "api/OwnServerAddress.h"

#include "api/QuenvarClient.h"

namespace OwnServerAddress {

QUrl movedAddress(const QUrl& refused)
{
    const QUrl api = QuenvarClient::baseUrl();
    const int port = api.port(api.scheme() == QLatin1String("https") ? 443 : 80);
    const int refusedPort = refused.port(refused.scheme() == QLatin1String("https") ? 443 : 80);
    if (refused.scheme() != api.scheme() || refused.host().compare(api.host(), Qt::CaseInsensitive) != 0
        || refusedPort == port)
        return QUrl();
    QUrl moved = refused;
    moved.setPort(port);
    return moved;
}

} // namespace OwnServerAddress
