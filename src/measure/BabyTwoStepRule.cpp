#include "measure/BabyTwoStepRule.h"

#include "platform/foundation/NumberText.h"
#include "ui/CommonHelp.h"

#include <cmath>

double BabyTwoStepRule::clothesWeight(const std::optional<QVariantMap>& clothes)
{
    if (!clothes)
        return 0;
    auto weightOf = [&](const char* key) { return NumberText::doubleValue(clothes->value(QLatin1String(key))); };
    return (weightOf("babyClothesWeight") + weightOf("babyTrousersWeight")) + weightOf("babyShoesWeight");
}

BabyTwoStepRule::Result BabyTwoStepRule::apply(double heldWeight, bool scaleReportedBaby, double readingWeight,
                                               const std::optional<QVariantMap>& clothes, int monthAge)
{
    Result result;
    if (heldWeight == 0) {
        result.outcome = Outcome::FirstStep;
        result.heldWeight = readingWeight;
        return result;
    }

    double baby = heldWeight;
    if (!scaleReportedBaby)
        baby = std::fabs(double(float(heldWeight - readingWeight)));
    baby -= clothesWeight(clothes);
    result.babyWeight = baby;
    result.heldWeight = 0;
    if (baby <= kLightest) {
        result.outcome = Outcome::TooLight;
        return result;
    }
    result.outcome = Outcome::Accepted;
    result.babyWeightText = CommonHelp::getStringWeightWithFloatWeight(baby);
    result.threeYearsOrMore = monthAge == 36;
    return result;
}
