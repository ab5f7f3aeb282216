#pragma once

#include "DietDiaryRoutes.h"
#include "EndpointGroup.h"
#include "PlanRecords.h"

// The 21-day plan of the account owner: starting one, a day's base measurement, one day, the
// running plan's days, the past plans, and finishing or quitting the running one. Plans are the
// owner's alone.
class PlanRoutes : public EndpointGroup
{
public:
    explicit PlanRoutes(DevServerContext& context) : EndpointGroup(context), m_plans(context.database), m_diary(context) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply createPlan(const ApiRequest& request);
    ApiReply createDay(const ApiRequest& request);
    ApiReply oneDay(const ApiRequest& request);
    ApiReply runningSteps(const ApiRequest& request);
    ApiReply pastPlans(const ApiRequest& request);
    ApiReply finishPlan(const ApiRequest& request);
    ApiReply cancelPlan(const ApiRequest& request);
    // Where the measuring screen's plan shortcut leads on the phone's day ("created_date").
    ApiReply shortcut(const ApiRequest& request);
    // Where a plan reminder leads today: the day's meal wheel once its base measurement is
    // chosen, else the newest measurements to choose from.
    ApiReply todayFromReminder(const ApiRequest& request);

private:
    // The owner asking about himself, or the refusal.
    std::optional<ApiReply> refuseUnlessOwner(const ApiRequest& request, qint64* userId) const;
    QVariantMap measurementOf(qint64 userId, qint64 measurementId);
    // The measurement as the one of the plan's day at `position` (1 to 21), replacing one kept before.
    bool keepDayMeasurement(qint64 planId, int position, const QVariantMap& measurement);
    QJsonArray newestMeasurements(qint64 userId);
    // One day of the running plan as the day pages read it.
    QJsonObject planDay(const QVariantMap& plan, qint64 userId, const QDate& day);

    PlanRecords m_plans;
    // The diary whose day a plan day's records are.
    DietDiaryRoutes m_diary;
};
