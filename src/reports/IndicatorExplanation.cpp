#include "reports/IndicatorExplanation.h"

#include "reports/ReportNumberForms.h"
#include "reports/ReportRows.h"
#include "ui/Localizable.h"

using ReportNumberForms::compareValues;

namespace IndicatorExplanation {

namespace {

QString text(const char* key)
{
    return Localizable::text(QLatin1String(key));
}

struct Band
{
    const char* textKey;
    const char* mark;
    int offset;
    bool centred = false;
};

void apply(ExplanationPanel& panel, const Band& band, const char* closingKey = nullptr)
{
    panel.text = text(band.textKey) + (closingKey ? text(closingKey) : QString());
    panel.mark = QLatin1String(band.mark);
    panel.markOffset = band.offset;
    panel.centred = band.centred;
}

void withBar(ExplanationPanel& panel, const char* image, int width, int bands)
{
    panel.barImage = QLatin1String(image);
    panel.barWidth = width;
    panel.bands = bands;
    panel.textFrame = QRect(10, 50, 300, panel.height - 50);
}

// Below, within (both bounds included) and above: the three-band panels.
Band threeBands(const QString& v, const QString& min, const QString& max, const Band& low, const Band& mid,
                const Band& high)
{
    if (compareValues(v, min) < 0)
        return low;
    if (compareValues(v, max) > 0)
        return high;
    return mid;
}

struct BodyType
{
    const char* nameKey;
    const char* textKey;
    const char* figure;
    QColor badge;
};

const BodyType kBodyTypes[] = {
    {"fit", "AnalysisReportViewController_fit", "analysisReport_leanType.png", QColor(151, 88, 160)},
    {"noSport", "AnalysisReportViewController_noSport", "analysisReport_lackMovementType.png", QColor(151, 88, 160)},
    {"hiddenFat", "AnalysisReportViewController_hiddenFat", "analysisReport_lnvisibleObesity.png", QColor(255, 192, 40)},
    {"fitMuscle", "AnalysisReportViewController_fitMuscle", "analysisReport_leanMuscleType.png", QColor(151, 88, 160)},
    {"standand", "AnalysisReportViewController_standand", "analysisReport_standardType.png", QColor(89, 184, 23)},
    {"bigFat", "AnalysisReportViewController_bigFat", "analysisReport_obesityType.png", QColor(255, 192, 40)},
    {"moreFat", "AnalysisReportViewController_moreFat", "analysisReport_smallObesityType.png", QColor(255, 192, 40)},
    {"standandMuscle", "AnalysisReportViewController_standandMuscleType", "analysisReport_standardTypeMuscle.png",
     QColor(89, 184, 23)},
    {"superMuscle", "AnalysisReportViewController_superMuscle", "analysisReport_veryMuscular.png", QColor(89, 184, 23)},
};

} // namespace

QString standardMetabolicRateText(const QString& standard)
{
    QString shown = standard.left(qMax(0, int(standard.size()) - 2)) + QStringLiteral("kcal");
    int zeros = 0;
    while (zeros < 3 && zeros < shown.size() && shown.at(zeros) == QLatin1Char('0'))
        ++zeros;
    return shown.mid(zeros);
}

ExplanationPanel panelFor(const QString& key, const IndicatorTexts& t, bool male)
{
    ExplanationPanel panel;
    panel.height = ReportRows::panelHeight(key);
    if (key == QLatin1String("weight")) {
        withBar(panel, "analysisReport_gradeWeight.png", 250, 5);
        const QString& v = t.weight;
        if (compareValues(v, t.weightPartLowMin) >= 0 && compareValues(v, t.weightStandardMin) < 0)
            apply(panel, {"AnalysisReportViewController_littleWeight", "lightBlue", -50});
        else if (compareValues(v, t.weightPartLowMin) < 0)
            apply(panel, {"AnalysisReportViewController_lessWeight", "purple", -100});
        else if (compareValues(v, t.weightStandardMax) > 0 && compareValues(v, t.weightPartHighMax) <= 0)
            apply(panel, {"AnalysisReportViewController_bigWeight", "yellow", 50});
        else if (compareValues(v, t.weightPartHighMax) > 0)
            apply(panel, {"AnalysisReportViewController_moreWeight", "red", 100});
        else
            apply(panel, {"AnalysisReportViewController_standadWeight", "green", 0});
    } else if (key == QLatin1String("BMI")) {
        withBar(panel, "analysisReport_gradeThree.png", 150, 3);
        apply(panel,
              threeBands(t.bmi, t.bmiStandardMin, t.bmiStandardMax, {"AnalysisReportViewController_littleBMI", "purple", -50},
                         {male ? "AnalysisReportViewController_standadBMI_male" : "AnalysisReportViewController_standadBMI_female",
                          "green", 0},
                         {"AnalysisReportViewController_lessBMI", "yellow", 50}),
              "AnalysisReportViewController_BMI");
    } else if (key == QLatin1String("fatRate")) {
        withBar(panel, "analysisReport_gradeFatRate.png", 200, 4);
        const QString& v = t.fatRate;
        if (compareValues(v, t.fatRateStandardMin) >= 0 && compareValues(v, t.fatRateStandardMax) <= 0)
            apply(panel, {"AnalysisReportViewController_standadBodyfat", "green", -25});
        else if (compareValues(v, t.fatRateStandardMin) < 0)
            apply(panel, {"AnalysisReportViewController_littleBodyfat", "purple", -75});
        else if (compareValues(v, t.fatRatePartFatMax) <= 0)
            apply(panel, {"AnalysisReportViewController_bigBodyfat", "yellow", 25});
        else
            apply(panel, {"AnalysisReportViewController_moreBodyfat", "red", 75});
    } else if (key == QLatin1String("skeletalMuscle")) {
        withBar(panel, "analysisReport_gradeThree.png", 150, 3);
        apply(panel,
              threeBands(t.skeletalMuscle, t.skeletalMuscleStandardMin, t.skeletalMuscleStandardMax,
                         {"AnalysisReportViewController_littleBonemuscle", "purple", -50},
                         {"AnalysisReportViewController_standadBonemuscle", "green", 0, true},
                         {"AnalysisReportViewController_moreBonemuscle", "yellow", 50}),
              "AnalysisReportViewController_Bonemuscle");
    } else if (key == QLatin1String("visceralFatLevel")) {
        withBar(panel, "analysisReport_gradeVisceralFat.png", 150, 3);
        const QString& v = t.visceralFatLevel;
        if (compareValues(v, t.visceralFatLevelStandardMax) <= 0) {
            // Low levels are praised; from 8 on, still in band, the text warns.
            const bool low = compareValues(v, QStringLiteral("08.0")) < 0;
            apply(panel, low ? Band{"AnalysisReportViewController_standadVisFat", "green", -50, true}
                             : Band{"AnalysisReportViewController_littleVisFat", "green", -50});
        } else if (compareValues(v, t.visceralFatLevelPartHighMax) <= 0) {
            apply(panel, {"AnalysisReportViewController_moreVisFat", "yellow", 0});
        } else {
            apply(panel, {"AnalysisReportViewController_mostVisFat", "red", 50});
        }
    } else if (key == QLatin1String("waterContent")) {
        withBar(panel, "analysisReport_gradeThree.png", 150, 3);
        apply(panel, threeBands(t.waterContent, t.waterContentStandardMin, t.waterContentStandardMax,
                                {"AnalysisReportViewController_littleWater", "purple", -50},
                                {"AnalysisReportViewController_standandWater", "green", 0},
                                {"AnalysisReportViewController_moreWater", "yellow", 50}));
    } else if (key == QLatin1String("boneMass")) {
        withBar(panel, "analysisReport_gradeThree.png", 150, 3);
        apply(panel, threeBands(t.boneMass, t.boneMassStandardMin, t.boneMassStandardMax,
                                {"AnalysisReportViewController_littleBone", "purple", -50},
                                {"AnalysisReportViewController_standandBone", "green", 0},
                                {"AnalysisReportViewController_moreBone", "yellow", 50}));
    } else if (key == QLatin1String("subcutaneousFatRate")) {
        withBar(panel, "analysisReport_gradeThree.png", 150, 3);
        apply(panel, threeBands(t.subcutaneousFatRate, t.subcutaneousFatRateStandardMin, t.subcutaneousFatRateStandardMax,
                                {"AnalysisReportViewController_littleSubFat", "purple", -50},
                                {"AnalysisReportViewController_standandSubFat", "green", 0},
                                {"AnalysisReportViewController_moreSubFat", "yellow", 50}));
    } else if (key == QLatin1String("protein")) {
        withBar(panel, "analysisReport_gradeThree.png", 150, 3);
        apply(panel,
              threeBands(t.protein, t.proteinStandardMin, t.proteinStandardMax,
                         {"AnalysisReportViewController_littleProtein", "purple", -50},
                         {"AnalysisReportViewController_standandProtein", "green", 0, true},
                         {"AnalysisReportViewController_moreProtein", "yellow", 50}),
              "AnalysisReportViewController_Protein");
    } else if (key == QLatin1String("muscleMass")) {
        withBar(panel, "analysisReport_gradeTwo.png", 100, 2);
        apply(panel,
              compareValues(t.muscleMass, t.muscleMassStandardMin) < 0
                  ? Band{"AnalysisReportViewController_littleMuscle", "yellow", -25, true}
                  : Band{"AnalysisReportViewController_standandMuscle", "green", 25, true},
              "AnalysisReportViewController_Muscle");
    } else if (key == QLatin1String("waistHipRatio")) {
        withBar(panel, "analysisReport_gradeTwoWHR.png", 100, 2);
        panel.fontSize = 13;
        panel.textFrame = QRect(10, 50, 300, 80);
        if (t.waistHipRatio.size() > 4) {
            // A ratio of 10 or more was never judged: no mark.
            panel.unstandardReminder = true;
            panel.text = text("AnalysisReportViewController_noFatWeight");
        } else if (compareValues(t.waistHipRatio, t.waistHipRatioMax) > 0) {
            panel.mark = QStringLiteral("yellow");
            panel.markOffset = 25;
            panel.unstandardReminder = true;
            panel.text = QStringLiteral(
                "您囤积的脂肪过多，腰部脂肪会破坏胰岛素系统，而且腰部脂肪的新陈代谢相当快，还会产生不同的激素，"
                "导致糖尿病、高血压、高血脂等病症。您可以通过多进行有氧运动（比如上下楼梯）和腹部运动（如仰卧起坐）"
                "减少腹部脂肪和增加肌肉来降低腰臀比。");
        } else {
            panel.mark = QStringLiteral("green");
            panel.markOffset = -25;
            panel.text = male ? QStringLiteral("您的腰臀比已达标，如果保持在0.8左右将令您拥有令人羡慕的身材。")
                              : QStringLiteral("您的腰臀比已达标，如果保持在0.7左右将令您拥有令人羡慕的身材。");
        }
    } else if (key == QLatin1String("basalMetabolicRate")) {
        panel.textFrame = QRect(10, 25, 300, 100);
        panel.fontSize = 13;
        const bool below = compareValues(t.basalMetabolicRate, t.basalMetabolicRateStandard) < 0;
        panel.text = text("AnalysisReportViewController_bmris") + standardMetabolicRateText(t.basalMetabolicRateStandard)
                     + text(below ? "AnalysisReportViewController_noStandandBMR" : "AnalysisReportViewController_StandandBMR")
                     + text("AnalysisReportViewController_BMR");
    } else if (key == QLatin1String("bodyAge")) {
        panel.textFrame = QRect(10, 25, 300, 50);
        panel.fontSize = 15;
        panel.centred = true;
        panel.text = text("AnalysisReportViewController_standandBodyage");
    } else if (key == QLatin1String("toFatWeight")) {
        panel.textFrame = QRect(10, 25, 300, 50);
        panel.fontSize = 13;
        panel.text = text("AnalysisReportViewController_noFatWeight");
    } else if (key == QLatin1String("bodyType")) {
        panel.textFrame = QRect(150, 25, 160, 50);
        panel.fontSize = 13;
        for (const BodyType& type : kBodyTypes) {
            if (t.bodyType == text(type.nameKey)) {
                panel.text = text(type.textKey);
                panel.figureImage = QLatin1String(type.figure);
                panel.badgeColour = type.badge;
                break;
            }
        }
    }
    return panel;
}

} // namespace IndicatorExplanation
