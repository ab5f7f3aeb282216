#include "reports/ReportScore.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportScoreTest, BandsPickColourAndCaptionBySex)
{
    const QColor red(255, 0, 0), yellow(232, 215, 132), cyan(11, 236, 232), green(85, 193, 50);
    const struct {
        double score;
        bool male;
        QColor colour;
        const char* caption;
    } cases[] = {{0, true, red, "noScale"},
                 {0.1, true, red, "sobadBody"},
                 {59.9, false, red, "sobadBody"},
                 {60, true, yellow, "normalBody"},
                 {70, true, yellow, "justsosoBody_male"},
                 {75, false, yellow, "justsosoBody_female"},
                 {80, true, cyan, "fineBody_male"},
                 {89.9, false, cyan, "fineBody_female"},
                 {90, true, green, "GodLikeBody"},
                 {94.9, false, green, "GodLikeBody"},
                 {95, true, green, "HollyShitBody"},
                 {100, false, green, "HollyShitBody"}};
    for (const auto& c : cases) {
        const ReportScore::Band band = ReportScore::bandFor(c.score, c.male);
        EXPECT_EQ(band.colour, c.colour) << c.score;
        EXPECT_EQ(band.captionKey, "AnalysisReportViewController_" + QString::fromLatin1(c.caption)) << c.score;
    }
}

TEST(ReportScoreTest, SplitsAfterTheThirdCharacter)
{
    const struct {
        const char* score;
        const char* large;
        const char* small;
    } cases[] = {{"86.5", "86.", "5"}, {"100.0", "100", ".0"}, {"0", "0.0", ""}, {"9.5", "9.5", ""}};
    for (const auto& c : cases) {
        const ReportScore::Split split = ReportScore::split(QString::fromLatin1(c.score));
        EXPECT_EQ(split.large, QString::fromLatin1(c.large)) << c.score;
        EXPECT_EQ(split.small, QString::fromLatin1(c.small)) << c.score;
    }
}

} // namespace
