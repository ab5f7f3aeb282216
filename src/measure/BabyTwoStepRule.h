#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// How two weighings become a baby's weight: the adult alone, then the adult holding the baby;
// the difference less the baby's clothes, trousers and shoes. Either order works.
class BabyTwoStepRule
{
public:
    enum class Outcome {
        FirstStep,  // the weight is held; weigh again holding the baby
        TooLight,   // 1.8 kg or less (or negative) after the clothes: weigh again from the start
        Accepted,   // `babyWeightText` is the baby's weight
    };

    struct Result
    {
        Outcome outcome = Outcome::FirstStep;
        // The weight held after this step (the first step's weight, else 0).
        double heldWeight = 0;
        // The baby's weight before it was judged, kg.
        double babyWeight = 0;
        QString babyWeightText;
        bool threeYearsOrMore = false;
    };

    // `heldWeight` is what the screen holds (0: none). `scaleReportedBaby` is true when the scale
    // itself reported the baby's weight in `heldWeight` (its step 2), so no difference is taken.
    // `clothes` is the baby's stored clothes record, if any; `monthAge` its month age (36 for
    // three years or more).
    static Result apply(double heldWeight, bool scaleReportedBaby, double readingWeight,
                        const std::optional<QVariantMap>& clothes, int monthAge);

    // The sum of the three stored weights; a missing key or a text that is no number counts 0.
    static double clothesWeight(const std::optional<QVariantMap>& clothes);

    static constexpr double kLightest = 1.8;
};
