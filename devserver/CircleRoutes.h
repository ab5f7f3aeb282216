#pragma once

#include "CircleModes.h"
#include "CommunityTopics.h"
#include "EndpointGroup.h"

#include <QJsonObject>

class JsonText;

// The circle lists and a circle's standing: the rankings ("week": most topics of the last seven
// days, "top": most members) and a search by name, pages of ten; a circle's details and its
// joining premise; joining and quitting. A user joins and quits for himself or a member of his
// household. Free circles take him at once, circles that admit by request keep a pending
// request, circles closed to joining or not public take nobody, and a circle that is not public
// shows its details and topics to its members only.
class CircleRoutes : public EndpointGroup
{
public:
    static constexpr int pageSize = 10;

    static constexpr int topicsPerPage = 20;

    explicit CircleRoutes(DevServerContext& context);
    void addRoutes(RouteTable& routes) override;

    ApiReply clubList(const ApiRequest& request);
    ApiReply clubDetail(const ApiRequest& request);
    ApiReply joinPremise(const ApiRequest& request);
    ApiReply joinOrExit(const ApiRequest& request);
    // A circle's own page: the circle at the top with its topics, newest activity first, twenty
    // a page ("request_flag" "club"). A circle that is not public shows it to its members only.
    ApiReply circleIndex(const ApiRequest& request);

    // A circle as the lists and pages read it, with the user's standing in it; empty when there
    // is no such circle.
    QJsonObject circleJson(qint64 clubId, qint64 userId) const;
    // The circles of a list in its order, those that exist, as a JSON array; false when they
    // could not be read.
    bool writeCircles(JsonText& json, const QList<qint64>& clubIds, qint64 userId) const;
    // 1 not joined, 2 request pending, 4 member.
    int standing(qint64 clubId, qint64 userId) const;
    int purview(qint64 clubId) const;
    // The page of a circle a user just made: its code, joining mode and background's file key.
    bool saveUserCircleProfile(qint64 clubId, int purview, const QString& backImageKey);

private:
    // The user the request speaks for and the circle it names, or the refusal.
    struct CircleRequest
    {
        qint64 userId = 0;
        qint64 clubId = 0;
        std::optional<ApiReply> refusal;
    };
    // With `accountMayStandForCircle`, a circle manager's account id asked with "role_type" "2"
    // names the circle he manages.
    CircleRequest circleRequest(const ApiRequest& request, bool accountMayStandForCircle = false);
    // Who made a user's circle (0: nobody, an institution's or a seeded circle).
    qint64 makerOf(qint64 clubId) const;

    CommunityTopics m_topics;
    CircleModes m_modes;
};
