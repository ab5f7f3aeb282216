#pragma once

#include "EndpointGroup.h"

// The seeded content's pictures and web pages: "/content/NAME.png", the home's article pages
// "/community/articles/N" and its banners' pages "/community/ad/N". Anyone may read them, as on
// the web.
class ContentRoutes : public EndpointGroup
{
public:
    explicit ContentRoutes(DevServerContext& context) : EndpointGroup(context) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply picture(const ApiRequest& request);
    ApiReply articlePage(const ApiRequest& request);
    ApiReply bannerPage(const ApiRequest& request);
};
