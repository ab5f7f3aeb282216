#pragma once

#include "EndpointGroup.h"

// What the measuring screen asks besides measurements: whether the plan shortcut flashes (never).
// Where the shortcut leads is the plans' own (PlanRoutes), the mood diaries MoodDiaryRoutes'.
class PlanAndDiaryRoutes : public EndpointGroup
{
public:
    explicit PlanAndDiaryRoutes(DevServerContext& context) : EndpointGroup(context) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply planFlashing(const ApiRequest& request);
};
