#include "measure/ShortcutRules.h"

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
