#include "body/ScaleTool.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ScaleTool, BodyTypeTableByFatAndBmiLevel)
{
    // Fat rates well inside each male fat level (high, above standard, standard, low) and BMIs
    // well inside each BMI level.
    const double fat[4] = {30, 24, 15, 8};
    const double bmi[4] = {17, 22, 27, 32};
    const int expected[4][4] = {{1, 1, 6, 6}, {2, 1, 7, 7}, {2, 4, 8, 9}, {3, 5, 8, 9}};
    for (int f = 0; f < 4; ++f) {
        for (int b = 0; b < 4; ++b) {
            EXPECT_EQ(ScaleTool::judgeFatRateLevelWithSex(1, bmi[b], fat[f]), expected[f][b])
                << "fat " << fat[f] << ", BMI " << bmi[b];
        }
    }
}

// Reads the fat level back from two BMI columns whose pair of body types tells all four apart.
int fatLevelOf(int sex, double fat)
{
    const int normal = ScaleTool::judgeFatRateLevelWithSex(sex, 22, fat);
    const int heavy = ScaleTool::judgeFatRateLevelWithSex(sex, 27, fat);
    if (normal == 1)
        return heavy == 6 ? 0 : 1;
    return normal == 4 ? 2 : 3;
}

struct FatEdge
{
    int sex;
    double fat;
    int level;
};

void PrintTo(const FatEdge& e, std::ostream* os) { *os << "sex " << e.sex << ", fat " << e.fat; }

class FatLevelEdges : public testing::TestWithParam<FatEdge> {};

TEST_P(FatLevelEdges, FollowTheLimitsOfTheSex)
{
    EXPECT_EQ(fatLevelOf(GetParam().sex, GetParam().fat), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(
    ScaleTool, FatLevelEdges,
    testing::Values(FatEdge{1, 26.1, 0}, FatEdge{1, 26.0, 1}, FatEdge{1, 21.1, 1},
                    FatEdge{1, 21.0, 2}, FatEdge{1, 11.0, 2}, FatEdge{1, 10.9, 3},
                    FatEdge{0, 36.1, 0}, FatEdge{0, 36.0, 1}, FatEdge{0, 31.1, 1},
                    FatEdge{0, 31.0, 2}, FatEdge{0, 21.0, 2}, FatEdge{0, 20.9, 3},
                    // only sex 0 takes the female limits
                    FatEdge{2, 30.0, 0}, FatEdge{0, 30.0, 2}, FatEdge{-1, 10.9, 3}));

TEST(ScaleTool, BmiLevelEdges)
{
    // With a standard male fat rate the four BMI levels give four different types.
    struct Edge
    {
        double bmi;
        int type;
    };
    for (const Edge& e : {Edge{18.4, 2}, Edge{18.5, 4}, Edge{24.9, 4}, Edge{25.0, 8}, Edge{29.9, 8},
                          Edge{30.0, 9}}) {
        EXPECT_EQ(ScaleTool::judgeFatRateLevelWithSex(1, e.bmi, 15), e.type) << "BMI " << e.bmi;
    }
}

TEST(ScaleTool, WorkedBodyTypes)
{
    EXPECT_EQ(ScaleTool::judgeFatRateLevelWithSex(1, 22.0, 18.0), 4);
    EXPECT_EQ(ScaleTool::judgeFatRateLevelWithSex(0, 18.5, 36.0), 1);
    EXPECT_EQ(ScaleTool::judgeFatRateLevelWithSex(1, 17.0, 26.5), 1);
    EXPECT_EQ(ScaleTool::judgeFatRateLevelWithSex(1, 31.0, 10.9), 9);
}

TEST(ScaleTool, ValuesThatAreNotNumbersCountAsLevelZero)
{
    EXPECT_EQ(ScaleTool::judgeFatRateLevelWithSex(1, NAN, NAN), 1);
    EXPECT_EQ(ScaleTool::judgeFatRateLevelWithSex(1, 32, NAN), 6);
    EXPECT_EQ(ScaleTool::judgeFatRateLevelWithSex(1, NAN, 8), 3);
}

TEST(ScaleTool, BodyTypeNames)
{
    const QStringList names{"隐形肥胖型", "运动不足型", "偏瘦型", "标准型", "偏瘦肌肉型",
                            "肥胖型", "偏胖型", "标准肌肉型", "非常肌肉型"};
    for (int type = 1; type <= 9; ++type)
        EXPECT_EQ(ScaleTool::getBodyShapeDescriptionWithBodyType(type), names[type - 1]);
    EXPECT_TRUE(ScaleTool::getBodyShapeDescriptionWithBodyType(0).isNull());
    EXPECT_TRUE(ScaleTool::getBodyShapeDescriptionWithBodyType(10).isNull());
}

// A report value array: weight, fat, water, bone and protein in their slots, "0" elsewhere.
QStringList reportValues(const char* weight, const char* fat, const char* water, const char* bone,
                         const char* protein)
{
    QStringList values(17, QStringLiteral("0"));
    values[0] = QString::fromLatin1(weight);
    values[2] = QString::fromLatin1(fat);
    values[6] = QString::fromLatin1(water);
    values[7] = QString::fromLatin1(bone);
    values[15] = QString::fromLatin1(protein);
    return values;
}

QStringList reportUser(const char* sex)
{
    QStringList user(10, QString());
    user[2] = QString::fromLatin1(sex);
    return user;
}

struct ProteinCase
{
    const char* sex;
    const char* protein;
    QStringList texts;
    bool reaches;
};

void PrintTo(const ProteinCase& c, std::ostream* os) { *os << "sex " << c.sex << ", protein " << c.protein; }

class ProteinJudgement : public testing::TestWithParam<ProteinCase> {};

TEST_P(ProteinJudgement, ComparesTheShownTextWithTheLowerBound)
{
    QStringList seen;
    int calls = 0;
    const bool reaches = ScaleTool::judgeProteinStandardWithMData(
        reportValues("70", "20", "55", "2.8", GetParam().protein), reportUser(GetParam().sex),
        [&](const QString& protein, const QString& lower, const QString& upper) {
            seen = {protein, lower, upper};
            ++calls;
        });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, GetParam().texts);
    EXPECT_EQ(reaches, GetParam().reaches);
}

INSTANTIATE_TEST_SUITE_P(
    ScaleTool, ProteinJudgement,
    testing::Values(
        // no stored protein (or below 1): 100 - 20 - 55 - 2.8/70 x 100
        ProteinCase{"1", "0", {"21.0", "16.0", "18.0"}, true},
        ProteinCase{"1", "0.9", {"21.0", "16.0", "18.0"}, true},
        ProteinCase{"1", "15.96", {"16.0", "16.0", "18.0"}, true},
        ProteinCase{"1", "15.9", {"15.9", "16.0", "18.0"}, false},
        ProteinCase{"0", "9.5", {"9.5", "14.0", "16.0"}, false},
        ProteinCase{"0", "14.0", {"14.0", "14.0", "16.0"}, true},
        ProteinCase{"0", "100.0", {"100.0", "14.0", "16.0"}, true},
        ProteinCase{"2", "15.0", {"15.0", "14.0", "16.0"}, true}));

TEST(ScaleTool, ProteinJudgementOfAShortArrayReadsMissingSlotsAsZero)
{
    QStringList seen;
    const bool reaches = ScaleTool::judgeProteinStandardWithMData(
        {"70", "0", "20"}, {}, [&](const QString& protein, const QString&, const QString&) {
            seen << protein;
        });
    EXPECT_EQ(seen, QStringList{"80.0"});
    EXPECT_TRUE(reaches);
    EXPECT_TRUE(ScaleTool::judgeProteinStandardWithMData({"70", "0", "20"}, {}, {}));
}

} // namespace
