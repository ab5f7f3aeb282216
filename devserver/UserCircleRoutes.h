#pragma once

#include "EndpointGroup.h"

#include <QJsonArray>

class CircleRoutes;

// The circles users make, after their creation: the maker edits the name, the declaration and
// the pictures, removes members, invites people and deletes the circle with all that hangs on
// it; the members see one another; an invited user agrees or refuses from his system messages.
// Only the circle's maker and members are answered, and only the maker changes anything. The
// members of the server's own circles (which have no maker) open the same member pages.
class UserCircleRoutes : public EndpointGroup
{
public:
    UserCircleRoutes(DevServerContext& context, CircleRoutes& circles);
    void addRoutes(RouteTable& routes) override;

    ApiReply editCircle(const ApiRequest& request);
    ApiReply members(const ApiRequest& request);
    ApiReply removeMember(const ApiRequest& request);
    ApiReply deleteCircle(const ApiRequest& request);
    ApiReply invitable(const ApiRequest& request);
    ApiReply invite(const ApiRequest& request);
    // The invited user's answer ("id" of the invitation, "request_flag" 1 agree, 0 refuse).
    ApiReply answerInvitation(const ApiRequest& request);

    // What a member opens to the circle ("request_flag" "club" of purview_view and
    // purview_change; the other forms are the relations').
    ApiReply circlePurviewView(const ApiRequest& request);
    ApiReply circlePurviewChange(const ApiRequest& request);

    // The invitations waiting for the account's answer, newest first, as system messages.
    static QList<QVariantMap> pendingInvitations(DevServerContext& context, qint64 accountId);
    static QString invitationUuid(qint64 invitationId);

private:
    struct Asked
    {
        qint64 accountId = 0;
        qint64 userId = 0;
        qint64 clubId = 0;
        qint64 makerId = 0;
        std::optional<ApiReply> refusal;
    };
    // The session and the user circle named by "club_id"; "user_id" when `withUser`, else the
    // account itself. Without `lookUp`, the circle is named only: a long read looks it up.
    Asked askedCircle(const ApiRequest& request, bool withUser, bool lookUp = true);
    bool isMember(qint64 clubId, qint64 userId) { return isMember(m_context.database, clubId, userId); }
    static bool isMember(DevServerDatabase& database, qint64 clubId, qint64 userId);
    // The maker of the circle (0: none, as a seeded circle's); nothing when there is no such circle.
    static std::optional<qint64> makerOf(DevServerDatabase& database, qint64 clubId);
    // Someone the asking user knows, or one the maker removed; never a member.
    bool mayInvite(const Asked& asked, qint64 candidate);
    QJsonObject personJson(qint64 userId);
    // A row of the person columns (the .cpp's kPersonColumns) as the lists show it; `base` is the
    // address files are reached at.
    static QJsonObject personJson(const QVariantMap& row, const QString& base);

    CircleRoutes& m_circles;
};
