#pragma once

#include "reports/ReportBands.h"
#include "reports/rules/ReportInputs.h"

#include <QList>
#include <QString>

#include <utility>

// One row of the analysis report: its title, the indicator's key ("weight", "BMI", "fatRate"...)
// and the value text as the row shows it.
struct IndicatorEntry
{
    QString titleName;
    QString key;
    QString value;

    bool operator==(const IndicatorEntry& other) const
    {
        return titleName == other.titleName && key == other.key && value == other.value;
    }
};

// The compared value and bound texts of one report; a bound that was never compared stays null.
// The explanation panels draw their grade bars from them.
struct IndicatorTexts
{
    QString weight, weightStandardMin, weightStandardMax, weightPartLowMin, weightPartHighMax;
    QString bmi, bmiStandardMin, bmiStandardMax;
    QString fatRate, fatRateStandardMin, fatRateStandardMax, fatRatePartFatMax;
    QString skeletalMuscle, skeletalMuscleStandardMin, skeletalMuscleStandardMax;
    QString visceralFatLevel, visceralFatLevelStandardMax, visceralFatLevelPartHighMax;
    QString basalMetabolicRate, basalMetabolicRateStandard;
    QString waterContent, waterContentStandardMin, waterContentStandardMax;
    QString boneMass, boneMassStandardMin, boneMassStandardMax;
    QString bodyAge;
    QString subcutaneousFatRate, subcutaneousFatRateStandardMin, subcutaneousFatRateStandardMax;
    QString waistHipRatio, waistHipRatioMax;
    QString protein, proteinStandardMin, proteinStandardMax;
    bool proteinInBand = false;
    QString muscleMass, muscleMassStandardMin, muscleMassStandardMax;
    QString toFatWeight;
    QString bodyType;
};

// Sorts the indicators of one measurement into in band, out of band and advanced (body type and
// fat-free weight, never judged). Which indicators are judged depends on the scale type and on
// the age: 11 to 17 year olds get a short list.
class IndicatorJudging
{
public:
    // `inputs` in the normalised form; `age` in calendar years.
    IndicatorJudging(const ReportInputs& inputs, int age);

    const QList<IndicatorEntry>& standard() const { return m_standard; }
    const QList<IndicatorEntry>& unStandard() const { return m_unStandard; }
    const QList<IndicatorEntry>& advanced() const { return m_advanced; }
    const IndicatorTexts& texts() const& { return m_texts; }
    // A judging made only to read its texts hands them over; a reference would outlive it.
    IndicatorTexts texts() && { return std::move(m_texts); }
    // Extra page height for the waist-hip row: 45 when it was judged, else 0.
    double ratioFloatHeight() const { return m_ratioFloatHeight; }
    int scaleType() const { return m_scaleType; }
    int age() const { return m_age; }
    bool isMale() const { return m_male; }
    static bool isShortOrderAge(int age) { return age >= 11 && age <= 17; }

    // Row titles by indicator key, from the app's strings.
    static QString titleFor(const QString& key);

private:
    void judgeWeight();
    void judgeBMI();
    void judgeFatRate();
    void judgeSkeletalMuscle();
    void judgeVisceralFatLevel();
    void judgeBasalMetabolicRate();
    void judgeWaterContent();
    void judgeBoneMass();
    void judgeBodyAge();
    void judgeSubcutaneousFatRate();
    void judgeWaistHipRatioStep();
    void judgeProtein();
    void judgeMuscleMass();
    void judgeToFatWeight();
    void judgeBodyType();
    void judgeAdvanced();

    // A text over four characters is out unread and leaves the bounds unset.
    bool judgeTwoDigitBand(const QString& key, const QString& value, const ReportBand& band,
                           QString& valueText, QString& lowerText, QString& upperText);
    void add(bool inBand, const QString& key, const QString& value);
    double number(ReportInputs::ValueSlot slot) const;

    ReportInputs m_inputs;
    int m_age = 0;
    int m_scaleType = 0;
    bool m_male = false;
    IndicatorTexts m_texts;
    QList<IndicatorEntry> m_standard;
    QList<IndicatorEntry> m_unStandard;
    QList<IndicatorEntry> m_advanced;
    double m_ratioFloatHeight = 0;
};
