#pragma once

#include "AccessRules.h"
#include "EndpointGroup.h"

// The measurement history of a person of the account, or of an account that has opened his
// measurements to it: the days that have measurements, the measurements of up to ten such days
// on or before a given day, and the deletion of one measurement.
class HistoryRoutes : public EndpointGroup
{
public:
    explicit HistoryRoutes(DevServerContext& context) : EndpointGroup(context), m_access(context.database) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply dates(const ApiRequest& request);
    ApiReply page(const ApiRequest& request);
    ApiReply remove(const ApiRequest& request);

    static constexpr int kDaysPerPage = 10;

private:
    enum class Right { Read, Change };
    // The refusal when the session is missing or the person's history is closed to it for `right`.
    std::optional<ApiReply> refuse(const ApiRequest& request, qint64* userId, Right right);

    AccessRules m_access;
};
