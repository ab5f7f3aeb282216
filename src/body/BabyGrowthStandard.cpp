#include "body/BabyGrowthStandard.h"

#include "platform/foundation/NumberText.h"

namespace {

struct ReferenceRow
{
    int monthAge;
    BabyGrowthStandard::Range boys;
    BabyGrowthStandard::Range girls;
};

// Month ages 0 to 12, 15 to 33 in steps of three, and 36.
constexpr int kRowCount = 21;

// The bands around the reference weight range: middle, then outer.
struct ProgressRow
{
    int monthAge;
    BabyGrowthStandard::Range boysMiddle;
    BabyGrowthStandard::Range boysOuter;
    BabyGrowthStandard::Range girlsMiddle;
    BabyGrowthStandard::Range girlsOuter;
};

const ReferenceRow kWeight[kRowCount] = {
    {0, {2.9f, 3.7f}, {2.9f, 3.6f}},
    {1, {4.0f, 5.1f}, {3.7f, 4.7f}},
    {2, {5.1f, 6.4f}, {4.7f, 5.9f}},
    {3, {6.0f, 7.5f}, {5.5f, 6.9f}},
    {4, {6.6f, 8.3f}, {6.1f, 7.7f}},
    {5, {7.1f, 9.0f}, {6.6f, 8.2f}},
    {6, {7.5f, 9.4f}, {7.0f, 8.7f}},
    {7, {7.8f, 9.8f}, {7.3f, 9.1f}},
    {8, {8.1f, 10.1f}, {7.6f, 9.4f}},
    {9, {8.4f, 10.4f}, {7.8f, 9.7f}},
    {10, {8.6f, 10.7f}, {8.0f, 10.0f}},
    {11, {8.8f, 11.0f}, {8.3f, 10.2f}},
    {12, {9.0f, 11.2f}, {8.5f, 10.5f}},
    {15, {9.6f, 11.9f}, {9.0f, 11.2f}},
    {18, {10.1f, 12.6f}, {9.6f, 11.9f}},
    {21, {10.7f, 13.3f}, {10.2f, 12.6f}},
    {24, {11.2f, 14.0f}, {10.7f, 13.3f}},
    {27, {11.8f, 14.6f}, {11.2f, 14.0f}},
    {30, {12.2f, 15.2f}, {11.7f, 14.6f}},
    {33, {12.7f, 15.8f}, {12.2f, 15.2f}},
    {36, {13.1f, 16.4f}, {12.7f, 15.8f}},
};

const ReferenceRow kHeight[kRowCount] = {
    {0, {48.6f, 52.2f}, {48.0f, 51.4f}},
    {1, {52.7f, 56.9f}, {51.7f, 55.7f}},
    {2, {56.5f, 61.0f}, {55.3f, 59.6f}},
    {3, {59.7f, 64.3f}, {58.4f, 62.8f}},
    {4, {62.3f, 66.9f}, {61.0f, 65.4f}},
    {5, {64.4f, 69.1f}, {62.9f, 67.4f}},
    {6, {66.0f, 70.8f}, {64.5f, 69.1f}},
    {7, {67.4f, 72.3f}, {65.9f, 70.6f}},
    {8, {68.7f, 73.7f}, {67.2f, 72.1f}},
    {9, {70.1f, 75.2f}, {68.5f, 73.6f}},
    {10, {71.4f, 76.6f}, {69.8f, 75.0f}},
    {11, {72.7f, 78.0f}, {71.1f, 76.4f}},
    {12, {73.8f, 79.3f}, {72.3f, 77.7f}},
    {15, {76.9f, 82.8f}, {75.6f, 81.4f}},
    {18, {79.6f, 85.8f}, {78.5f, 84.6f}},
    {21, {82.3f, 89.0f}, {81.2f, 87.7f}},
    {24, {85.1f, 92.1f}, {83.8f, 90.7f}},
    {27, {87.5f, 94.8f}, {86.2f, 93.5f}},
    {30, {89.6f, 97.1f}, {88.4f, 95.9f}},
    {33, {91.6f, 99.3f}, {90.5f, 98.1f}},
    {36, {93.7f, 101.4f}, {92.5f, 100.1f}},
};

const ReferenceRow kHeadCircumference[kRowCount] = {
    {0, {33.3f, 35.7f}, {32.8f, 35.2f}},
    {1, {35.7f, 38.2f}, {35.0f, 37.4f}},
    {2, {37.6f, 40.2f}, {36.8f, 39.3f}},
    {3, {39.2f, 41.8f}, {38.3f, 40.8f}},
    {4, {40.4f, 43.1f}, {39.5f, 41.9f}},
    {5, {41.5f, 44.1f}, {40.4f, 42.9f}},
    {6, {42.3f, 44.9f}, {41.2f, 43.7f}},
    {7, {42.9f, 45.5f}, {41.8f, 44.4f}},
    {8, {43.5f, 46.1f}, {42.4f, 44.9f}},
    {9, {44.0f, 46.6f}, {42.9f, 45.4f}},
    {10, {44.4f, 47.0f}, {43.3f, 45.8f}},
    {11, {44.8f, 47.4f}, {43.6f, 46.2f}},
    {12, {45.1f, 47.7f}, {43.9f, 46.5f}},
    {15, {45.7f, 48.4f}, {44.6f, 47.2f}},
    {18, {46.3f, 48.9f}, {45.1f, 47.7f}},
    {21, {46.7f, 49.4f}, {45.6f, 48.2f}},
    {24, {47.1f, 49.8f}, {46.0f, 48.6f}},
    {27, {47.5f, 50.1f}, {46.4f, 49.0f}},
    {30, {47.8f, 50.4f}, {46.7f, 49.3f}},
    {33, {48.0f, 50.6f}, {47.0f, 49.6f}},
    {36, {48.3f, 50.9f}, {47.3f, 49.8f}},
};

const ProgressRow kWeightProgress[] = {
    {0, {2.6f, 4.2f}, {2.3f, 4.7f}, {2.5f, 4.1f}, {2.3f, 4.7f}},
    {1, {3.5f, 5.7f}, {3.1f, 6.3f}, {3.3f, 5.4f}, {3.0f, 6.1f}},
    {2, {4.5f, 7.1f}, {3.9f, 8.0f}, {4.2f, 6.6f}, {3.7f, 7.5f}},
    {3, {5.3f, 8.4f}, {4.7f, 9.4f}, {4.9f, 7.7f}, {4.4f, 8.7f}},
    {4, {5.9f, 9.3f}, {5.3f, 10.4f}, {5.5f, 8.6f}, {4.9f, 9.7f}},
    {5, {6.4f, 10.0f}, {5.7f, 11.2f}, {5.9f, 9.2f}, {5.3f, 10.4f}},
    {6, {6.7f, 10.5f}, {6.0f, 11.7f}, {6.3f, 9.7f}, {5.6f, 10.9f}},
    {7, {7.0f, 10.9f}, {6.2f, 12.2f}, {6.6f, 10.2f}, {5.9f, 11.4f}},
    {8, {7.2f, 11.3f}, {6.5f, 12.6f}, {6.8f, 10.5f}, {6.1f, 11.8f}},
    {9, {7.5f, 11.6f}, {6.7f, 13.0f}, {7.0f, 10.9f}, {6.3f, 12.2f}},
    {10, {7.7f, 12.0f}, {6.9f, 13.3f}, {7.2f, 11.2f}, {6.5f, 12.5f}},
    {11, {7.9f, 12.3f}, {7.0f, 13.7f}, {7.4f, 11.5f}, {6.7f, 12.9f}},
    {12, {8.1f, 12.5f}, {7.2f, 14.0f}, {7.6f, 11.7f}, {6.9f, 13.2f}},
    {15, {8.6f, 13.3f}, {7.7f, 14.9f}, {8.1f, 12.5f}, {7.3f, 14.0f}},
    {18, {9.1f, 14.1f}, {8.1f, 15.8f}, {8.6f, 13.3f}, {7.8f, 14.9f}},
    {21, {9.6f, 14.9f}, {8.6f, 16.7f}, {9.2f, 14.1f}, {8.3f, 15.9f}},
    {24, {10.1f, 15.7f}, {9.1f, 17.5f}, {9.6f, 14.9f}, {8.7f, 16.8f}},
    {27, {10.5f, 16.4f}, {9.5f, 18.4f}, {10.1f, 15.7f}, {9.1f, 17.6f}},
    {30, {11.0f, 17.1f}, {9.9f, 19.1f}, {10.5f, 16.4f}, {9.5f, 18.5f}},
    {33, {11.4f, 17.7f}, {10.2f, 19.9f}, {10.9f, 17.1f}, {9.9f, 19.3f}},
};

const ReferenceRow* tableOf(BabyGrowthStandard::Measure measure)
{
    switch (measure) {
    case BabyGrowthStandard::Measure::Height:
        return kHeight;
    case BabyGrowthStandard::Measure::HeadCircumference:
        return kHeadCircumference;
    case BabyGrowthStandard::Measure::Weight:
        break;
    }
    return kWeight;
}

// The last row, three years and over, also serves every month age that has no row of its own.
const ReferenceRow& referenceRow(const ReferenceRow* table, int monthAge)
{
    for (int i = 0; i < kRowCount; ++i) {
        if (table[i].monthAge == monthAge)
            return table[i];
    }
    return table[kRowCount - 1];
}

QString rangeText(const BabyGrowthStandard::Range& range)
{
    return NumberText::oneDecimal(double(range.minimum)) + QLatin1Char('-')
           + NumberText::oneDecimal(double(range.maximum));
}

} // namespace

BabyGrowthStandard::Range BabyGrowthStandard::referenceRange(Measure measure, int monthAge, int sex)
{
    const ReferenceRow& row = referenceRow(tableOf(measure), monthAge);
    return sex == 1 ? row.boys : row.girls;
}

std::optional<BabyGrowthStandard::WeightBands> BabyGrowthStandard::weightBands(int monthAge, int sex)
{
    for (const ProgressRow& row : kWeightProgress) {
        if (row.monthAge != monthAge)
            continue;
        const Range inner = referenceRange(Measure::Weight, monthAge, sex);
        if (sex == 1)
            return WeightBands{inner, row.boysMiddle, row.boysOuter};
        return WeightBands{inner, row.girlsMiddle, row.girlsOuter};
    }
    return std::nullopt;
}

QString BabyGrowthStandard::getBabyWeightStandardWithMonthAge(int monthAge, int sex)
{
    return rangeText(referenceRange(Measure::Weight, monthAge, sex));
}

QString BabyGrowthStandard::getBabyHeightStandardWithMonthAge(int monthAge, int sex)
{
    return rangeText(referenceRange(Measure::Height, monthAge, sex));
}

QString BabyGrowthStandard::getBabyHeadCircumferenceStandardWithMonthAge(int monthAge, int sex)
{
    return rangeText(referenceRange(Measure::HeadCircumference, monthAge, sex));
}
