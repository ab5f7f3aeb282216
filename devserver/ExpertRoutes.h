#pragma once

#include "EndpointGroup.h"

// The health experts and the partner applications: the categories, the ranked and searched
// expert lists, an expert's profile with its reviews, following an expert, an expert's home
// with his topics, a circle's experts, and each account's applications as a health expert or an
// institution. Experts are public to every signed-in user; follows and applications are the
// account's own; a circle's experts go to its members.
class ExpertRoutes : public EndpointGroup
{
public:
    explicit ExpertRoutes(DevServerContext& context);
    void addRoutes(RouteTable& routes) override;

    static constexpr int pageSize = 10;

    ApiReply categories(const ApiRequest& request);
    ApiReply expertList(const ApiRequest& request);
    ApiReply expertDetail(const ApiRequest& request);
    ApiReply follow(const ApiRequest& request);
    ApiReply expertIndex(const ApiRequest& request);
    ApiReply clubExperts(const ApiRequest& request);
    ApiReply applicationStatus(const ApiRequest& request);
    ApiReply saveApplication(const ApiRequest& request);

private:
    bool follows(qint64 userId, qint64 expertId) const;
    int fansOf(qint64 expertId) const;
    QString chatAccountOf(qint64 expertId) const;
    QJsonObject listEntry(const QVariantMap& row, qint64 userId) const;
    QJsonObject applicationJson(qint64 userId, int requestType) const;

};
