#pragma once

#include "AccountRecords.h"
#include "EndpointGroup.h"

#include <QJsonObject>

// Measurement upload and download. An upload is all or nothing: every entry must name a user of
// the account, and an entry whose "uuid" the server already holds answers the measurement it
// made the first time, so a retried upload never doubles a weighing.
class MeasurementRoutes : public EndpointGroup
{
public:
    explicit MeasurementRoutes(DevServerContext& context) : EndpointGroup(context), m_records(context) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply synchronize(const ApiRequest& request);
    ApiReply download(const ApiRequest& request);

    // A stored row as the server sends a measurement: the entry's values and "data_id".
    static QJsonObject measurementJson(const QVariantMap& row);

private:
    // How many users this measurement's body fat beats, and how many have measured at all.
    QJsonObject ranking(const QJsonObject& entry);

    AccountRecords m_records;
};
