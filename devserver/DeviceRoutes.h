#pragma once

#include "AccessRules.h"
#include "AccountRecords.h"
#include "EndpointGroup.h"

// The account's bound scales: saving (binding or renaming), unbinding, and the type known for
// an address (to the account whose circle bound it).
class DeviceRoutes : public EndpointGroup
{
public:
    explicit DeviceRoutes(DevServerContext& context) : EndpointGroup(context), m_access(context.database) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply saveDevice(const ApiRequest& request);
    ApiReply deleteDevice(const ApiRequest& request);
    ApiReply scaleTypeForMac(const ApiRequest& request);

private:
    AccessRules m_access;
};
