#pragma once

#include "EndpointGroup.h"
#include "RecentEvents.h"

// What the system tab's pages send: feedback texts (kept, with the account when a session key
// comes along; at most as long as the page lets one be, and a few an hour from each account, or
// from each address without one) and the request to copy an account's measurements to QQ Health (kept as asked,
// since the QQ side is not here).
class SystemTabRoutes : public EndpointGroup
{
public:
    explicit SystemTabRoutes(DevServerContext& context) : EndpointGroup(context) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply feedback(const ApiRequest& request);
    ApiReply synchronizeQQ(const ApiRequest& request);

    // The page keeps a text to 500 UTF-16 units.
    static constexpr int maxFeedbackUnits = 500;

private:
    RecentEvents m_feedbacks{3600};
};
