#pragma once

#include "EndpointGroup.h"

// What the system tab's pages send: feedback texts (kept, with the account when a session key
// comes along) and the request to copy an account's measurements to QQ Health (kept as asked,
// since the QQ side is not here).
class SystemTabRoutes : public EndpointGroup
{
public:
    explicit SystemTabRoutes(DevServerContext& context) : EndpointGroup(context) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply feedback(const ApiRequest& request);
    ApiReply synchronizeQQ(const ApiRequest& request);
};
