#include "body/CommonHelpBody.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct ScoreCase
{
    double input;
    double expected;
};

void PrintTo(const ScoreCase& c, std::ostream* os) { *os << "input " << c.input; }

// A man of 180 cm has the standard weight 70 kg, so the bands fall on round weights.
class WeightScoreEdges : public testing::TestWithParam<ScoreCase> {};

TEST_P(WeightScoreEdges, FollowTheStandardWeightBands)
{
    EXPECT_NEAR(CommonHelp::getWeightScoreWithWeight(GetParam().input, 180, 1), GetParam().expected,
                1e-9);
}

INSTANTIATE_TEST_SUITE_P(CommonHelpBody, WeightScoreEdges,
                         testing::Values(ScoreCase{0.05, 0}, ScoreCase{0.1, 10},
                                         ScoreCase{20.9, 10}, ScoreCase{21, 20},   // 0.3 S
                                         ScoreCase{28, 30}, ScoreCase{35, 40},     // 0.4, 0.5 S
                                         ScoreCase{42, 50},                        // 0.6 S: band
                                         ScoreCase{48.9, 50},
                                         ScoreCase{49, 50},                        // 0.7 S: formula
                                         ScoreCase{59.5, 75}, ScoreCase{70, 100},
                                         ScoreCase{80.5, 75},
                                         ScoreCase{91, 50},                        // 1.3 S: formula
                                         ScoreCase{91.1, 50}, ScoreCase{200, 50}));

TEST(CommonHelpBody, WeightScoreUsesTheStandardWeightOfTheSex)
{
    // Women of 160 cm: (160 x 1.37 - 110) x 0.45 = 49.14 kg; any sex but 1 counts as female.
    EXPECT_NEAR(CommonHelp::getWeightScoreWithWeight(49.14, 160, 0), 100, 0.001);
    EXPECT_NEAR(CommonHelp::getWeightScoreWithWeight(49.14, 160, 2), 100, 0.001);
    // A man of 160 cm: standard weight 56 kg.
    EXPECT_NEAR(CommonHelp::getWeightScoreWithWeight(49.14, 160, 1), 100 - 50 / 16.8 * 6.86, 1e-4);
    // Too short for a standard weight above 0: every weight scores 50.
    EXPECT_EQ(CommonHelp::getWeightScoreWithWeight(10, 70, 1), 50);
}

// At 100 cm the BMI equals the weight.
class BmiScoreEdges : public testing::TestWithParam<ScoreCase> {};

TEST_P(BmiScoreEdges, FollowTheBmiBands)
{
    EXPECT_NEAR(CommonHelp::getBMIScoreWithWeight(GetParam().input, 100), GetParam().expected, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(CommonHelpBody, BmiScoreEdges,
                         testing::Values(ScoreCase{-1, 0}, ScoreCase{0, 0}, ScoreCase{0.5, 20},
                                         ScoreCase{4.99, 20}, ScoreCase{5, 30}, ScoreCase{9.99, 30},
                                         ScoreCase{10, 40}, ScoreCase{15, 40},
                                         ScoreCase{15.01, 100 - 50.0 / 13 * 6.99},
                                         ScoreCase{22, 100},
                                         ScoreCase{34.99, 100 - 50.0 / 13 * 12.99},
                                         ScoreCase{35, 50}, ScoreCase{60, 50}));

TEST(CommonHelpBody, ZeroHeightScoresTheBmiAsVeryHigh)
{
    EXPECT_EQ(CommonHelp::getBMIScoreWithWeight(70, 0), 50);
}

struct FatScoreCase
{
    int sex;
    double fat;
    double expected;
};

void PrintTo(const FatScoreCase& c, std::ostream* os) { *os << "sex " << c.sex << ", fat " << c.fat; }

class FatScoreEdges : public testing::TestWithParam<FatScoreCase> {};

TEST_P(FatScoreEdges, FollowTheFatBands)
{
    EXPECT_NEAR(CommonHelp::getFatRateScoreWithFatRate(GetParam().fat, GetParam().sex),
                GetParam().expected, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    CommonHelpBody, FatScoreEdges,
    testing::Values(FatScoreCase{1, 5, 0}, FatScoreCase{1, 75, 0}, FatScoreCase{0, 5, 0},
                    FatScoreCase{0, 75, 0},
                    FatScoreCase{1, 5.01, 100 - 50.0 / 11 * 10.99},
                    FatScoreCase{1, 16, 100}, FatScoreCase{1, 20, 100 - 50.0 / 29 * 4},
                    FatScoreCase{1, 44.9, 100 - 50.0 / 29 * 28.9}, FatScoreCase{1, 45, 50},
                    FatScoreCase{1, 74.9, 50},
                    FatScoreCase{0, 5.01, 100 - 50.0 / 21 * 20.99}, FatScoreCase{0, 26, 100},
                    FatScoreCase{0, 30, 100 - 50.0 / 19 * 4}, FatScoreCase{0, 45, 50},
                    FatScoreCase{2, 26, 100}, FatScoreCase{2, 16, 100 - 50.0 / 21 * 10}));

TEST(CommonHelpBody, HealthScoreIsTheMeanOfItsThreeParts)
{
    // 70 kg at 180 cm is the standard weight (100), fat 16 % is ideal for a man (100), and the
    // BMI of 21.60 scores 100 - 50/13 x 0.395.
    const double bmiScore = 100 - 50.0 / 13 * (22 - 70 / (1.8 * 1.8));
    EXPECT_NEAR(CommonHelp::getScore(70, 180, 1, 16), (200 + bmiScore) / 3, 1e-9);
    EXPECT_NEAR(CommonHelp::getScore(70, 180, 1, 16), 99.4935, 1e-4);
    EXPECT_NEAR(CommonHelp::getScore(0, 180, 1, 0), 0, 1e-9);
}

struct BodyAgeCase
{
    const char* score;
    int age;
    const char* expected;
};

void PrintTo(const BodyAgeCase& c, std::ostream* os) { *os << "score " << c.score << ", age " << c.age; }

class BodyAgeBands : public testing::TestWithParam<BodyAgeCase> {};

TEST_P(BodyAgeBands, MoveTheAgeByTheScoreBand)
{
    EXPECT_EQ(CommonHelp::getbodyAgeWithScore(QString::fromLatin1(GetParam().score), GetParam().age, 0),
              QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    CommonHelpBody, BodyAgeBands,
    testing::Values(BodyAgeCase{"0.5", 30, "0"}, BodyAgeCase{"", 30, "0"},
                    BodyAgeCase{"9.5", 30, "38"}, BodyAgeCase{"59.9", 30, "38"},
                    BodyAgeCase{"60.0", 30, "35"}, BodyAgeCase{"69.9", 30, "35"},
                    BodyAgeCase{"70.0", 30, "32"}, BodyAgeCase{"75.0", 30, "31"},
                    BodyAgeCase{"80.0", 30, "30"}, BodyAgeCase{"85.0", 30, "29"},
                    BodyAgeCase{"90.0", 30, "27"}, BodyAgeCase{"95.0", 30, "25"},
                    BodyAgeCase{"97.9", 30, "25"}, BodyAgeCase{"98.0", 30, "22"},
                    BodyAgeCase{"100.0", 30, "22"},
                    // floor of 18
                    BodyAgeCase{"80.0", 5, "18"}, BodyAgeCase{"98.0", 26, "18"},
                    BodyAgeCase{"98.0", 27, "19"}, BodyAgeCase{"50.0", 11, "19"}));

TEST(CommonHelpBody, BodyAgeOfABabyIsZeroWhateverTheScore)
{
    EXPECT_EQ(CommonHelp::getbodyAgeWithScore("80.0", 2, 3), QStringLiteral("0"));
    for (int adultType : {0, 1, 2})
        EXPECT_EQ(CommonHelp::getbodyAgeWithScore("80.0", 30, adultType), QStringLiteral("30"));
}

TEST(CommonHelpBody, ReferenceMetabolicRateUsesTheFactorOfSexAndAgeBand)
{
    // (0.0061 x 175 + 0.0128 x 70 - 0.1529) x 24 x 37.7 - 80
    EXPECT_NEAR(CommonHelp::getBasalMetabolicRateStandardValueWithHeight(175, 70, 1, 30), 1558.23,
                0.01);
    const double area = ((0.0061 * 175 + 0.0128 * 70) - 0.1529) * 24;
    struct Band
    {
        int sex;
        int age;
        double factor;
    };
    for (const Band& b : {Band{1, 15, 46.7}, Band{1, 16, 46.2}, Band{1, 17, 46.2}, Band{1, 18, 39.7},
                          Band{1, 20, 37.7}, Band{1, 31, 37.9}, Band{1, 50, 36.8}, Band{1, 51, 35.6},
                          Band{0, 15, 41.2}, Band{0, 16, 43.4}, Band{0, 19, 36.8}, Band{0, 30, 35.0},
                          Band{0, 40, 35.0}, Band{0, 41, 34.0}, Band{0, 80, 33.1}}) {
        EXPECT_NEAR(CommonHelp::getBasalMetabolicRateStandardValueWithHeight(175, 70, b.sex, b.age),
                    area * b.factor - 80, 1e-9)
            << "sex " << b.sex << ", age " << b.age;
    }
    EXPECT_EQ(CommonHelp::getBasalMetabolicRateStandardValueWithHeight(175, 70, 2, 30), 0);
    // The height counts in whole centimetres.
    EXPECT_EQ(CommonHelp::getBasalMetabolicRateStandardValueWithHeight(175.9, 70, 1, 30),
              CommonHelp::getBasalMetabolicRateStandardValueWithHeight(175, 70, 1, 30));
}

TEST(CommonHelpBody, StoredMetabolicRateIsInTensOfKilocalories)
{
    EXPECT_EQ(CommonHelp::getNewBMR(18.5, 70), QStringLiteral("160.2"));
    EXPECT_EQ(CommonHelp::getNewBMR(29.3, 55), QStringLiteral("121.0"));
    EXPECT_EQ(CommonHelp::getNewBMR(100, 70), QStringLiteral("37.0"));
}

TEST(CommonHelpBody, ProteinFatFreeWeightAndMuscleMass)
{
    EXPECT_NEAR(CommonHelp::getProteinWithWeight(70, 20, 2.8, 55), 21, 1e-9);
    EXPECT_NEAR(CommonHelp::getFatFreeWeightWithWeight(70, 20), 56, 1e-9);
    EXPECT_NEAR(CommonHelp::getSinewWithWeight(70, 20, 2.8), 53.2, 1e-9);
    // No bounds: a fat rate above 100 gives negative masses.
    EXPECT_LT(CommonHelp::getFatFreeWeightWithWeight(70, 120), 0);
}

} // namespace
