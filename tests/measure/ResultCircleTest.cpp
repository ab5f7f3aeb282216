// The result circle on the measuring screen: the stored measurement drawn at once, a weighing's
// result growing and counting, and the result sound.
#include "MeasureFixture.h"

#include "measure/DetectionViewController.h"
#include "measure/ResultCircleView.h"
#include "measure/ScoreCount.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/SoundPlayer.h"
#include "support/GroundPage.h"
#include "support/RecordingSoundPlayer.h"
#include "store/DBData.h"
#include "ui/Localizable.h"

#include <QLabel>
#include <QPixmap>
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
    EXPECT_EQ(player.preparedBeforeFirstSound, 1) << "the output is readied while the person stands on the scale";
    TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_after"));
}

// Nothing is loaded for a result that the settings keep silent, whichever way the weight moves.
TEST_F(ResultCircleTest, ASilencedResultReadiesNoSound)
{
    for (const char* key : {"weightingVoiceNormalTypeWeightIncrease", "weightingVoiceNormalTypeWeightDecrease",
                             "weightingVoiceNormalTypeWeightUnchange"})
        UserDefaults::standard().setObject(QStringLiteral("none"), QString::fromLatin1(key));
    SimulatedScale* scale = addScale(QStringLiteral("KM86S"));
    connectTo(scale);
    scale->weigh();
    ResultCircleView* circle = screen->resultCircle();
    ASSERT_TRUE(waitFor([&] { return circle->counting(); }));
    ASSERT_TRUE(waitFor([&] { return !circle->counting(); }, 4000));
    EXPECT_EQ(player.played, QStringList());
    EXPECT_EQ(player.prepared, 0);
}

namespace {

// A screen of one colour with the result circle on it; `viewGround` is the circle's own palette
// brush (the screen's, inherited, when null).
QImage circleOnScreen(bool fourInch, const QBrush& screenGround, const QBrush& viewGround = QBrush())
{
    GroundPage page(screenGround, QSize(320, 568));
    auto* circle = new ResultCircleView(fourInch, &page);
    if (viewGround.style() != Qt::NoBrush) {
        QPalette own = circle->palette();
        own.setBrush(QPalette::Window, viewGround);
        circle->setPalette(own);
    }
    page.show();
    const QImage first = page.grab().toImage();
    // A later paint copies what the first one kept.
    EXPECT_EQ(page.grab().toImage(), first);
    return first;
}

QBrush patternOf(const QColor& colour)
{
    QPixmap tile(8, 8);
    tile.fill(colour);
    return QBrush(tile);
}

} // namespace

// On a screen of one colour the circle is copied as opaque pixels, with the very pixels of the
// circle blended onto the screen at every paint (as it is on a patterned ground).
TEST(ResultCircleGroundTest, OnASolidGroundTheCircleIsCopiedWithThePixelsOfBlendingIt)
{
    const QColor grounds[] = {Qt::white, QColor(246, 246, 246), QColor(255, 102, 102), QColor(8, 152, 255)};
    for (const bool fourInch : {true, false}) {
        for (const QColor& ground : grounds) {
            SCOPED_TRACE(ground.name().toStdString() + (fourInch ? " on 568" : " on 480"));
            const QImage copied = circleOnScreen(fourInch, ground);
            const QImage blended = circleOnScreen(fourInch, patternOf(ground));
            EXPECT_EQ(copied, blended);
            // The rim is drawn: the picture is not the bare ground.
            const int rimRow = fourInch ? 29 : 15;
            EXPECT_NE(copied.pixel(160, rimRow), QColor(ground).rgb());
        }
    }
    QWidget page;
    auto* circle = new ResultCircleView(true, &page);
    EXPECT_TRUE(circle->testAttribute(Qt::WA_OpaquePaintEvent));
}

// One circle whose ground changes after it was painted (a theme chosen while the screen is up)
// shows what a circle made on that ground shows, solid or see-through, and back again.
TEST(ResultCircleGroundTest, ACircleRepaintedOnAnotherGroundShowsWhatANewOneWould)
{
    const QColor screen(255, 102, 102);
    GroundPage page(screen, QSize(320, 568));
    auto* circle = new ResultCircleView(true, &page);
    page.show();
    page.grab();
    const auto paintedOn = [&](const QBrush& own) {
        QPalette palette = circle->palette();
        palette.setBrush(QPalette::Window, own);
        circle->setPalette(palette);
        return page.grab().toImage();
    };
    const QColor blue(8, 152, 255);
    const QColor seeThrough(0, 0, 255, 128);
    EXPECT_EQ(paintedOn(blue), circleOnScreen(true, screen, blue));
    EXPECT_EQ(paintedOn(seeThrough), circleOnScreen(true, screen, seeThrough));
    EXPECT_EQ(paintedOn(Qt::white), circleOnScreen(true, screen, QColor(Qt::white)));
}

// A clear or see-through ground of the circle's own lets the screen beneath show around it.
TEST(ResultCircleGroundTest, ASeeThroughGroundLetsTheScreenShow)
{
    const QColor screen(255, 102, 102);
    for (const QColor& own : {QColor(Qt::transparent), QColor(0, 0, 255, 128)}) {
        const QImage picture = circleOnScreen(true, screen, own);
        EXPECT_EQ(picture.pixel(2, 2), screen.rgb()) << own.name(QColor::HexArgb).toStdString();
    }
}

// A reading's rings grow together from nothing, each to its own value; a stored measurement shown
// meanwhile stops the growth at its whole slices.
TEST(ResultCircleGrowthTest, TheRingsGrowTogetherToTheirValues)
{
    struct GrowthTime {
        GrowthTime() { ResultCircleView::setRingAnimationMilliseconds(400); }
        ~GrowthTime() { ResultCircleView::setRingAnimationMilliseconds(2000); }
    } growthTime;
    ResultCircleView circle(true);
    ResultCircleView::Values values;
    values.weightScore = 80;
    values.water = 55.5;
    values.fatRateScore = 64;
    const double targets[3] = {0.8, 0.555, 0.64};
    circle.showAnimated(values);
    for (int ring = 0; ring < 3; ++ring)
        EXPECT_EQ(circle.ringProgress(ring), 0) << ring;
    ASSERT_TRUE(QTest::qWaitFor([&] { return circle.ringProgress(0) > 0.2; }, 5000));
    const double share = circle.ringProgress(0) / targets[0];
    EXPECT_LT(share, 1);
    for (int ring = 1; ring < 3; ++ring)
        EXPECT_NEAR(circle.ringProgress(ring) / targets[ring], share, 1e-9) << ring;
    ASSERT_TRUE(QTest::qWaitFor([&] { return circle.ringProgress(0) == targets[0]; }, 5000));
    for (int ring = 0; ring < 3; ++ring)
        EXPECT_DOUBLE_EQ(circle.ringProgress(ring), targets[ring]) << ring;

    // A new reading starts again from nothing; a stored one stops it.
    values.weightScore = 40;
    circle.showAnimated(values);
    EXPECT_EQ(circle.ringProgress(0), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return circle.ringProgress(0) > 0; }, 5000));
    circle.showStill(values);
    const double still[3] = {0.4, 0.55, 0.64};
    for (int ring = 0; ring < 3; ++ring)
        EXPECT_DOUBLE_EQ(circle.ringProgress(ring), still[ring]) << ring;
}
