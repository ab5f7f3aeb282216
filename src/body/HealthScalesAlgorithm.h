#pragma once

#include <QStringList>
#include <QVariantMap>

// Body composition estimated from the weight alone, for weight-only scales and typed weights:
// a linear regression of the lean mass on height, weight, age, sex and waist-hip ratio.
class HealthScalesAlgorithm
{
public:
    // Six "%.1f" texts: body fat %, bone in tenths of kg, water %, basal metabolic rate in kcal,
    // muscle %, BMI. All six are "0.0" when the ratio is 0 or the person looks too lean to be
    // estimated.
    static QStringList accordingToWeight(double weight, double height, int age, int sex,
                                         double waistHipRatio);

    // The 11-slot reading of a weight-only scale for the person of the record (its "gender",
    // "height", "birthday", "waistline" and "hip"): "0", "3", the weight, the estimate.
    static QStringList getDataForBLE20(const QVariantMap& user, float weight);
    // The same reading for a typed weight, marked "-1", "-1".
    static QStringList getDataForBLEForManual(const QVariantMap& user, float weight);
};
