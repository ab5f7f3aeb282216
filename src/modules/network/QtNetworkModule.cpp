#include "modules/network/QtNetworkModule.h"

#include "modules/network/QtHttpConnections.h"

HttpConnections* QtNetworkModule::createConnections()
{
    return new QtHttpConnections;
}
