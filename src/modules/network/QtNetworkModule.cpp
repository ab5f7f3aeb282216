#include "modules/network/QtNetworkModule.h"

#include "modules/network/QtHttpConnections.h"

HttpConnections* QtNetworkModule::createConnections(const HttpHoldUps& holdUps)
{
    return new QtHttpConnections(holdUps);
}
