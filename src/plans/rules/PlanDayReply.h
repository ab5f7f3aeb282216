#pragma once

#include <QVariantMap>

namespace PlanDayReply {

// What the day view and the day editor are given of a plan day's reply: "planDetailsArray"
// ("details_list"), "weightArray" ("weight"), "daysValueArray" ("foods") and "daysValueID"
// ("food_sport_record_id"), each as the reply has it.
QVariantMap pageProperties(const QVariantMap& reply);

} // namespace PlanDayReply
