// The 21-day plan endpoints of the shared client. Every plan request names the session it belongs
// to, even an empty one.
#include "api/QuenvarClient.h"

#include "api/StoredSessionKey.h"

namespace {

QString planPath(const char* name)
{
    return QStringLiteral("v5/twentyone_plans/") + QLatin1String(name);
}

} // namespace

void QuenvarClient::twentyonePlans_getIsExecutingPlan(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(planPath("user_plan_start.json"), StoredSessionKey::writeInto(params), std::move(block));
}

void QuenvarClient::twentyonePlans_getPlanAndProfessionList(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(planPath("plan_and_profession.json"), StoredSessionKey::writeInto(params), std::move(block));
}

void QuenvarClient::twentyonePlans_getHistoryPlansList(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(planPath("user_plan_list.json"), StoredSessionKey::writeInto(params), std::move(block));
}

void QuenvarClient::twentyonePlans_startPlan(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(planPath("user_plan_create.json"), StoredSessionKey::writeInto(params), std::move(block));
}

void QuenvarClient::twentyonePlans_canclePlan(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(planPath("user_plan_cancel.json"), StoredSessionKey::writeInto(params), std::move(block));
}

void QuenvarClient::twentyonePlans_getCurrentDayHasMeasuremented(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(planPath("plan_start.json"), StoredSessionKey::writeInto(params), std::move(block));
}

void QuenvarClient::twentyonePlans_uploadCurrentDayMeasurementData(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(planPath("details_create.json"), StoredSessionKey::writeInto(params), std::move(block));
}

void QuenvarClient::twentyonePlans_getPlanStepReportData(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(planPath("details_step.json"), StoredSessionKey::writeInto(params), std::move(block));
}

void QuenvarClient::twentyonePlans_updateOneDayPlanDetails(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(planPath("details_update.json"), StoredSessionKey::writeInto(params), std::move(block));
}

void QuenvarClient::twentyonePlans_getTomorrowPlanDetails(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(planPath("details_show_tomorrow.json"), StoredSessionKey::writeInto(params), std::move(block));
}

void QuenvarClient::twentyonePlans_finishPlan(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(planPath("user_plan_finish.json"), StoredSessionKey::writeInto(params), std::move(block));
}

void QuenvarClient::twentyonePlans_shortCutInto(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(planPath("quickly_button.json"), StoredSessionKey::writeInto(params), std::move(block));
}

void QuenvarClient::twentyonePlans_flashing(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(planPath("flashing.json"), StoredSessionKey::writeInto(params), std::move(block));
}

void QuenvarClient::twentyonePlans_getCurrentUserFiveMeasurementData(QVariantMap& params,
                                                                     ClientCompletionBlock block)
{
    putWithUrl(planPath("get_current_user_plan_datas.json"), StoredSessionKey::writeInto(params), std::move(block));
}
