#include "reports/ReportRows.h"

#include "platform/foundation/NumberText.h"
#include "reports/ReportNumberForms.h"
#include "ui/CommonHelp.h"
#include "ui/Localizable.h"

using ReportNumberForms::compareValues;

namespace ReportRows {

namespace {

QString cutByTwo(const QString& text)
{
    return text.left(qMax(0, text.size() - 2));
}

bool tooLong(const QString& value)
{
    return value.size() > 4;
}

} // namespace

QString dataText(const IndicatorEntry& e)
{
    const QString& k = e.key;
    const QString& v = e.value;
    if (k == QLatin1String("weight"))
        return CommonHelp::getStringWeightWithFloatWeight(NumberText::doubleValue(v)) + QStringLiteral("kg");
    if (k == QLatin1String("boneMass") || k == QLatin1String("muscleMass"))
        return v + QStringLiteral("kg");
    if (k == QLatin1String("fatRate") || k == QLatin1String("skeletalMuscle") || k == QLatin1String("waterContent")
        || k == QLatin1String("subcutaneousFatRate") || k == QLatin1String("protein"))
        return v + QStringLiteral("%");
    if (k == QLatin1String("basalMetabolicRate"))
        return cutByTwo(v) + QStringLiteral("kcal");
    if (k == QLatin1String("bodyAge"))
        return cutByTwo(v) + Localizable::text(QStringLiteral("years"));
    if (k == QLatin1String("visceralFatLevel"))
        return cutByTwo(v);
    if (k == QLatin1String("bodyType") || k == QLatin1String("toFatWeight"))
        return QString();
    return v;
}

QString unStandardReminderImage(const QString& key, const IndicatorTexts& t)
{
    QString middle = QStringLiteral("partialHigh");
    auto lowOrHigh = [](const QString& value, const QString& lower) {
        return !lower.isNull() && compareValues(value, lower) < 0 ? QStringLiteral("partialLow")
                                                                  : QStringLiteral("partialHigh");
    };
    if (key == QLatin1String("weight")) {
        if (compareValues(t.weight, t.weightStandardMin) < 0)
            middle = compareValues(t.weight, t.weightPartLowMin) >= 0 ? QStringLiteral("partialLow")
                                                                        : QStringLiteral("seriousShortAge");
        else
            middle = compareValues(t.weight, t.weightPartHighMax) <= 0 ? QStringLiteral("partialHigh")
                                                                         : QStringLiteral("seriousExceedStandard");
    } else if (key == QLatin1String("BMI")) {
        middle = tooLong(t.bmi) ? middle : lowOrHigh(t.bmi, t.bmiStandardMin);
    } else if (key == QLatin1String("skeletalMuscle")) {
        middle = lowOrHigh(t.skeletalMuscle, t.skeletalMuscleStandardMin);
    } else if (key == QLatin1String("waterContent")) {
        middle = lowOrHigh(t.waterContent, t.waterContentStandardMin);
    } else if (key == QLatin1String("subcutaneousFatRate")) {
        middle = lowOrHigh(t.subcutaneousFatRate, t.subcutaneousFatRateStandardMin);
    } else if (key == QLatin1String("boneMass")) {
        middle = lowOrHigh(t.boneMass, t.boneMassStandardMin);
    } else if (key == QLatin1String("fatRate")) {
        if (t.fatRateStandardMin.isNull())
            middle = QStringLiteral("obesity");
        else if (compareValues(t.fatRate, t.fatRateStandardMin) < 0)
            middle = QStringLiteral("partialLean");
        else if (compareValues(t.fatRate, t.fatRatePartFatMax) <= 0)
            middle = QStringLiteral("partialFat");
        else
            middle = QStringLiteral("obesity");
    } else if (key == QLatin1String("visceralFatLevel")) {
        middle = !tooLong(t.visceralFatLevel) && compareValues(t.visceralFatLevel, t.visceralFatLevelPartHighMax) > 0
                     ? QStringLiteral("seriousExceedStandard")
                     : QStringLiteral("partialHigh");
    } else if (key == QLatin1String("basalMetabolicRate") || key == QLatin1String("bodyAge")
               || key == QLatin1String("waistHipRatio")) {
        middle = QStringLiteral("unstandard");
    } else if (key == QLatin1String("protein")) {
        middle = QStringLiteral("partialLow");
    } else if (key == QLatin1String("muscleMass")) {
        middle = t.muscleMassStandardMin.isNull() ? QStringLiteral("partialHigh") : QStringLiteral("unstandard");
    }
    return QStringLiteral("analysisReport_remindIcon_%1.png").arg(middle);
}

bool isEstimated(int scaleType, const QString& key)
{
    static const QStringList estimated{"BMI", "muscleMass", "fatRate", "skeletalMuscle", "waterContent",
                                       "subcutaneousFatRate", "basalMetabolicRate", "bodyAge",
                                       "visceralFatLevel", "boneMass"};
    return (scaleType == 3 || scaleType == -1) && estimated.contains(key);
}

int baseContentHeight(int scaleType, int age, double ratioFloatHeight)
{
    const bool teen = IndicatorJudging::isShortOrderAge(age);
    int height = teen ? 540 : 720;
    switch (scaleType) {
    case 1: height = teen ? 540 : 810; break;
    case 2: height = teen ? 660 : 920; break;
    case 3: case -1: case 7: height = teen ? 490 : 630; break;
    case 4: case 9: height = teen ? 490 : 770; break;
    case 5: height = teen ? 570 : 890; break;
    case 10: height = teen ? 540 : 890; break;
    case 6: height = teen ? 660 : 950; break;
    default: break;
    }
    return height + int(ratioFloatHeight);
}

int panelHeight(const QString& key)
{
    if (key == QLatin1String("BMI") || key == QLatin1String("skeletalMuscle") || key == QLatin1String("protein"))
        return 150;
    if (key == QLatin1String("basalMetabolicRate") || key == QLatin1String("waistHipRatio"))
        return 140;
    if (key == QLatin1String("muscleMass"))
        return 130;
    return 100;
}

QStringList boundaryLabels(const QString& key, const IndicatorTexts& t)
{
    auto percent = [](const QString& bound) { return cutByTwo(bound) + QStringLiteral("%"); };
    if (key == QLatin1String("weight")) {
        QStringList labels;
        for (const QString& bound : {t.weightPartLowMin, t.weightStandardMin, t.weightStandardMax, t.weightPartHighMax})
            labels << CommonHelp::getStringWeightWithFloatWeight(NumberText::doubleValue(bound)) + QStringLiteral("kg");
        return labels;
    }
    if (key == QLatin1String("BMI"))
        return {t.bmiStandardMin, cutByTwo(t.bmiStandardMax)};
    if (key == QLatin1String("fatRate"))
        return {percent(t.fatRateStandardMin), percent(t.fatRateStandardMax), percent(t.fatRatePartFatMax)};
    if (key == QLatin1String("skeletalMuscle"))
        return {percent(t.skeletalMuscleStandardMin), percent(t.skeletalMuscleStandardMax)};
    if (key == QLatin1String("visceralFatLevel"))
        return {cutByTwo(t.visceralFatLevelStandardMax.mid(1)), cutByTwo(t.visceralFatLevelPartHighMax)};
    if (key == QLatin1String("waterContent"))
        return {percent(t.waterContentStandardMin), percent(t.waterContentStandardMax)};
    if (key == QLatin1String("boneMass"))
        return {t.boneMassStandardMin + QStringLiteral("kg"), t.boneMassStandardMax + QStringLiteral("kg")};
    if (key == QLatin1String("subcutaneousFatRate")) {
        const QString lower = t.subcutaneousFatRateStandardMin;
        return {(lower.startsWith(QLatin1Char('0')) ? lower.mid(1) : lower) + QStringLiteral("%"),
                t.subcutaneousFatRateStandardMax + QStringLiteral("%")};
    }
    if (key == QLatin1String("protein"))
        return {percent(t.proteinStandardMin), percent(t.proteinStandardMax)};
    if (key == QLatin1String("muscleMass"))
        return {t.muscleMassStandardMin + QStringLiteral("kg")};
    if (key == QLatin1String("waistHipRatio"))
        return {t.waistHipRatioMax};
    return {};
}

} // namespace ReportRows
