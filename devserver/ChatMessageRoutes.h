#pragma once

#include "EndpointGroup.h"

// The system and private messages of an account: the notice list (the relation requests that
// wait for its answer and the community notices it received, such as a reminder of a topic;
// "friend_notice_flag" is 1 while a notice is unread), reporting them read, what a
// request is about, the private-message list, and the answer to a circle's invitation (this
// server keeps no circles, so there is none to answer). Each account reads only its own.
class ChatMessageRoutes : public EndpointGroup
{
public:
    explicit ChatMessageRoutes(DevServerContext& context) : EndpointGroup(context) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply noticeList(const ApiRequest& request);
    ApiReply messageStatusUpdate(const ApiRequest& request);
    ApiReply messageView(const ApiRequest& request);
    ApiReply messageList(const ApiRequest& request);
    ApiReply userCheck(const ApiRequest& request);

    static constexpr int pageSize = 10;
    // The uuid of a relation request in the notice list.
    static QString requestUuid(qint64 requestId);
    // The uuid of a community notice in the notice list.
    static QString noticeUuid(qint64 noticeId);
};
