#pragma once

#include "EndpointGroup.h"

// What the app asks on becoming active and while the container shows: the newest version (this
// one: nothing to update) and the holiday pictures (none).
class AppInfoRoutes : public EndpointGroup
{
public:
    explicit AppInfoRoutes(DevServerContext& context) : EndpointGroup(context) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply checkRevision(const ApiRequest& request);
    ApiReply holidayImages(const ApiRequest& request);
};
