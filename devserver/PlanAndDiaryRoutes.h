#pragma once

#include "EndpointGroup.h"

// What the measuring screen asks besides measurements: the user's mood diaries (none kept here),
// whether the plan shortcut flashes (never), and where the user stands in the 21-day plan
// (no plan started: the start page with the user's newest uploaded measurements).
class PlanAndDiaryRoutes : public EndpointGroup
{
public:
    explicit PlanAndDiaryRoutes(DevServerContext& context) : EndpointGroup(context) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply moodDiaries(const ApiRequest& request);
    ApiReply planFlashing(const ApiRequest& request);
    ApiReply planShortcut(const ApiRequest& request);
};
