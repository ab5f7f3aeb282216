#include "app/PlanPushTargets.h"

#include "app/AppDelegate.h"
#include "app/MainViewController.h"
#include "api/QuenvarClient.h"
#include "plans/rules/PlanDayReply.h"
#include "platform/foundation/NumberText.h"
#include "store/QuenvarUserDefault.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"

namespace {

QVariantMap ownerParameters()
{
    const QVariant serverId = QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("serverID"));
    return {{QStringLiteral("user_id"), NumberText::format("%d", NumberText::intValue(serverId))}};
}

// Pages go onto the five-tab container's shown stack; any other root has none.
bool canShowPage()
{
    return QuenvarClient::isReachable() && MainViewController::shownContainer();
}

void push(const QString& pageName, const QVariantMap& properties)
{
    if (!MainViewController::shownContainer())
        return;
    AppDelegate::sharedAppDelegate()->setIsFrom21PushMessage(true);
    MainViewController::pushOntoSelectedTab(Destinations::planPage.make(pageName, properties), true);
}

using Reply = std::function<void(const QVariantMap& data)>;

ClientCompletionBlock onData(Reply reply)
{
    return [reply](const QVariant& result, const std::optional<ClientError>& error) {
        if (!error && result.typeId() == QMetaType::QVariantMap)
            reply(result.toMap());
    };
}

} // namespace

int PlanPushTargets::phaseTypeForCode(const QString& code)
{
    if (code == QLatin1String("first_period_complete"))
        return 1;
    if (code == QLatin1String("second_period_complete"))
        return 2;
    if (code == QLatin1String("complete"))
        return 3;
    return 0;
}

void PlanPushTargets::getFiveMeasurementData()
{
    if (!canShowPage())
        return;
    QVariantMap params = ownerParameters();
    QuenvarClient::sharedClient()->twentyonePlans_getCurrentUserFiveMeasurementData(
        params, onData([](const QVariantMap& data) { showFiveMeasurementPage(data); }));
}

void PlanPushTargets::getTodayPlanDetailsWithCode(const QString& code)
{
    if (!canShowPage())
        return;
    QVariantMap params = ownerParameters();
    const QString today = CommonHelp::getTodayDateStr();
    params.insert(QStringLiteral("created_date"), today);
    params.insert(QStringLiteral("current_date"), today);
    QuenvarClient::sharedClient()->twentyonePlans_getCurrentDayHasMeasuremented(
        params, onData([code](const QVariantMap& data) { showTodayPlanPage(code, data); }));
}

void PlanPushTargets::getPlanStepReportDataWithCode(const QString& code)
{
    if (!canShowPage())
        return;
    QVariantMap params = ownerParameters();
    QuenvarClient::sharedClient()->twentyonePlans_getPlanStepReportData(
        params, onData([code](const QVariantMap& data) { showPhaseReport(code, data); }));
}

void PlanPushTargets::showFiveMeasurementPage(const QVariantMap& data)
{
    if (data.value(QStringLiteral("page_type")).toString() == QLatin1String("wheel")) {
        push(QStringLiteral("EditFitnessMethodViewController"),
             {{QStringLiteral("planDetailsArray"), data.value(QStringLiteral("details_list"))},
              {QStringLiteral("weightArray"), data.value(QStringLiteral("weight"))}});
        return;
    }
    push(QStringLiteral("FitnessMethodChooseDataViewController"),
         {{QStringLiteral("measurementDataArray"), data.value(QStringLiteral("measurement_ary"))},
          {QStringLiteral("fromControllerType"), 4},
          {QStringLiteral("uploadDataStr"), CommonHelp::getTodayDateStr()}});
}

void PlanPushTargets::showTodayPlanPage(const QString& code, const QVariantMap& data)
{
    QVariantMap properties = PlanDayReply::pageProperties(data);
    if (code == QLatin1String("current_plan")) {
        push(QStringLiteral("EditFitnessMethodViewController"), properties);
    } else if (code == QLatin1String("day_complete")) {
        properties.insert(QStringLiteral("dateStr"), CommonHelp::getTodayDateStr());
        push(QStringLiteral("ShowDataFitnessMethodViewController"), properties);
    }
}

void PlanPushTargets::showPhaseReport(const QString& code, const QVariantMap& data)
{
    const QVariantList steps = data.value(QStringLiteral("details_step")).toList();
    if (steps.isEmpty()) {
        CommonHelp::alertWithMessage(QStringLiteral("没有任何数据，无法查看报告！"));
        return;
    }
    push(QStringLiteral("PhaseAnalysisReportViewController"),
         {{QStringLiteral("planName"), data.value(QStringLiteral("plan"))},
          {QStringLiteral("professionName"), data.value(QStringLiteral("profession"))},
          {QStringLiteral("currentPlanDetails"), steps},
          {QStringLiteral("phaseType"), phaseTypeForCode(code)},
          {QStringLiteral("currentPlanStartDateStr"), data.value(QStringLiteral("plan_start_date"))},
          {QStringLiteral("currentPlanIntentWeight"), NumberText::floatValue(data.value(QStringLiteral("intent_weight")))}});
}
