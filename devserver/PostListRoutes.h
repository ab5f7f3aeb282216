#pragma once

#include "AccessRules.h"
#include "AnsweredPages.h"
#include "CircleModes.h"
#include "CommunityTopics.h"
#include "EndpointGroup.h"

// The post lists: a page of posts of one topic class ("friend", "my_collect", "hot",
// "user_topic", "member_topic", "club_essence", "expert_essence", "my_topic", "my_comment",
// "bbs"), paged by the last post's update time; liking, collecting and deleting a post. A
// user's posts (his page, the friends' news) go to his household and to the related accounts
// he opened his topics to; a post is deleted only by its author's household.
class PostListRoutes : public EndpointGroup
{
public:
    explicit PostListRoutes(DevServerContext& context)
        : EndpointGroup(context), m_access(context.database), m_topics(context), m_modes(context.database),
          m_pages(context.database)
    {
    }
    void addRoutes(RouteTable& routes) override;

    ApiReply topicList(const ApiRequest& request);
    ApiReply like(const ApiRequest& request);
    ApiReply collect(const ApiRequest& request);
    ApiReply deleteTopic(const ApiRequest& request);

private:
    // The topic a mark or a deletion names, or the refusal.
    struct NamedTopic {
        AccountUser asker;
        qint64 topicId = 0;
        std::optional<ApiReply> refusal;
    };
    NamedTopic namedTopic(const ApiRequest& request);
    ApiReply mark(const ApiRequest& request, bool like);
    QList<qint64> relatedAuthors(qint64 accountId);
    // What a page's answer is made of but the database: the asker, the fields he sent but his key
    // (which stands for the account), the address pictures are read back at.
    QByteArray pageKey(const ApiRequest& request, const AccountUser& asked) const;
    // The data of a page's answer, or the refusal.
    ApiReply listedPage(const ApiRequest& request, const AccountUser& asked);

    AccessRules m_access;
    CommunityTopics m_topics;
    CircleModes m_modes;
    // The pages answered, while nothing was written since (a page is read far more often).
    AnsweredPages m_pages;
};
