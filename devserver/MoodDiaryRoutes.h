#pragma once

#include "EndpointGroup.h"

#include <QJsonArray>

// The mood diary: entries uploaded, edited, deleted and listed by the users of the household
// they belong to; one uploaded measurement for a diary's link; and the weather-by-location
// service the write screen asks (outside "/api/", as the real service lies elsewhere).
class MoodDiaryRoutes : public EndpointGroup
{
public:
    explicit MoodDiaryRoutes(DevServerContext& context) : EndpointGroup(context) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply upload(const ApiRequest& request);
    ApiReply update(const ApiRequest& request);
    ApiReply remove(const ApiRequest& request);
    ApiReply list(const ApiRequest& request);
    ApiReply singleMeasurement(const ApiRequest& request);
    ApiReply weather(const ApiRequest& request);

private:
    // The session's account and the "diaries" of the "json" field, or the refusal.
    struct DiariesRequest {
        qint64 accountId = 0;
        QJsonArray diaries;
        std::optional<ApiReply> refusal;
    };
    DiariesRequest diariesRequest(const ApiRequest& request) const;

public:
    // What every place is said to have.
    static inline const QString weatherText = QStringLiteral("多云转晴");
};
