#include "modules/network/QtNetworkModule.h"

#include "modules/network/QtHttpConnections.h"

#include <QNetworkAccessManager>

HttpConnections* QtNetworkModule::createConnections(const HttpHoldUps& holdUps)
{
    return new QtHttpConnections(holdUps);
}

void QtNetworkModule::prepareProcess()
{
    // The first manager of a process looks through Qt's plugin folders for network backends,
    // makes the file backend, registers Qt Network's types and binds the library's functions it
    // calls; the managers made after it find all that done.
    const QNetworkAccessManager first;
}
