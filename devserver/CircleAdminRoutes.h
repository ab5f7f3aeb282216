#pragma once

#include "EndpointGroup.h"

#include <QJsonArray>

class CircleRoutes;

// Circles their users make and manage: creating one (the maker manages it and is its first
// member), the manager's home with the circle's latest topics, its members in groups and new
// groups, and the compare game's three rankings among a circle's members. A request speaks for
// the signed-in account only; the home and the groups go to the circle's manager alone, the
// rankings to the circle's members.
class CircleAdminRoutes : public EndpointGroup
{
public:
    CircleAdminRoutes(DevServerContext& context, CircleRoutes& circles);
    void addRoutes(RouteTable& routes) override;

    ApiReply createCircle(const ApiRequest& request);
    ApiReply managerHome(const ApiRequest& request);
    ApiReply memberList(const ApiRequest& request);
    ApiReply createMemberGroup(const ApiRequest& request);
    ApiReply race(const ApiRequest& request);

    // A new circle the account manages and is the first member of; 0 when it cannot be stored.
    qint64 addCircle(qint64 managerId, const QString& name, const QString& description, int purview,
                     const QString& backKey = QString(), const QString& avatarKey = QString());
    // The circle the account manages, 0 when none.
    qint64 managedClub(qint64 accountId) { return managedClub(m_context.database, accountId); }
    static qint64 managedClub(DevServerDatabase& database, qint64 accountId);

private:
    struct Caller
    {
        qint64 accountId = 0;
        qint64 clubId = 0;  // the circle he manages, for requireManager
        std::optional<ApiReply> refusal;
    };
    // The session, with "user_id" naming the signed-in account itself.
    Caller requireCaller(const ApiRequest& request);
    // The same, of an account that manages a circle.
    Caller requireManager(const ApiRequest& request);
    QJsonObject circleJson(qint64 clubId);
    QJsonObject memberJson(qint64 userId);
    // The same from the person's profile row, for a reader that holds no context; `base` is the
    // address files are reached at.
    static QJsonObject memberJson(qint64 userId, const QVariantMap& profile, const QString& base);
    QList<qint64> membersOf(qint64 clubId);
    // Each member's ranked value for the flag ("score" with a gender, "measurement", "kicked").
    QList<QPair<qint64, double>> raceValues(qint64 clubId, const QString& flag, const QString& gender);

    CircleRoutes& m_circles;
};
