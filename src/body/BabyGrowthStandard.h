#pragma once

#include <QString>

#include <optional>

// Reference ranges of a baby's weight (kg), height and head circumference (cm) by month age
// (0 to 12, then 15 to 33 in steps of three, 36) and sex (1 boys, anything else girls). A month
// age without a row of its own takes the row of 36 months.
class BabyGrowthStandard
{
public:
    enum class Measure { Weight, Height, HeadCircumference };

    struct Range
    {
        float minimum;
        float maximum;

        bool contains(float value) const { return value >= minimum && value <= maximum; }
    };

    // Nested weight bands for the weight-for-age judgement; the inner one is the reference range.
    struct WeightBands
    {
        Range inner;
        Range middle;
        Range outer;
    };

    static Range referenceRange(Measure measure, int monthAge, int sex);
    // Only for the month ages 0 to 33 of the table.
    static std::optional<WeightBands> weightBands(int monthAge, int sex);

    // "min-max", each "%.1f".
    static QString getBabyWeightStandardWithMonthAge(int monthAge, int sex);
    static QString getBabyHeightStandardWithMonthAge(int monthAge, int sex);
    static QString getBabyHeadCircumferenceStandardWithMonthAge(int monthAge, int sex);
};
