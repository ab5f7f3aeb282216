#include "measure/ShortcutRules.h"

#include "plans/rules/PlanDayReply.h"
#include "platform/foundation/NumberText.h"

namespace {

ShortcutRules::Decision ownerRequest(bool visitor, const QString& usertype, bool requestInFlight, bool reachable,
                                     const char* ownerOnly)
{
    if (visitor || usertype != QLatin1String("0"))
        return {ShortcutRules::Gate::Alert, QString::fromUtf8(ownerOnly)};
    if (requestInFlight)
        return {ShortcutRules::Gate::Busy, QString()};
    if (!reachable)
        return {ShortcutRules::Gate::Alert, QStringLiteral("请保持网络畅通！")};
    return {};
}

} // namespace

ShortcutRules::Decision ShortcutRules::logo(bool visitor)
{
    if (visitor)
        return {Gate::Alert, QStringLiteral("访客不能使用快捷功能！")};
    return {};
}

ShortcutRules::Decision ShortcutRules::plan(bool visitor, const QString& usertype, bool requestInFlight, bool reachable)
{
    return ownerRequest(visitor, usertype, requestInFlight, reachable, "主用户才有21天变型记功能哦！");
}

ShortcutRules::Decision ShortcutRules::diary(bool visitor, const QString& usertype, bool requestInFlight, bool reachable)
{
    return ownerRequest(visitor, usertype, requestInFlight, reachable, "主用户才有饮食与运动功能哦！");
}

bool ShortcutRules::asksForFlashing(bool visitor, const QString& usertype)
{
    return !visitor && usertype == QLatin1String("0");
}

bool ShortcutRules::flashes(const QVariantMap& reply)
{
    return NumberText::intValue(reply.value(QStringLiteral("flashing_flag"))) == 1;
}

ShortcutRules::PlanPage ShortcutRules::planPage(const QVariantMap& reply)
{
    switch (NumberText::intValue(reply.value(QStringLiteral("quickly_flag")))) {
    case 0:
        return reply.value(QStringLiteral("measurements")).toList().isEmpty() ? PlanPage::NoMeasurements
                                                                               : PlanPage::Start;
    case 1:
        return PlanPage::PhaseReport;
    case 2:
        return PlanPage::ShowData;
    case 3:
        return PlanPage::Edit;
    case 4:
        return PlanPage::ChooseData;
    default:
        return PlanPage::None;
    }
}

QString ShortcutRules::planPageName(PlanPage page)
{
    switch (page) {
    case PlanPage::Start:
        return QStringLiteral("FitnessMethodStartViewController");
    case PlanPage::PhaseReport:
        return QStringLiteral("PhaseAnalysisReportViewController");
    case PlanPage::ShowData:
        return QStringLiteral("ShowDataFitnessMethodViewController");
    case PlanPage::Edit:
        return QStringLiteral("EditFitnessMethodViewController");
    case PlanPage::ChooseData:
        return QStringLiteral("FitnessMethodChooseDataViewController");
    case PlanPage::None:
    case PlanPage::NoMeasurements:
        break;
    }
    return QString();
}

QVariantMap ShortcutRules::planPageProperties(PlanPage page, const QVariantMap& reply, const QDate& today)
{
    auto from = [&reply](const char* key) { return reply.value(QString::fromLatin1(key)); };
    const QString dateFormat = QStringLiteral("yyyy-MM-dd");
    switch (page) {
    case PlanPage::Start:
        return {{"planArray", from("plan")}, {"professionArray", from("profession")},
                {"measurementDataArray", from("measurements")}};
    case PlanPage::PhaseReport:
        return {{"planName", from("plan")}, {"professionName", from("profession")},
                {"currentPlanDetails", from("details_step")}, {"phaseType", 3},
                {"currentPlanStartDateStr", from("plan_start_date")},
                {"currentPlanIntentWeight", NumberText::floatValue(from("intent_weight"))}};
    case PlanPage::ShowData: {
        QVariantMap day = PlanDayReply::pageProperties(reply);
        day.insert(QStringLiteral("dateStr"), today.addDays(1).toString(dateFormat));
        return day;
    }
    case PlanPage::Edit:
        return PlanDayReply::pageProperties(reply);
    case PlanPage::ChooseData:
        return {{"measurementDataArray", from("measurement")}, {"fromControllerType", 1},
                {"uploadDataStr", today.toString(dateFormat)}};
    case PlanPage::None:
    case PlanPage::NoMeasurements:
        break;
    }
    return {};
}
