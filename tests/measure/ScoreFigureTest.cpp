// The middle of the result circle: figure, texts, fonts, centres, and the counting score.
#include "measure/ScoreCount.h"
#include "measure/ScoreFigure.h"

#include <gtest/gtest.h>

TEST(ScoreFigureTest, ScoreTextsAndTheFourMiddleStates)
{
    struct Case {
        const char* name;
        bool baby;
        double a, b, c;  // adult: BMI, weight and fat-rate scores; baby: a is the weight
        const char* left;
        const char* right;
        const char* score;
        ScoreFigure::Middle middle;
    };
    using M = ScoreFigure::Middle;
    const Case cases[] = {
        {"score", false, 80, 90, 87.1, "85.", "7分", "85.7", M::Score},
        {"exactly 100", false, 100, 100, 100, "100.", "0分", "100.0", M::Score},
        {"no fat-rate score", false, 80, 90, 0, "56.", "7分", "0", M::NoScore},
        {"baby two decimals", true, 8.35, 0, 0, "8.", "35kg", "0", M::BabyWeight},
        {"baby trailing zero dropped", true, 8.5, 0, 0, "8.", "5kg", "0", M::BabyWeight},
        {"baby at the limit", true, 0.1, 0, 0, "0.", "1kg", "0", M::BabyWeight},
        {"baby without weight", true, 0.05, 0, 0, "0.", "05kg", "0", M::BabyWithoutWeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScoreFigure f = c.baby ? ScoreFigure::forBaby(c.a) : ScoreFigure::forScores(c.a, c.b, c.c);
        EXPECT_EQ(f.left, QString::fromUtf8(c.left));
        EXPECT_EQ(f.right, QString::fromUtf8(c.right));
        EXPECT_EQ(f.score, QString::fromUtf8(c.score));
        EXPECT_EQ(f.middle, c.middle);
        EXPECT_EQ(f.labelsShown(), c.middle == M::Score || c.middle == M::BabyWeight);
    }
}

TEST(ScoreFigureTest, FontsFollowTheDecimalsAndTheScreen)
{
    const ScoreFigure one = ScoreFigure::forBaby(8.5);
    const ScoreFigure two = ScoreFigure::forBaby(8.35);
    EXPECT_EQ(one.leftFontSize(true), 50);
    EXPECT_EQ(one.rightFontSize(true), 30);
    EXPECT_EQ(one.leftFontSize(false), 44);
    EXPECT_EQ(one.rightFontSize(false), 24);
    EXPECT_EQ(two.leftFontSize(true), 45);
    EXPECT_EQ(two.rightFontSize(true), 25);
    EXPECT_EQ(two.leftFontSize(false), 40);
    EXPECT_EQ(two.rightFontSize(false), 20);
}

TEST(ScoreFigureTest, CentresFollowTheUnroundedFigure)
{
    struct Case { double bmi, weight, fat; double leftX, rightX; };
    const Case cases[] = {
        {10, 10, 10, 164, 196},        // exactly 10
        {9.98, 9.98, 9.98, 176, 188},  // "10.0" on screen, still the narrow pair
        {5, 5, 5, 176, 188},
    };
    for (const Case& c : cases) {
        const ScoreFigure f = ScoreFigure::forScores(c.bmi, c.weight, c.fat);
        SCOPED_TRACE(f.text.toStdString());
        EXPECT_EQ(f.leftCentre(124.9), QPointF(c.leftX, 124.9));
        EXPECT_EQ(f.rightCentre(124.9), QPointF(c.rightX, 129.9));
    }
    EXPECT_EQ(ScoreFigure::forScores(9.98, 9.98, 9.98).text, QStringLiteral("10.0"));
}

TEST(ScoreCountTest, CountsFortyTicksThenShowsTheFinalTexts)
{
    int digit = 0;
    ScoreCount count(QStringLiteral("85."), QStringLiteral("7分"), [&] { return digit++; });
    for (int i = 1; i < 39; ++i)
        ASSERT_TRUE(count.tick());
    ASSERT_TRUE(count.tick());  // tick 39
    EXPECT_EQ(count.leftText(), QStringLiteral("83."));
    EXPECT_EQ(count.rightText(), QStringLiteral("8"));  // a bare digit, no unit
    EXPECT_FALSE(count.tick());  // tick 40
    EXPECT_TRUE(count.finished());
    EXPECT_EQ(count.leftText(), QStringLiteral("85."));
    EXPECT_EQ(count.rightText(), QStringLiteral("7分"));
    EXPECT_FALSE(count.tick());
    EXPECT_EQ(count.leftText(), QStringLiteral("85."));
}

TEST(ScoreCountTest, AHundredCountsToTenAndJumps)
{
    ScoreCount count(QStringLiteral("100."), QStringLiteral("0分"), [] { return 3; });
    QString before;
    while (count.tick())
        before = count.leftText();
    EXPECT_EQ(before, QStringLiteral("10."));
    EXPECT_EQ(count.leftText(), QStringLiteral("100."));
}
