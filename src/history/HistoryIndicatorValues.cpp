#include "history/HistoryIndicatorValues.h"

#include "body/CommonHelpBody.h"
#include "body/ScaleTool.h"
#include "platform/foundation/NumberText.h"
#include "ui/CommonHelp.h"
#include "ui/Localizable.h"

#include <initializer_list>

namespace {

using Row = HistoryIndicatorValues::Row;
using Level = HistoryIndicatorValues::Level;
using Band = HistoryIndicatorValues::AgeBand;

enum Slot {
    Bmr = 2, Subfat = 3, WeightSlot = 4, BmiSlot = 5, Bodyfat = 6, Visfat = 7, Water = 8, Bodyage = 9,
    Muscle = 10, Bone = 11, ScaleType = 12, Height = 13, Gender = 15, Category = 16, Waist = 18, Hip = 19,
    FatFree = 23, ProteinSlot = 24, Sinew = 25
};

QString slotText(const QStringList& entry, int slot)
{
    return slot < entry.size() ? entry.at(slot) : QString();
}

float slotValue(const QStringList& entry, int slot)
{
    return NumberText::floatValue(slotText(entry, slot));
}

int slotInt(const QStringList& entry, int slot)
{
    return NumberText::intValue(slotText(entry, slot));
}

Level standardIf(bool standard)
{
    return standard ? Level::Standard : Level::Warning;
}

bool within(double v, double low, double high)
{
    return v >= low && v <= high;
}

bool boneStandard(bool male, double weight, double bone)
{
    if (male) {
        if (weight <= 60)
            return within(bone, 24, 26);
        if (weight <= 75)
            return within(bone, 28, 30);
        return within(bone, 31, 33);
    }
    if (weight <= 45)
        return within(bone, 17, 19);
    if (weight <= 60)
        return within(bone, 21, 23);
    return within(bone, 24, 26);
}

double muscleMassBound(int sex, int height)
{
    const int column = height < 160 ? 0 : height <= 170 ? 1 : 2;
    const double male[] = {38.5, 44.0, 49.4};
    const double female[] = {29.1, 32.9, 59.4};
    return sex == 1 ? male[column] : female[column];
}

} // namespace

HistoryIndicatorValues::AgeBand HistoryIndicatorValues::bandOf(const QStringList& entry, int age)
{
    if (slotInt(entry, Category) == 1)
        return AgeBand::Baby;
    if (age > 3 && age <= 10)
        return AgeBand::Child;
    if (age > 10 && age < 18)
        return AgeBand::Teenager;
    return AgeBand::Adult;
}

HistoryIndicatorValues HistoryIndicatorValues::judge(const QStringList& entry, int age)
{
    HistoryIndicatorValues v;
    RowShow* rows = v.m_rows;
    const int sex = slotInt(entry, Gender);
    const bool male = sex == 1;
    const double height = slotValue(entry, Height);
    const double weight = slotValue(entry, WeightSlot);
    const double fat = slotValue(entry, Bodyfat);
    const double water = slotValue(entry, Water);
    const double bone = slotValue(entry, Bone);
    const double bmi = slotValue(entry, BmiSlot);

    // Stored values below 1 count as not stored; the panel then works them out.
    const bool proteinStored = slotInt(entry, ProteinSlot) != 0;
    const double protein = proteinStored ? slotValue(entry, ProteinSlot) : 100 - fat - water - (bone / 10) / weight * 100;
    const double muscleMass = slotInt(entry, Sinew) != 0 ? slotValue(entry, Sinew) : weight - weight * fat / 100 - bone / 10;
    const double fatFree = slotInt(entry, FatFree) != 0 ? slotValue(entry, FatFree) : weight - weight * fat / 100;

    rows[BasalMetabolism].text = NumberText::format("%0.0fkcal", double(slotValue(entry, Bmr) * 10));
    rows[SubcutaneousFat].text = slotText(entry, Subfat) + "%";
    rows[BMI].text = slotText(entry, BmiSlot);
    rows[BodyFat].text = slotText(entry, Bodyfat) + "%";
    rows[VisceralFat].text = slotText(entry, Visfat);
    rows[BodyWater].text = slotText(entry, Water) + "%";
    rows[BodyAge].text = Localizable::text(QStringLiteral("HistoryViewController_age"), QStringLiteral("%@"))
                             .replace(QStringLiteral("%@"), slotText(entry, Bodyage));
    rows[SkeletalMuscle].text = slotText(entry, Muscle) + "%";
    rows[Weight].text = CommonHelp::getStringWeightWithFloatWeight(weight) + "kg";
    rows[BoneMass].text = NumberText::format("%0.1fkg", bone / 10);
    rows[Protein].text = NumberText::format("%.1f%%", protein);
    rows[MuscleMass].text = NumberText::format("%.1fkg", muscleMass);
    rows[FatFreeWeight].text = NumberText::format("%.1fkg", fatFree);
    rows[BodyType].text =
        ScaleTool::getBodyShapeDescriptionWithBodyType(ScaleTool::judgeFatRateLevelWithSex(sex, bmi, fat));

    v.m_band = bandOf(entry, age);
    auto zero = [rows](std::initializer_list<Row> which) {
        for (Row r : which)
            rows[r].text = QStringLiteral("0");
    };
    switch (v.m_band) {
    case AgeBand::Baby:
        zero({BasalMetabolism, SubcutaneousFat, BMI, BodyFat, VisceralFat, BodyWater, BodyAge, SkeletalMuscle, BoneMass});
        break;
    case AgeBand::Child:
        zero({BasalMetabolism, SubcutaneousFat, BodyFat, VisceralFat, BodyWater, BodyAge, SkeletalMuscle, BoneMass});
        break;
    case AgeBand::Teenager:
        zero({VisceralFat, BodyAge, SkeletalMuscle, BoneMass});
        break;
    case AgeBand::Adult:
        break;
    }

    if (v.m_band == AgeBand::Teenager || v.m_band == AgeBand::Adult) {
        const double standardWeight = male ? (height - 80) * 0.7 : (1.37 * height - 110) * 0.45;
        rows[Weight].level = standardIf(within(weight, 0.9 * standardWeight, 1.1 * standardWeight));
        rows[BMI].level = standardIf(within(bmi, 18.5, 25));
        rows[BodyFat].level = standardIf(male ? within(fat, 11, 21) : within(fat, 21, 31));
        rows[BasalMetabolism].level = standardIf(
            slotValue(entry, Bmr) * 10 >= CommonHelp::getBasalMetabolicRateStandardValueWithHeight(height, weight, sex, age));
        const double subfat = slotValue(entry, Subfat);
        rows[SubcutaneousFat].level = standardIf(male ? within(subfat, 8.6, 16.7) : within(subfat, 18.5, 26.7));
        rows[BodyWater].level = standardIf(male ? within(water, 55, 65) : within(water, 45, 60));
    }
    if (v.m_band == AgeBand::Adult) {
        const double visfat = slotValue(entry, Visfat);
        rows[VisceralFat].level = standardIf(visfat > 0 && visfat <= 9);
        rows[BoneMass].level = standardIf(boneStandard(male, weight, bone));
        const double muscle = slotValue(entry, Muscle);
        rows[SkeletalMuscle].level = standardIf(male ? within(muscle, 49, 59) : within(muscle, 40, 50));
        const double bodyAge = slotValue(entry, Bodyage);
        rows[BodyAge].level = standardIf(bodyAge < age && bodyAge > 0 && fat > 5);
    }
    if (v.m_band == AgeBand::Teenager) {
        const int scaleType = slotInt(entry, ScaleType);
        if (scaleType == 3 || scaleType == 7 || scaleType == -1) {
            rows[SubcutaneousFat].text = QStringLiteral("0");
            rows[SubcutaneousFat].level = Level::Dim;
            v.m_subcutaneousName = NameShade::Dim;
        } else {
            v.m_subcutaneousName = NameShade::Plain;
        }
    }

    // Judged at every age.
    if (sex == 1 || sex == 0) {
        const double low = male ? 16 : 14;
        rows[Protein].level = standardIf(proteinStored ? protein >= low : within(protein, low, low + 2));
    }
    rows[FatFreeWeight].level = Level::Standard;
    rows[MuscleMass].level =
        (sex == 1 || sex == 0) ? standardIf(muscleMass >= muscleMassBound(sex, slotInt(entry, Height))) : Level::Standard;
    const QString& type = rows[BodyType].text;
    rows[BodyType].level = standardIf(type == Localizable::text(QStringLiteral("standand"), QString())
                                      || type == Localizable::text(QStringLiteral("standandMuscle"), QString())
                                      || type == Localizable::text(QStringLiteral("superMuscle"), QString()));

    v.m_withoutComposition = fat <= 5;
    if (v.m_withoutComposition) {
        const QString none = QStringLiteral("--");
        rows[BodyAge].text = none;
        rows[BodyType] = {Localizable::text(QStringLiteral("HistoryViewController_notknow"), QString()), Level::Warning};
        rows[FatFreeWeight] = {none, Level::Warning};
        rows[Protein] = {none, Level::Warning};
        rows[MuscleMass] = {none, Level::Warning};
        const bool young = v.m_band == AgeBand::Baby || age <= 10;
        rows[BasalMetabolism] = {none, young ? Level::Dim : Level::Warning};
        if (v.m_band == AgeBand::Baby)
            rows[BMI].text = none;
        for (Row r : {BoneMass, SkeletalMuscle, BodyWater, VisceralFat, BodyFat, SubcutaneousFat})
            rows[r].text = none;
    }

    // A waist or hip of 0 has no ratio to show.
    if (v.m_band != AgeBand::Baby) {
        const double hip = slotValue(entry, Hip);
        if (slotInt(entry, Waist) == 0 || hip == 0) {
            rows[WaistHipRatio].text = QStringLiteral("0");
        } else {
            rows[WaistHipRatio].text = NumberText::format("%.2f", slotValue(entry, Waist) / hip);
            v.m_waistHipShown = true;
        }
        const double ratio = NumberText::doubleValue(rows[WaistHipRatio].text);
        rows[WaistHipRatio].level = standardIf(ratio < (male ? 0.9 : 0.8));
    }
    return v;
}
