#include "app/FoodSubmissionWiring.h"

#include "app/PlanPages.h"
#include "diet/submissions/DietAndSportsUploadFoodViewController.h"
#include "diet/submissions/DietAndSportsUploadSportViewController.h"

namespace FoodSubmissionWiring {

void install()
{
    PlanPages::add(QStringLiteral("DietAndSportsUploadFoodViewController"), [](const QVariantMap& properties) {
        return new DietAndSportsUploadFoodViewController(properties.value(QStringLiteral("oneManuallyAddRecord")).toMap(),
                                                         properties.value(QStringLiteral("row")).toInt(),
                                                         properties.value(QStringLiteral("foodId")).toString());
    });
    PlanPages::add(QStringLiteral("DietAndSportsUploadSportViewController"), [](const QVariantMap& properties) {
        return new DietAndSportsUploadSportViewController(
            properties.value(QStringLiteral("oneManuallyAddRecord")).toMap(),
            properties.value(QStringLiteral("row")).toInt(), properties.value(QStringLiteral("sportId")).toString());
    });
}

} // namespace FoodSubmissionWiring
