#pragma once

#include "EndpointGroup.h"

// Post details and publishing: whom an author may remind of a new topic in a circle (his family
// and friends to whom he opens his topics, each marked whether he is in the circle).
class PostDetailsRoutes : public EndpointGroup
{
public:
    explicit PostDetailsRoutes(DevServerContext& context) : EndpointGroup(context) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply remindList(const ApiRequest& request);
};
