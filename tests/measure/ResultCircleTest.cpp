// The result circle on the measuring screen: the stored measurement drawn at once, a weighing's
// result growing and counting, and the result sound.
#include "MeasureFixture.h"

#include "measure/DetectionViewController.h"
#include "measure/ResultCircleView.h"
#include "measure/ScoreCount.h"
#include "platform/kit/SoundPlayer.h"
#include "support/RecordingSoundPlayer.h"
#include "store/DBData.h"
#include "ui/Localizable.h"

#include <QLabel>
#include <QTest>

namespace {

class ResultCircleTest : public MeasureFixture
{
protected:
    void SetUp() override
    {
        MeasureFixture::SetUp();
        ResultCircleView::setRingAnimationMilliseconds(0);
        SoundPlayer::setShared(&player);
    }
    void TearDown() override
    {
        SoundPlayer::setShared(nullptr);
        ResultCircleView::setRingAnimationMilliseconds(2000);
        MeasureFixture::TearDown();
    }
    void storeMeasurement(const char* weight, const char* fat, const char* water)
    {
        DBData().saveUserData({{"date", "2024-01-01 08:00:00"}, {"weight", weight}, {"bodyfat", fat}, {"water", water},
                               {"height", "175"}, {"gender", "1"}, {"userid", owner.value("id")}},
                              owner.value("id").toString());
    }
    QString middle() const
    {
        ResultCircleView* circle = screen->resultCircle();
        return circle->leftScoreLabel()->text() + circle->rightScoreLabel()->text();
    }
    RecordingSoundPlayer player;
};

} // namespace

TEST_F(ResultCircleTest, StoredMeasurementDrawnAtOnce)
{
    storeMeasurement("70.0", "18.0", "55.8");
    showScreen();
    ResultCircleView* circle = screen->resultCircle();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->figure().middle, ScoreFigure::Middle::Score);
    EXPECT_FALSE(circle->counting());
    EXPECT_TRUE(circle->leftScoreLabel()->isVisible());
    EXPECT_EQ(middle(), circle->figure().left + circle->figure().right);
    EXPECT_TRUE(middle().endsWith(QStringLiteral("分")));
    EXPECT_DOUBLE_EQ(circle->ringProgress(1), 0.55);  // whole slices of the water percentage
    EXPECT_EQ(TestUi::text(TestUi::find<QLabel>(screen, "weightDataLabel")), QStringLiteral("70.0kg"));
    EXPECT_EQ(TestUi::text(TestUi::find<QLabel>(screen, "waterDataLabel")), QStringLiteral("55.8%"));
    EXPECT_EQ(TestUi::text(TestUi::find<QLabel>(screen, "fatRateDataLabel")), QStringLiteral("18.0%"));
    TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_stored"));
}

TEST_F(ResultCircleTest, NoBodyCompositionShowsNoScore)
{
    storeMeasurement("70.0", "0", "0");
    showScreen();
    ResultCircleView* circle = screen->resultCircle();
    EXPECT_EQ(circle->figure().middle, ScoreFigure::Middle::NoScore);
    EXPECT_EQ(middle(), QString());
    EXPECT_FALSE(circle->leftScoreLabel()->isVisible());
    EXPECT_GT(circle->ringProgress(0), 0);
    EXPECT_EQ(circle->ringProgress(2), 0);
    EXPECT_EQ(TestUi::text(TestUi::find<QLabel>(screen, "waterDataLabel")), QStringLiteral("－－"));
}

TEST_F(ResultCircleTest, WeighingGrowsTheRingsCountsTheScoreAndPlaysTheSound)
{
    SimulatedScale* scale = addScale(QStringLiteral("KM86S"));
    connectTo(scale);
    TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_before"));
    QTest::qWait(100);
    scale->weigh();
    ResultCircleView* circle = screen->resultCircle();
    ASSERT_TRUE(waitFor([&] { return circle->counting(); }));
    QTest::qWait(2 * ScoreCount::intervalMs);
    TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_during"));
    EXPECT_FALSE(middle().endsWith(QStringLiteral("分")));  // flickering digits carry no unit
    ASSERT_TRUE(waitFor([&] { return !circle->counting(); }, 4000));
    // No server to upload to: the ranking line says the network failed.
    EXPECT_EQ(TestUi::text(TestUi::find<QLabel>(screen, "rankingLabelUp")), Localizable::text("DetectionViewController_sorry"));
    EXPECT_EQ(TestUi::text(TestUi::find<QLabel>(screen, "rankingLabelDown")),
              Localizable::text("DetectionViewController_badNet_1"));
    EXPECT_EQ(TestUi::text(TestUi::find<QLabel>(screen, "rankingLabel")), QString());
    EXPECT_EQ(middle(), circle->figure().left + circle->figure().right);
    EXPECT_EQ(screen->weighingState()._score, circle->figure().score);
    EXPECT_GT(circle->ringProgress(0), 0);
    EXPECT_EQ(player.played, QStringList{QStringLiteral(":/sounds/weightingVoice_0.wav")});
    TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_after"));
}
