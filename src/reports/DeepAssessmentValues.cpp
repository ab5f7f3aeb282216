#include "reports/DeepAssessmentValues.h"

#include "body/CommonHelpBody.h"
#include "body/ScaleTool.h"
#include "platform/foundation/NumberText.h"
#include "reports/ReportBands.h"
#include "reports/ReportNumberForms.h"
#include "ui/CommonHelp.h"

#include <cmath>

using namespace ReportNumberForms;

namespace DeepAssessmentValues {

namespace {

double number(const QString& text)
{
    return double(NumberText::floatValue(text));
}

QString level(int value)
{
    return NumberText::integer(value);
}

} // namespace

int scoreLevel(double score)
{
    if (score < 60)
        return 3;
    if (score < 80)
        return 2;
    if (score < 90)
        return 1;
    return 0;
}

QString controlText(const QString& value, const QString& unit)
{
    if (value.isNull())
        return QStringLiteral("无需控制");
    return (NumberText::doubleValue(value) > 0 ? QStringLiteral("+") : QString()) + value + unit;
}

int bodyTypeCell(int bodyType)
{
    static const int cells[] = {0, 8, 6, 4, 3, 2, 1, 7, 5};
    return bodyType >= 1 && bodyType <= 9 ? cells[bodyType - 1] : 0;
}

int threeLevel(const QString& value, const QString& lower, const QString& upper)
{
    if (value.size() >= 5)
        return 2;
    const QString padded = twoDigitForm(value);
    if (isWithin(padded, lower, upper))
        return 1;
    return compareValues(padded, lower) < 0 ? 0 : 2;
}

void setControlWeight(ResultDic& result, int gender, double height, double weight, double fatRate)
{
    const double standard = double(CommonHelp::getUserStandardWeightWithHeight(float(height), gender));
    const double ideal = gender == 0 ? 22.0 : 15.0;
    result.insert(QStringLiteral("fatWeight"), NumberText::oneDecimal(fatRate * weight / 100));
    if (fatRate > 1.01 * ideal && weight > standard) {
        const double fatLoss = (ideal - fatRate) * weight / 100;
        const double muscleGain = double(std::fabs(float(fatLoss / 3)));
        result.insert(QStringLiteral("fatControl"), NumberText::oneDecimal(fatLoss));
        result.insert(QStringLiteral("muscaleControl"), NumberText::oneDecimal(muscleGain));
        result.insert(QStringLiteral("weightControl"), NumberText::oneDecimal(fatLoss + muscleGain));
    } else if (fatRate < ideal && weight < standard - 1) {
        const double gain = standard - weight;
        result.insert(QStringLiteral("weightControl"), NumberText::oneDecimal(gain));
        result.insert(QStringLiteral("muscaleControl"), NumberText::oneDecimal(2 * gain / 3));
        result.insert(QStringLiteral("fatControl"), NumberText::oneDecimal(gain / 3));
    }
}

ResultDic compute(const ReportInputs& in, int age)
{
    ResultDic result;
    const int gender = in.sex();
    const bool male = gender == 1;
    const QString weightText = in.value(ReportInputs::Weight);
    const double weight = number(weightText);
    const double fatRate = number(in.value(ReportInputs::BodyFat));
    const double height = number(in.user(ReportInputs::Height));

    result.insert(QStringLiteral("weight"), CommonHelp::getStringWeightWithFloatWeight(weight));
    result.insert(QStringLiteral("bodyfat"), in.value(ReportInputs::BodyFat));
    result.insert(QStringLiteral("muscle"), in.value(ReportInputs::Muscle));

    setControlWeight(result, gender, height, number(result.value(QStringLiteral("weight"))), fatRate);

    // Muscle.
    double muscleMass = number(in.value(ReportInputs::Sinew));
    if (NumberText::intValue(in.value(ReportInputs::Sinew)) == 0)
        muscleMass = weight - weight * fatRate / 100 - number(in.value(ReportInputs::Bone));
    result.insert(QStringLiteral("muscleMass"), NumberText::oneDecimal(muscleMass));
    static const char* const muscleVerdicts[] = {"肌肉比率低", "肌肉比率标准", "肌肉比率高"};
    const ReportBand muscleBand = ReportBands::skeletalMuscle(male);
    result.insert(QStringLiteral("muscleType"),
                  QString::fromUtf8(muscleVerdicts[threeLevel(in.value(ReportInputs::Muscle),
                                                              muscleBand.lower, muscleBand.upper)]));

    // Fat figures. Without a waistline, or a hip to divide by, there is no ratio.
    const ReportBand bmi = ReportBands::bmi();
    result.insert(QStringLiteral("BMIType"), level(threeLevel(in.value(ReportInputs::BMI), bmi.lower, bmi.upper)));
    const float hip = NumberText::floatValue(in.user(ReportInputs::Hip));
    float ratio = 0;
    if (NumberText::intValue(in.user(ReportInputs::Waistline)) != 0 && hip > 0)
        ratio = NumberText::floatValue(in.user(ReportInputs::Waistline)) / hip;
    result.insert(QStringLiteral("hipType"),
                  level(threeLevel(NumberText::format("%.2f", double(ratio)),
                                   NumberText::format("%.2f", male ? 0.70 : 0.60),
                                   NumberText::format("%.2f", male ? 0.90 : 0.80))));

    // Nutrition.
    const bool proteinInBand = ScaleTool::judgeProteinStandardWithMData(
        in.measuredData, in.userInfo, [](const QString&, const QString&, const QString&) {});
    result.insert(QStringLiteral("proteinType"), level(proteinInBand ? 1 : 0));
    const QString bone = in.value(ReportInputs::Bone);
    int saltType = 1;
    if (bone.size() < 4) {
        const ReportBand boneBand = ReportBands::boneMass(male, weight);
        saltType = compareValues(bone, boneBand.lower) < 0 ? 0 : 1;
    }
    result.insert(QStringLiteral("saltType"), level(saltType));
    const ReportBand fatBand = ReportBands::fatRate(male);
    result.insert(QStringLiteral("bodyFatType"),
                  level(threeLevel(in.value(ReportInputs::BodyFat), fatBand.lower, fatBand.upper)));

    // Energy.
    const QString standardRate = sixCharacterForm(NumberText::oneDecimal(
        CommonHelp::getBasalMetabolicRateStandardValueWithHeight(height, weight, gender, age)));
    const QString rate = in.value(ReportInputs::BasalMetabolicRate);
    const bool aboveStandard = rate.size() >= 7 || compareValues(sixCharacterForm(rate), standardRate) > 0;
    result.insert(QStringLiteral("baselMetabolicRateType"), level(aboveStandard ? 1 : 0));
    const QString ageText = NumberText::format("%d.0", age);
    const QString bodyAge = in.value(ReportInputs::BodyAge);
    int bodyAgeType = 1;
    if (ageText.size() < 5 && bodyAge.size() < 5)
        bodyAgeType = compareValues(twoDigitForm(ageText), twoDigitForm(bodyAge)) > 0 ? 1 : 2;
    result.insert(QStringLiteral("bodyAgeType"), level(bodyAgeType));

    result.insert(QStringLiteral("bodyType"),
                  level(ScaleTool::judgeFatRateLevelWithSex(gender, number(in.value(ReportInputs::BMI)), fatRate)));

    const double score = number(in.score);
    result.insert(QStringLiteral("healthScore"), CommonHelp::getStringWeightWithFloatWeight(score));
    result.insert(QStringLiteral("healthLevel"), level(scoreLevel(score)));
    return result;
}

} // namespace DeepAssessmentValues
