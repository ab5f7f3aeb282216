#include "diary/rules/MeasurementLink.h"

#include "platform/foundation/NumberText.h"

namespace {
MeasurementLink refusal(const QString& message)
{
    return MeasurementLink{MeasurementLink::Action::Refuse, message, QStringLiteral("0")};
}
} // namespace

MeasurementLink MeasurementLink::decide(const std::optional<QVariantMap>& newest, bool userIsBaby, bool linked)
{
    if (!newest)
        return refusal(QStringLiteral("没有称重数据，无法关联！"));
    const double bodyfat = NumberText::doubleValue(newest->value(QStringLiteral("bodyfat")).toString());
    if (!(bodyfat > 5 && bodyfat < 75) && !userIsBaby)
        return refusal(QStringLiteral("最后一次测量数据为不正确测量数据，无法关联！"));
    if (linked)
        return MeasurementLink{Action::Unlink, QString(), QStringLiteral("0")};
    if (!newest->contains(QStringLiteral("serverID")))
        return refusal(QStringLiteral("没有测量数据，无法关联！"));
    const QString serverId = newest->value(QStringLiteral("serverID")).toString();
    if (serverId.isEmpty() || serverId == QLatin1String("0"))
        return refusal(QStringLiteral("最后一次测量数据没有上传云端，无法关联！"));
    return MeasurementLink{Action::Link, QString(), serverId};
}
