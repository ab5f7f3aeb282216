#pragma once

#include <QString>

// The shared body formulas: health score and its parts, body age, basal metabolic rates,
// protein, fat-free weight and muscle mass. Weights in kg, heights in cm, rates in per cent;
// sex 1 is male.
namespace CommonHelp {

// Mean of the weight, fat-rate and BMI scores, 0 to 100.
double getScore(double weight, double height, int sex, double fatRate);
double getWeightScoreWithWeight(double weight, double height, int sex);
double getBMIScoreWithWeight(double weight, double height);
// 0 outside the open range 5 to 75 %, else 50 to 100.
double getFatRateScoreWithFatRate(double fatRate, int sex);

// The body age as "%.f" text: the age moved by the score's band, at least 18. "0" for a baby
// (`userType` 3, the measured person's "usertype") or a score below 1.
QString getbodyAgeWithScore(const QString& score, int age, int userType);

// The reference rate for a height, weight, sex (0 or 1; others give 0) and age, in kcal.
double getBasalMetabolicRateStandardValueWithHeight(double height, double weight, int sex, int age);
// Body surface area times the hourly factor over a day, less 80 kcal.
double getStanderbmr(double factor, double weight, int height);
// The rate in the stored unit, tens of kcal, as "%.1f" text.
QString getNewBMR(double fatRate, double weight);

double getProteinWithWeight(double weight, double fatRate, double bone, double water);
double getFatFreeWeightWithWeight(double weight, double fatRate);
double getSinewWithWeight(double weight, double fatRate, double bone);

} // namespace CommonHelp
