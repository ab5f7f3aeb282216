#pragma once

#include "AccessRules.h"
#include "AccountRecords.h"
#include "EndpointGroup.h"

#include <QJsonObject>

// Family and friends between accounts: the relation list, requests and their answers, ending a
// relation, the remark one side keeps for the other, the permissions each side opens to the
// other, and a user's details as another account sees them.
class RelationRoutes : public EndpointGroup
{
public:
    explicit RelationRoutes(DevServerContext& context) : EndpointGroup(context), m_records(context), m_access(context.database) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply relationList(const ApiRequest& request);
    ApiReply cancelRelation(const ApiRequest& request);
    ApiReply sendRequest(const ApiRequest& request);
    ApiReply answerRequest(const ApiRequest& request);
    // The maker's answer to an application to join his circle ("id" of the request, "request_flag"
    // 1 agree, 0 refuse); both kinds of request wait in one table, so their ids never meet.
    ApiReply answerCircleApplication(const ApiRequest& request);
    ApiReply offeredPurview(const ApiRequest& request);
    ApiReply purviewView(const ApiRequest& request);
    ApiReply purviewChange(const ApiRequest& request);
    ApiReply updateRemark(const ApiRequest& request);
    ApiReply userDetail(const ApiRequest& request);

private:
    // The account asking and the user it names under `key`, or why the request stops here
    // (`related`: the two must be family or friends).
    struct Asked {
        qint64 account = 0;
        qint64 other = 0;
        std::optional<ApiReply> refusal;
    };
    Asked askedAbout(const ApiRequest& request, const QString& key, bool related);
    // The person as the lists and details show him to `viewer`.
    QJsonObject personJson(qint64 viewer, qint64 userId) const;
    QJsonArray purviewJson(qint64 owner, qint64 other) const;
    bool setPurview(qint64 owner, qint64 other, const QVariantMap& values);

    AccountRecords m_records;
    AccessRules m_access;
};
