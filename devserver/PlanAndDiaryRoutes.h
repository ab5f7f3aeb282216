#pragma once

#include "EndpointGroup.h"

// What the measuring screen asks besides measurements: the user's mood diaries (none kept here)
// and whether the plan shortcut flashes (never). Where the shortcut leads is the plans' own
// (PlanRoutes).
class PlanAndDiaryRoutes : public EndpointGroup
{
public:
    explicit PlanAndDiaryRoutes(DevServerContext& context) : EndpointGroup(context) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply moodDiaries(const ApiRequest& request);
    ApiReply planFlashing(const ApiRequest& request);
};
