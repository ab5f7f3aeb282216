#pragma once

#include <QVariantMap>

// Body composition of an impedance scale's reading (weight and 50 kHz impedance) for one
// person. The user information holds texts: "sex" (1 male, anything else female), "height" in
// cm and "age" in whole years; other keys are ignored.
//
// The result holds nine "%.1f" texts under "bodyFat", "lbm", "visfat", "subfat", "bone" (kg),
// "water", "bmr" (kcal), "skeletalMuscle" and "protein"; all nine are "0" when the raw body fat
// is 0 or below. The class holds no state; any thread may use it.
class QuenvarScaleAlgorithm
{
public:
    QVariantMap getMeasurementDataWithWeight(float weight, int resistance50, int resistance500,
                                             const QVariantMap& userInfo) const;

    QVariantMap getMaleDataWithWeight(float weight, int resistance50, int resistance500,
                                      const QVariantMap& userInfo) const;
    QVariantMap getFemaleDataWithWeight(float weight, int resistance50, int resistance500,
                                        const QVariantMap& userInfo) const;
};
