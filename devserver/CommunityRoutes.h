#pragma once

#include "AccessRules.h"
#include "EndpointGroup.h"

// The community home's data: banners, articles, the user's circles and followed experts, the
// column circles, the hot posts, one post, and the state of the partner applications. A user's
// circles and experts go to his household and the accounts related to him; applications only
// to the account itself.
class CommunityRoutes : public EndpointGroup
{
public:
    explicit CommunityRoutes(DevServerContext& context) : EndpointGroup(context), m_access(context.database) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply homeData(const ApiRequest& request);
    ApiReply hotTopics(const ApiRequest& request);
    ApiReply applicationStatus(const ApiRequest& request);

private:
    QJsonObject topicJson(const QVariantMap& row) const;
    QJsonObject clubJson(const QVariantMap& row) const;

    AccessRules m_access;
};
