#include "plans/rules/PlanDayReply.h"

namespace PlanDayReply {

QVariantMap pageProperties(const QVariantMap& reply)
{
    return {{QStringLiteral("planDetailsArray"), reply.value(QStringLiteral("details_list"))},
            {QStringLiteral("weightArray"), reply.value(QStringLiteral("weight"))},
            {QStringLiteral("daysValueArray"), reply.value(QStringLiteral("foods"))},
            {QStringLiteral("daysValueID"), reply.value(QStringLiteral("food_sport_record_id"))}};
}

} // namespace PlanDayReply
