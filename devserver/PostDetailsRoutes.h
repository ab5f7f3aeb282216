#pragma once

#include "CircleModes.h"
#include "CommunityTopics.h"
#include "EndpointGroup.h"

// Post details and publishing: a post with its review threads page by page, a comment or a
// reply to one of its reviews, a new post in a circle the author belongs to, and whom the
// author may remind of it (his family and friends to whom he opens his topics, each marked
// whether he is in the circle). Pictures are keys of files in the cloud store's stand-in.
class PostDetailsRoutes : public EndpointGroup
{
public:
    static constexpr int threadsPerPage = 20;

    explicit PostDetailsRoutes(DevServerContext& context) : EndpointGroup(context), m_topics(context), m_modes(context.database)
    {
    }
    void addRoutes(RouteTable& routes) override;

    ApiReply topicDetail(const ApiRequest& request);
    ApiReply saveReview(const ApiRequest& request);
    ApiReply saveTopic(const ApiRequest& request);
    ApiReply remindList(const ApiRequest& request);

private:
    // The keys of "a,b"; nothing when a key names no stored file.
    std::optional<QStringList> storedPictures(const QString& keys);

    CommunityTopics m_topics;
    CircleModes m_modes;
};
