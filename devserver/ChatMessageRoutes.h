#pragma once

#include "EndpointGroup.h"

#include <QJsonObject>

class CircleRoutes;

// The system and private messages of an account: the notice list (the relation requests, the
// applications to join its circles and the invitations into users' circles that wait for its
// answer, and the community notices it
// received, such as a reminder of a topic; "friend_notice_flag" is 1 while a notice is unread),
// reporting them read, what a request or an invitation is about, and the private-message list.
// Each account reads only its own.
class ChatMessageRoutes : public EndpointGroup
{
public:
    ChatMessageRoutes(DevServerContext& context, CircleRoutes& circles) : EndpointGroup(context), m_circles(circles) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply noticeList(const ApiRequest& request);
    ApiReply messageStatusUpdate(const ApiRequest& request);
    ApiReply messageView(const ApiRequest& request);
    ApiReply messageList(const ApiRequest& request);

    static constexpr int pageSize = 10;
    // The uuid of a relation request in the notice list.
    static QString requestUuid(qint64 requestId);
    // The uuid of a community notice in the notice list.
    static QString noticeUuid(qint64 noticeId);

private:
    // The circle an invitation asks the account into.
    ApiReply invitationView(const ApiRequest& request, qint64 accountId);
    // The writer of a private message, told by his chat account, as the list names him.
    void addWriter(QJsonObject& entry, const QString& chatAccount) const;

    CircleRoutes& m_circles;
};
