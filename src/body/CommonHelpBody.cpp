#include "body/CommonHelpBody.h"

#include "platform/foundation/NumberText.h"

namespace CommonHelp {

namespace {

// The standard weight as the rest of the app computes it: single precision in, single out.
float standardWeight(float height, int sex)
{
    if (sex == 1)
        return float(double(height - 80.0f) * 0.7);
    return float((double(height) * 1.37 - 110) * 0.45);
}

int bodyAgeOffset(double score)
{
    if (score < 60)
        return 8;
    if (score < 70)
        return 5;
    if (score < 75)
        return 2;
    if (score < 80)
        return 1;
    if (score < 85)
        return 0;
    if (score < 90)
        return -1;
    if (score < 95)
        return -3;
    if (score < 98)
        return -5;
    return -8;
}

double standardFactor(int sex, int age)
{
    struct Band
    {
        int upToAge;
        double male;
        double female;
    };
    static const Band bands[] = {
        {15, 46.7, 41.2}, {17, 46.2, 43.4}, {19, 39.7, 36.8}, {30, 37.7, 35.0},
        {40, 37.9, 35.0}, {50, 36.8, 34.0},
    };
    for (const Band& band : bands) {
        if (age <= band.upToAge)
            return sex == 1 ? band.male : band.female;
    }
    return sex == 1 ? 35.6 : 33.1;
}

} // namespace

double getScore(double weight, double height, int sex, double fatRate)
{
    return (getWeightScoreWithWeight(weight, height, sex) + getFatRateScoreWithFatRate(fatRate, sex)
            + getBMIScoreWithWeight(weight, height))
           / 3;
}

double getWeightScoreWithWeight(double weight, double height, int sex)
{
    const double standard = double(standardWeight(float(height), sex));
    if (weight < 0.1)
        return 0;
    if (weight == standard)
        return 100;
    if (weight > standard) {
        if (weight > 1.3 * standard)
            return 50;
        return 100 - (50 / (standard * 0.3)) * (weight - standard);
    }
    if (weight >= 0.7 * standard)
        return 100 - (50 / (standard * 0.3)) * (standard - weight);
    if (weight >= 0.6 * standard)
        return 50;
    if (weight >= 0.5 * standard)
        return 40;
    if (weight >= 0.4 * standard)
        return 30;
    if (weight >= 0.3 * standard)
        return 20;
    return 10;
}

double getBMIScoreWithWeight(double weight, double height)
{
    const double bmi = weight / ((height / 100) * (height / 100));
    if (bmi == 22)
        return 100;
    if (bmi > 22 && bmi < 35)
        return 100 - (50.0 / 13) * (bmi - 22);
    if (bmi >= 35)
        return 50;
    if (bmi > 15 && bmi < 22)
        return 100 - (50.0 / 13) * (22 - bmi);
    if (bmi >= 10 && bmi <= 15)
        return 40;
    if (bmi >= 5 && bmi < 10)
        return 30;
    if (bmi > 0 && bmi < 5)
        return 20;
    return 0;
}

double getFatRateScoreWithFatRate(double fatRate, int sex)
{
    if (fatRate <= 5 || fatRate >= 75)
        return 0;
    const bool male = sex == 1;
    const double ideal = male ? 16 : 26;
    const double aboveSpan = male ? 29 : 19;
    const double belowSpan = male ? 11 : 21;
    if (fatRate == ideal)
        return 100;
    if (fatRate >= 45)
        return 50;
    if (fatRate > ideal)
        return 100 - (50 / aboveSpan) * (fatRate - ideal);
    return 100 - (50 / belowSpan) * (ideal - fatRate);
}

QString getbodyAgeWithScore(const QString& score, int age, int userType)
{
    const QString none = QStringLiteral("0");
    if (userType == 3 || NumberText::intValue(score) == 0)
        return none;
    int bodyAge = age + bodyAgeOffset(NumberText::doubleValue(score));
    if (bodyAge <= 18)
        bodyAge = 18;
    return NumberText::noDecimals(bodyAge);
}

double getBasalMetabolicRateStandardValueWithHeight(double height, double weight, int sex, int age)
{
    if (sex != 0 && sex != 1)
        return 0;
    return getStanderbmr(standardFactor(sex, age), weight, int(height));
}

double getStanderbmr(double factor, double weight, int height)
{
    return (((0.0061 * height + 0.0128 * weight) - 0.1529) * 24) * factor - 80;
}

QString getNewBMR(double fatRate, double weight)
{
    const float kcal = float(370 + ((21.6 * (100 - fatRate)) * weight) / 100);
    return NumberText::oneDecimal(double(kcal / 10.0f));
}

double getProteinWithWeight(double weight, double fatRate, double bone, double water)
{
    return 100 - fatRate - (bone / weight) * 100 - water;
}

double getFatFreeWeightWithWeight(double weight, double fatRate)
{
    return weight - (weight * fatRate) / 100;
}

double getSinewWithWeight(double weight, double fatRate, double bone)
{
    return weight - (weight * fatRate) / 100 - bone;
}

} // namespace CommonHelp
