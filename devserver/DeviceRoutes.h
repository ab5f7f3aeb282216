#pragma once

#include "AccountRecords.h"
#include "EndpointGroup.h"

// The account's bound scales: saving (binding or renaming), unbinding, and the type known for
// an address.
class DeviceRoutes : public EndpointGroup
{
public:
    explicit DeviceRoutes(DevServerContext& context) : EndpointGroup(context) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply saveDevice(const ApiRequest& request);
    ApiReply deleteDevice(const ApiRequest& request);
    ApiReply scaleTypeForMac(const ApiRequest& request);
};
