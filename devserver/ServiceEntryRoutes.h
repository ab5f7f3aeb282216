#pragma once

#include "EndpointGroup.h"

// What the service tab asks before it opens a service (the history's days and the diet diary are
// their own routes): whether the account owner runs a 21-day plan (there is none on this server:
// the plan choices and the owner's uploaded measurements come back).
class ServiceEntryRoutes : public EndpointGroup
{
public:
    explicit ServiceEntryRoutes(DevServerContext& context) : EndpointGroup(context) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply planStart(const ApiRequest& request);

private:
    QVariantMap newestMeasurementOf(qint64 userId);
};
