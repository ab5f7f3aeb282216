#pragma once

#include "ApiReply.h"
#include "ApiRequest.h"
#include "DevServerContext.h"
#include "RouteTable.h"

#include <QJsonObject>

// The base of an endpoint group: a handful of handlers over the shared context, added to the
// route table under "/api/" by the group's `addRoutes`. A later group adds its own paths the
// same way (see DevServer::DevServer).
class EndpointGroup
{
public:
    explicit EndpointGroup(DevServerContext& context) : m_context(context) {}
    virtual ~EndpointGroup() = default;
    virtual void addRoutes(RouteTable& routes) = 0;

protected:
    using Member = ApiReply (EndpointGroup::*)(const ApiRequest&);

    // Adds "/api/<path>" answered by a member function of the group.
    template <typename Group>
    void route(RouteTable& routes, const QByteArray& verb, const QString& path,
               ApiReply (Group::*handler)(const ApiRequest&))
    {
        Group* self = static_cast<Group*>(this);
        routes.add(verb, QStringLiteral("/api/") + path, [self, handler](const ApiRequest& request) {
            return (self->*handler)(request);
        });
    }

    // A request about one user ("user_id") of the signed-in account: the account and the user,
    // or the refusal (no session, no user, or a user of another account).
    struct AccountUser
    {
        qint64 accountId = 0;
        qint64 userId = 0;
        std::optional<ApiReply> refusal;
    };
    AccountUser requireAccountUser(const ApiRequest& request) const;

    // The refusal for the first of `names` that the request lacks or leaves empty.
    std::optional<ApiReply> missing(const ApiRequest& request, const QStringList& names) const;
    static ApiReply failed();  // a write the database refused

    DevServerContext& m_context;
};
