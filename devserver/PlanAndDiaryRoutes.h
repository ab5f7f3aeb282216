#pragma once

#include "EndpointGroup.h"

// What the measuring screen asks besides measurements: whether the plan shortcut flashes (never),
// and where the user stands in the 21-day plan (no plan started: the start page with the user's
// newest uploaded measurements). The mood diaries are MoodDiaryRoutes'.
class PlanAndDiaryRoutes : public EndpointGroup
{
public:
    explicit PlanAndDiaryRoutes(DevServerContext& context) : EndpointGroup(context) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply planFlashing(const ApiRequest& request);
    ApiReply planShortcut(const ApiRequest& request);
};
