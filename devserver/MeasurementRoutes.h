#pragma once

#include "AccessRules.h"
#include "AccountRecords.h"
#include "EndpointGroup.h"

#include <QJsonObject>

#include <optional>

// Measurement upload and download. A broken entry or one naming another account's person refuses
// the whole upload; an entry whose "uuid" the server already holds answers the measurement it
// made the first time, so a retried upload never doubles a weighing. A row that can never be
// stored (a deleted member's, or a "uuid" of another account's measurement) is answered alone,
// with "data_id" 0, so that it holds back none of the others; an upload of nothing else gets
// its refusal.
class MeasurementRoutes : public EndpointGroup
{
public:
    explicit MeasurementRoutes(DevServerContext& context) : EndpointGroup(context), m_records(context), m_access(context.database) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply synchronize(const ApiRequest& request);
    ApiReply download(const ApiRequest& request);

    // The largest upload body read (a thousand and more rows as the phone sends them).
    static constexpr qsizetype uploadBodyBytes = 4 * 1024 * 1024;

    // A stored row as the server sends a measurement: the entry's values and "data_id".
    static QJsonObject measurementJson(const QVariantMap& row);

private:
    // "left_nums" and "total_nums" for the user of an answered measurement.
    QJsonObject ranking(const QJsonObject& measurement);
    // Why an entry makes the whole upload unreadable, if it does.
    std::optional<ApiReply> entryRefusal(const QJsonValue& item) const;
    // Why this one row cannot be stored, if it cannot.
    std::optional<ApiReply> rowRefusal(qint64 accountId, const QJsonObject& entry) const;

    AccountRecords m_records;
    AccessRules m_access;
};
