#include "reports/IndicatorJudging.h"

#include "body/CommonHelpBody.h"
#include "body/ScaleTool.h"
#include "platform/foundation/NumberText.h"
#include "reports/ReportBands.h"
#include "reports/ReportNumberForms.h"
#include "ui/CommonHelp.h"
#include "ui/Localizable.h"

#include <initializer_list>

using namespace ReportNumberForms;

namespace {

bool isOneOf(int type, std::initializer_list<int> types)
{
    for (int t : types) {
        if (t == type)
            return true;
    }
    return false;
}

// Texts this long are outside the widths the bands are written for.
bool tooLongForTwoDigits(const QString& text)
{
    return text.size() > 4;
}

ReportBand band(double lower, double upper)
{
    return {NumberText::oneDecimal(lower), NumberText::oneDecimal(upper)};
}

QString twoDecimals(double v)
{
    return NumberText::format("%.2f", v);
}

} // namespace

IndicatorJudging::IndicatorJudging(const ReportInputs& inputs, int age)
    : m_inputs(inputs)
    , m_age(age)
    , m_scaleType(NumberText::intValue(inputs.value(ReportInputs::ScaleType)))
    , m_male(inputs.isMale())
{
    if (isShortOrderAge(age)) {
        judgeWeight();
        judgeBMI();
        judgeFatRate();
        judgeBasalMetabolicRate();
        if (!isOneOf(m_scaleType, {3, -1, 4, 7, 9}))
            judgeSubcutaneousFatRate();
        judgeWaterContent();
        judgeWaistHipRatioStep();
        judgeAdvanced();
        return;
    }
    judgeAdvanced();
    judgeWeight();
    judgeBMI();
    judgeFatRate();
    if (isOneOf(m_scaleType, {1, 2, 4, 5, 6, 9, 10}))
        judgeProtein();
    judgeBasalMetabolicRate();
    if (!isOneOf(m_scaleType, {3, -1, 4, 7, 9}))
        judgeSubcutaneousFatRate();
    if (!isOneOf(m_scaleType, {3, -1, 7}))
        judgeVisceralFatLevel();
    judgeWaterContent();
    judgeBoneMass();
    judgeSkeletalMuscle();
    if (isOneOf(m_scaleType, {1, 2, 4, 5, 6, 9, 10}))
        judgeMuscleMass();
    judgeBodyAge();
    judgeWaistHipRatioStep();
}

QString IndicatorJudging::titleFor(const QString& key)
{
    if (key == QLatin1String("BMI"))
        return key;
    if (key == QLatin1String("waistHipRatio"))
        return QStringLiteral("腰臀比");
    static const QHash<QString, QString> textKeys = {
        {QStringLiteral("weight"), QStringLiteral("weight")},
        {QStringLiteral("fatRate"), QStringLiteral("bodyfat")},
        {QStringLiteral("skeletalMuscle"), QStringLiteral("bonemuscle fat")},
        {QStringLiteral("visceralFatLevel"), QStringLiteral("visfat")},
        {QStringLiteral("basalMetabolicRate"), QStringLiteral("bmr")},
        {QStringLiteral("waterContent"), QStringLiteral("water")},
        {QStringLiteral("boneMass"), QStringLiteral("bone")},
        {QStringLiteral("bodyAge"), QStringLiteral("bodyage")},
        {QStringLiteral("subcutaneousFatRate"), QStringLiteral("subfat")},
        {QStringLiteral("protein"), QStringLiteral("protein")},
        {QStringLiteral("muscleMass"), QStringLiteral("muscle")},
        {QStringLiteral("toFatWeight"), QStringLiteral("noFatWeight")},
        {QStringLiteral("bodyType"), QStringLiteral("bodyType")},
    };
    return Localizable::text(textKeys.value(key, key));
}

void IndicatorJudging::add(bool inBand, const QString& key, const QString& value)
{
    (inBand ? m_standard : m_unStandard).append({titleFor(key), key, value});
}

double IndicatorJudging::number(ReportInputs::ValueSlot slot) const
{
    return double(NumberText::floatValue(m_inputs.value(slot)));
}

void IndicatorJudging::judgeAdvanced()
{
    if (!isOneOf(m_scaleType, {2, 5, 6, 10}))
        return;
    if (isOneOf(m_scaleType, {2, 6}))
        judgeBodyType();
    judgeToFatWeight();
}

void IndicatorJudging::judgeWeight()
{
    const QString value = m_inputs.value(ReportInputs::Weight);
    const float height = NumberText::floatValue(m_inputs.user(ReportInputs::Height));
    const double standard = double(CommonHelp::getUserStandardWeightWithHeight(height, m_male ? 1 : 0));
    m_texts.weight = weightForm(value);
    m_texts.weightStandardMin = weightForm(twoDecimals(0.9 * standard));
    m_texts.weightStandardMax = weightForm(twoDecimals(1.1 * standard));
    m_texts.weightPartLowMin = weightForm(twoDecimals(0.8 * standard));
    m_texts.weightPartHighMax = weightForm(twoDecimals(1.2 * standard));
    add(isWithin(m_texts.weight, m_texts.weightStandardMin, m_texts.weightStandardMax),
        QStringLiteral("weight"), value);
}

void IndicatorJudging::judgeBMI()
{
    const QString value = m_inputs.value(ReportInputs::BMI);
    const ReportBand band = ReportBands::bmi();
    m_texts.bmiStandardMin = band.lower;
    m_texts.bmiStandardMax = band.upper;
    m_texts.bmi = value;
    bool inBand = false;
    if (!tooLongForTwoDigits(value)) {
        m_texts.bmi = twoDigitForm(value);
        inBand = isWithin(m_texts.bmi, band.lower, band.upper);
    }
    add(inBand, QStringLiteral("BMI"), value);
}

bool IndicatorJudging::judgeTwoDigitBand(const QString& key, const QString& value, const ReportBand& band,
                                         QString& valueText, QString& lowerText, QString& upperText)
{
    valueText = value;
    bool inBand = false;
    if (!tooLongForTwoDigits(value)) {
        valueText = twoDigitForm(value);
        lowerText = band.lower;
        upperText = band.upper;
        inBand = isWithin(valueText, band.lower, band.upper);
    }
    add(inBand, key, value);
    return inBand;
}

void IndicatorJudging::judgeFatRate()
{
    const QString value = m_inputs.value(ReportInputs::BodyFat);
    judgeTwoDigitBand(QStringLiteral("fatRate"), value, ReportBands::fatRate(m_male), m_texts.fatRate,
                      m_texts.fatRateStandardMin, m_texts.fatRateStandardMax);
    if (!m_texts.fatRateStandardMin.isNull())
        m_texts.fatRatePartFatMax = ReportBands::fatRatePartFatMax(m_male);
}

void IndicatorJudging::judgeSkeletalMuscle()
{
    judgeTwoDigitBand(QStringLiteral("skeletalMuscle"), m_inputs.value(ReportInputs::Muscle),
                      ReportBands::skeletalMuscle(m_male), m_texts.skeletalMuscle,
                      m_texts.skeletalMuscleStandardMin, m_texts.skeletalMuscleStandardMax);
}

void IndicatorJudging::judgeVisceralFatLevel()
{
    const QString value = m_inputs.value(ReportInputs::VisceralFat);
    m_texts.visceralFatLevelStandardMax = QStringLiteral("09.0");
    m_texts.visceralFatLevelPartHighMax = QStringLiteral("14.0");
    m_texts.visceralFatLevel = value;
    bool inBand = false;
    if (!tooLongForTwoDigits(value)) {
        m_texts.visceralFatLevel = twoDigitForm(value);
        inBand = compareValues(m_texts.visceralFatLevel, m_texts.visceralFatLevelStandardMax) <= 0;
    }
    add(inBand, QStringLiteral("visceralFatLevel"), value);
}

void IndicatorJudging::judgeBasalMetabolicRate()
{
    const QString value = m_inputs.value(ReportInputs::BasalMetabolicRate);
    const float height = NumberText::floatValue(m_inputs.user(ReportInputs::Height));
    const double standard = CommonHelp::getBasalMetabolicRateStandardValueWithHeight(
        double(height), number(ReportInputs::Weight), m_inputs.sex(), m_age);
    m_texts.basalMetabolicRateStandard = sixCharacterForm(NumberText::oneDecimal(standard));
    m_texts.basalMetabolicRate = value;
    bool inBand = false;
    if (value.size() <= 6) {
        m_texts.basalMetabolicRate = sixCharacterForm(value);
        inBand = compareValues(m_texts.basalMetabolicRate, m_texts.basalMetabolicRateStandard) >= 0;
    }
    add(inBand, QStringLiteral("basalMetabolicRate"), value);
}

void IndicatorJudging::judgeWaterContent()
{
    const QString value = m_inputs.value(ReportInputs::Water);
    m_texts.waterContent = value;
    bool inBand = false;
    if (!tooLongForTwoDigits(value)) {
        m_texts.waterContent = twoDigitForm(value);
        m_texts.waterContentStandardMin = NumberText::oneDecimal(m_male ? 55.0 : 45.0);
        m_texts.waterContentStandardMax = NumberText::oneDecimal(m_male ? 65.0 : 60.0);
        // Above the band still counts as standard; the maximum is only drawn.
        inBand = compareValues(m_texts.waterContent, m_texts.waterContentStandardMin) >= 0;
    }
    add(inBand, QStringLiteral("waterContent"), value);
}

void IndicatorJudging::judgeBoneMass()
{
    const QString value = m_inputs.value(ReportInputs::Bone);
    m_texts.boneMass = value;
    bool inBand = false;
    if (value.size() <= 3) {
        const ReportBand band = ReportBands::boneMass(m_male, number(ReportInputs::Weight));
        m_texts.boneMassStandardMin = band.lower;
        m_texts.boneMassStandardMax = band.upper;
        inBand = isWithin(value, band.lower, band.upper);
    }
    add(inBand, QStringLiteral("boneMass"), value);
}

void IndicatorJudging::judgeBodyAge()
{
    const QString value = m_inputs.value(ReportInputs::BodyAge);
    const QString ageText = NumberText::format("%d.0", m_age);
    m_texts.bodyAge = value;
    bool inBand = false;
    if (!tooLongForTwoDigits(value)) {
        m_texts.bodyAge = twoDigitForm(value);
        // Only a body younger than its years is in band.
        inBand = tooLongForTwoDigits(ageText) || compareValues(twoDigitForm(ageText), m_texts.bodyAge) > 0;
    }
    add(inBand, QStringLiteral("bodyAge"), value);
}

void IndicatorJudging::judgeSubcutaneousFatRate()
{
    const ReportBand bounds = m_male ? ReportBand{QStringLiteral("08.6"), NumberText::oneDecimal(16.7)}
                                     : band(18.5, 26.7);
    judgeTwoDigitBand(QStringLiteral("subcutaneousFatRate"), m_inputs.value(ReportInputs::SubcutaneousFat), bounds,
                      m_texts.subcutaneousFatRate, m_texts.subcutaneousFatRateStandardMin,
                      m_texts.subcutaneousFatRateStandardMax);
}

void IndicatorJudging::judgeWaistHipRatioStep()
{
    const int waistline = NumberText::intValue(m_inputs.user(ReportInputs::Waistline));
    const float hip = NumberText::floatValue(m_inputs.user(ReportInputs::Hip));
    // Without a hip there is no ratio to judge, as without a waistline.
    if (waistline == 0 || !(hip > 0)) {
        m_ratioFloatHeight = 0;
        return;
    }
    const float ratio = NumberText::floatValue(m_inputs.user(ReportInputs::Waistline)) / hip;
    const QString value = twoDecimals(double(ratio));
    m_texts.waistHipRatio = value;
    bool inBand = false;
    if (!tooLongForTwoDigits(value)) {
        m_texts.waistHipRatio = twoDigitForm(value);
        m_texts.waistHipRatioMax = twoDecimals(m_male ? 0.90 : 0.80);
        inBand = compareValues(m_texts.waistHipRatio, m_texts.waistHipRatioMax) <= 0;
    }
    add(inBand, QStringLiteral("waistHipRatio"), value);
    m_ratioFloatHeight = 45.0;
}

void IndicatorJudging::judgeProtein()
{
    const bool inBand = ScaleTool::judgeProteinStandardWithMData(
        m_inputs.measuredData, m_inputs.userInfo,
        [this](const QString& protein, const QString& lower, const QString& upper) {
            m_texts.protein = protein;
            m_texts.proteinStandardMin = lower;
            m_texts.proteinStandardMax = upper;
        });
    m_texts.proteinInBand = inBand;
    add(inBand, QStringLiteral("protein"), m_texts.protein);
}

void IndicatorJudging::judgeMuscleMass()
{
    const double weight = number(ReportInputs::Weight);
    double muscle = number(ReportInputs::Sinew);
    if (NumberText::intValue(m_inputs.value(ReportInputs::Sinew)) == 0) {
        const float w = float(weight);
        muscle = double(w - w * float(number(ReportInputs::BodyFat)) / 100 - float(number(ReportInputs::Bone)));
    }
    const QString value = NumberText::oneDecimal(muscle);
    m_texts.muscleMass = value;
    bool inBand = false;
    if (!tooLongForTwoDigits(value)) {
        const double h = double(NumberText::floatValue(m_inputs.user(ReportInputs::Height)));
        const double first = m_male ? 160 : 150;
        const double second = m_male ? 170 : 160;
        ReportBand bounds;
        if (h < first)
            bounds = m_male ? band(38.5, 46.5) : band(29.1, 34.7);
        else if (h <= second)
            bounds = m_male ? band(44.0, 52.4) : band(32.9, 37.5);
        else
            bounds = m_male ? band(49.4, 59.4) : band(36.5, 42.5);
        m_texts.muscleMass = twoDigitForm(value);
        m_texts.muscleMassStandardMin = bounds.lower;
        m_texts.muscleMassStandardMax = bounds.upper;
        // Above the band still counts as standard; the maximum is only drawn.
        inBand = compareValues(m_texts.muscleMass, bounds.lower) >= 0;
    }
    add(inBand, QStringLiteral("muscleMass"), value);
}

void IndicatorJudging::judgeToFatWeight()
{
    double fatFree = number(ReportInputs::FatFreeWeight);
    if (NumberText::intValue(m_inputs.value(ReportInputs::FatFreeWeight)) == 0) {
        const float w = float(number(ReportInputs::Weight));
        fatFree = double(w - w * float(number(ReportInputs::BodyFat)) / 100);
    }
    m_texts.toFatWeight = NumberText::oneDecimal(fatFree);
    m_advanced.append({titleFor(QStringLiteral("toFatWeight")), QStringLiteral("toFatWeight"), m_texts.toFatWeight});
}

void IndicatorJudging::judgeBodyType()
{
    const int type = ScaleTool::judgeFatRateLevelWithSex(m_inputs.sex(), number(ReportInputs::BMI),
                                                         number(ReportInputs::BodyFat));
    m_texts.bodyType = ScaleTool::getBodyShapeDescriptionWithBodyType(type);
    m_advanced.append({titleFor(QStringLiteral("bodyType")), QStringLiteral("bodyType"), m_texts.bodyType});
}
