#include "history/HistoryRowLayout.h"

namespace HistoryRowLayout {

using V = HistoryIndicatorValues;
using Band = HistoryIndicatorValues::AgeBand;

QList<Row> rowsForScaleType(int scaleType)
{
    switch (scaleType) {
    case 1:
        return {V::Weight, V::BMI, V::BodyFat, V::Protein, V::BasalMetabolism, V::SubcutaneousFat, V::VisceralFat,
                V::BodyWater, V::BoneMass, V::SkeletalMuscle, V::MuscleMass, V::BodyAge};
    case 2:
    case 6:
        return {V::BodyType, V::Weight, V::FatFreeWeight, V::BMI, V::BodyFat, V::Protein, V::BasalMetabolism,
                V::SubcutaneousFat, V::VisceralFat, V::BodyWater, V::BoneMass, V::SkeletalMuscle, V::MuscleMass,
                V::BodyAge};
    case 3:
    case 7:
    case -1:
        return {V::Weight, V::BMI, V::BodyFat, V::BasalMetabolism, V::BodyWater, V::BoneMass, V::SkeletalMuscle,
                V::BodyAge};
    case 4:
    case 9:
        return {V::Weight, V::BMI, V::BodyFat, V::Protein, V::BasalMetabolism, V::VisceralFat, V::BodyWater,
                V::BoneMass, V::SkeletalMuscle, V::MuscleMass, V::BodyAge};
    case 5:
    case 10:
        return {V::Weight, V::FatFreeWeight, V::BMI, V::BodyFat, V::Protein, V::BasalMetabolism, V::SubcutaneousFat,
                V::VisceralFat, V::BodyWater, V::BoneMass, V::SkeletalMuscle, V::MuscleMass, V::BodyAge};
    default:
        return {V::Weight, V::BMI, V::BodyFat, V::BasalMetabolism, V::SubcutaneousFat, V::VisceralFat, V::BodyWater,
                V::BoneMass, V::SkeletalMuscle, V::BodyAge};
    }
}

double contentHeight(int scaleType, bool fourInchScreen)
{
    const double screenHeight = fourInchScreen ? 568 : 480;
    switch (scaleType) {
    case 1:
        return fourInchScreen ? 590 : 520;
    case 2:
    case 6:
        return fourInchScreen ? 670 : 580;
    case 3:
    case 7:
    case -1:
        return screenHeight - 64;
    case 4:
    case 9:
        return fourInchScreen ? 580 : 490;
    case 5:
    case 10:
        return fourInchScreen ? 640 : 550;
    default:
        return screenHeight - 44;
    }
}

AgeAction ageAction(Row row, Band band)
{
    if (row == V::Weight || row == V::WaistHipRatio)
        return AgeAction::Nothing;
    // The youngest band each row shows from.
    Band showsFrom = Band::Adult;
    switch (row) {
    case V::BMI:
        showsFrom = Band::Child;
        break;
    case V::BodyFat:
    case V::SubcutaneousFat:
    case V::BodyWater:
    case V::BasalMetabolism:
    case V::BodyType:
    case V::FatFreeWeight:
        showsFrom = Band::Teenager;
        break;
    default:
        break;
    }
    return int(band) >= int(showsFrom) ? AgeAction::Restore : AgeAction::Dim;
}

} // namespace HistoryRowLayout
