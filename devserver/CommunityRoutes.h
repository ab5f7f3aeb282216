#pragma once

#include "AccessRules.h"
#include "CommunityTopics.h"
#include "EndpointGroup.h"

// The community home's data: banners, articles, the user's circles and followed experts, the
// column circles, the hot posts and one post. A user's circles and experts go to his household
// and the accounts related to him.
class CommunityRoutes : public EndpointGroup
{
public:
    explicit CommunityRoutes(DevServerContext& context)
        : EndpointGroup(context), m_access(context.database), m_topics(context.database)
    {
    }
    void addRoutes(RouteTable& routes) override;

    ApiReply homeData(const ApiRequest& request);
    ApiReply hotTopics(const ApiRequest& request);

private:

    AccessRules m_access;
    CommunityTopics m_topics;
};
