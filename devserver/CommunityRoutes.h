#pragma once

#include "AccessRules.h"
#include "CommunityTopics.h"
#include "EndpointGroup.h"

// The community home's data: banners, articles, the user's circles and followed experts, the
// column circles, the hot posts and one post. A user's circles and experts go to his household
// and the related accounts he opened them to ("my_attention"); the hot posts leave out those of
// circles that are not public, but to their members.
class CommunityRoutes : public EndpointGroup
{
public:
    explicit CommunityRoutes(DevServerContext& context)
        : EndpointGroup(context), m_access(context.database), m_topics(context)
    {
    }
    void addRoutes(RouteTable& routes) override;

    ApiReply homeData(const ApiRequest& request);
    ApiReply hotTopics(const ApiRequest& request);

private:
    AccessRules m_access;
    CommunityTopics m_topics;
};
