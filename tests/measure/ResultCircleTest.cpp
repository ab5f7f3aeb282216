// The result circle on the measuring screen: the stored measurement drawn at once, a weighing's
// result growing and counting, and the result sound.
#include "MeasureFixture.h"

#include "measure/DetectionViewController.h"
#include "measure/ResultCircleView.h"
#include "measure/ScoreCount.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/RoundProgressView.h"
#include "platform/kit/SoundPlayer.h"
#include "support/GroundPage.h"
#include "support/RecordingSoundPlayer.h"
#include "store/DBData.h"
#include "ui/Localizable.h"

#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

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
    ASSERT_TRUE(waitFor([&] { return !circle->counting(); }, 15000));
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

namespace {

// The rightmost column of the label's drawn text: the first column from the right that holds a
// pixel of another colour than the label's corner.
int inkEnd(QLabel* label)
{
    const QImage image = label->grab().toImage();
    const QRgb ground = image.pixel(0, 0);
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != ground)
                return x;
    return -1;
}

} // namespace

// While the score counts up, a whole part of one digit ("4.") ends where the final one ("85.")
// does, next to the flickering decimals, not a digit's width before them.
TEST_F(ResultCircleTest, TheCountingWholePartStaysNextToTheDecimals)
{
    SimulatedScale* scale = addScale(QStringLiteral("KM86S"));
    connectTo(scale);
    QTest::qWait(100);
    scale->weigh();
    ResultCircleView* circle = screen->resultCircle();
    ASSERT_TRUE(waitFor([&] { return circle->counting(); }));
    ASSERT_GE(circle->figure().left.size(), 3) << "a final figure of two digits: " << circle->figure().left.toStdString();
    QLabel* left = circle->leftScoreLabel();
    ASSERT_TRUE(waitFor([&] { return left->text().size() == 2 || !circle->counting(); }));
    ASSERT_EQ(left->text().size(), 2) << left->text().toStdString();
    const int counting = inkEnd(left);
    ASSERT_TRUE(waitFor([&] { return !circle->counting(); }, 15000));
    const int final = inkEnd(left);
    ASSERT_GT(final, 0);
    EXPECT_NEAR(counting, final, 3) << "the one-digit count ends where the final figure does";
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
    ASSERT_TRUE(waitFor([&] { return !circle->counting(); }, 15000));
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

// On a solid ground the rings at rest are drawn with the circle into one picture the view keeps.
// After every change of what they show (progress, the bands' place and width, their colours, a
// ring hidden, the ground) and at another pixel ratio, the circle shows what a new circle shows
// whose rings draw themselves (on a patterned ground of the same colour): on the screen, where
// only what the change asked to repaint is drawn again, and drawn whole.
TEST(ResultCircleGroundTest, TheRingsKeptWithTheCircleFollowEveryChangeAndShowWhatTheyDrawThemselves)
{
    struct Instant {
        Instant() { ResultCircleView::setRingAnimationMilliseconds(0); }
        ~Instant() { ResultCircleView::setRingAnimationMilliseconds(2000); }
    } instant;
    const auto values = [](double weight, double water, double fat, bool baby = false) {
        ResultCircleView::Values v;
        v.weightScore = weight;
        v.water = water;
        v.fatRateScore = fat;
        v.bmiScore = 90;
        v.baby = baby;
        v.babyWeight = 8.5;
        return v;
    };
    // A reading's result with its score shown whole, not counting up.
    const auto reading = [](ResultCircleView& circle, const ResultCircleView::Values& v) {
        circle.showAnimated(v);
        circle.stopCounting();
    };
    const auto rings = [](ResultCircleView& circle) { return circle.findChildren<RoundProgressView*>(); };
    const auto patterned = [](const QColor& colour) {
        QPixmap tile(8, 8);
        tile.fill(colour);
        return QBrush(tile);
    };
    using Change = std::function<void(ResultCircleView&)>;
    struct Step {
        const char* what;
        Change change;
        // A ring's frame is the circle's to set: a hidden ring moved from outside tells no one.
        bool repaintedOnScreen = true;
    };
    QColor ground(246, 246, 246);
    std::unique_ptr<GroundPage> page;
    // What the window shows, its asked repaints done.
    const auto onScreen = [](QWidget& window) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const Step steps[] = {
        {"a stored measurement", [&](ResultCircleView& c) { c.showStill(values(80, 55.5, 64)); }},
        {"drawn again unchanged", [](ResultCircleView&) {}},
        {"other values", [&](ResultCircleView& c) { c.showStill(values(31, 72, 9)); }},
        {"a reading's touching bands", [&](ResultCircleView& c) { reading(c, values(31, 72, 9)); }},
        {"full and empty rings", [&](ResultCircleView& c) { c.showStill(values(100, 0, 99.5)); }},
        {"a baby without rings", [&](ResultCircleView& c) { c.showStill(values(0, 0, 0, true)); }},
        {"rings again", [&](ResultCircleView& c) { reading(c, values(64, 41, 77)); }},
        {"the same values stored, in wider bands", [&](ResultCircleView& c) { c.showStill(values(64, 41, 77)); }},
        {"another tint", [&](ResultCircleView& c) { rings(c).at(1)->setTintColor(QColor(8, 152, 255)); }},
        {"a track", [&](ResultCircleView& c) { rings(c).at(2)->setTrackTintColor(QColor(0, 0, 0, 40)); }},
        {"a narrower band", [&](ResultCircleView& c) { rings(c).at(0)->setLineWidth(7); }},
        {"a smaller ring", [&](ResultCircleView& c) { rings(c).at(2)->setGeometry(70, 40, 160, 160); }, false},
        // A theme chosen while the screen is up.
        {"another ground", [&](ResultCircleView&) {
             ground = QColor(255, 102, 102);
             QPalette own = page->palette();
             own.setBrush(QPalette::Window, ground);
             page->setPalette(own);
         }},
    };
    for (const bool fourInch : {true, false}) {
        ground = QColor(246, 246, 246);
        page = std::make_unique<GroundPage>(ground, QSize(320, fourInch ? 568 : 480));
        auto* kept = new ResultCircleView(fourInch, page.get());
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        std::vector<Change> done;
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.what) + (fourInch ? " on 568" : " on 480"));
            step.change(*kept);
            done.push_back(step.change);
            EXPECT_TRUE(rings(*kept).at(0)->isDrawnByParent());
            // The same circle made anew, its rings drawing themselves.
            GroundPage freshPage(patterned(ground), page->size());
            auto* fresh = new ResultCircleView(fourInch, &freshPage);
            for (const Change& change : done)
                change(*fresh);
            freshPage.show();
            EXPECT_FALSE(rings(*fresh).at(0)->isDrawnByParent());
            const QImage expected = freshPage.grab().toImage().convertToFormat(QImage::Format_RGB32);
            if (step.repaintedOnScreen)
                EXPECT_EQ(onScreen(*page), expected);
            EXPECT_EQ(page->grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
            // Twice the pixels: drawn as the rings draw themselves, not from the kept picture. The
            // first text drawn at a new scale takes another glyph road than later text: the
            // second drawing of each is compared.
            const auto atTwice = [](QWidget& widget) {
                QImage image(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(2);
                for (int round = 0; round < 2; ++round) {
                    image.fill(Qt::transparent);
                    widget.render(&image);
                }
                return image;
            };
            EXPECT_EQ(atTwice(*page), atTwice(freshPage));
        }
    }
}

// Growing rings draw themselves frame by frame; once grown, the circle draws them again, with the
// pixels they had.
TEST(ResultCircleGrowthTest, GrownRingsAreDrawnByTheCircleWithThePixelsTheyGrewTo)
{
    struct GrowthTime {
        GrowthTime() { ResultCircleView::setRingAnimationMilliseconds(300); }
        ~GrowthTime() { ResultCircleView::setRingAnimationMilliseconds(2000); }
    } growthTime;
    GroundPage page(QColor(246, 246, 246), QSize(320, 568));
    auto* circle = new ResultCircleView(true, &page);
    page.show();
    ResultCircleView::Values values;
    values.weightScore = 80;
    values.water = 55.5;
    values.fatRateScore = 64;
    circle->showAnimated(values);
    RoundProgressView* ring = circle->findChildren<RoundProgressView*>().at(0);
    EXPECT_FALSE(ring->isDrawnByParent());
    ASSERT_TRUE(QTest::qWaitFor([&] { return circle->ringProgress(0) > 0.1; }, 5000));
    EXPECT_FALSE(ring->isDrawnByParent());
    const QImage growing = page.grab().toImage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ring->isDrawnByParent() && !circle->counting(); }, 5000));
    EXPECT_DOUBLE_EQ(circle->ringProgress(0), 0.8);
    const QImage grown = page.grab().toImage();
    EXPECT_NE(grown, growing);

    QPixmap tile(8, 8);
    tile.fill(QColor(246, 246, 246));
    GroundPage freshPage(QBrush(tile), page.size());
    auto* fresh = new ResultCircleView(true, &freshPage);
    ResultCircleView::setRingAnimationMilliseconds(0);
    fresh->showAnimated(values);
    // The score as the count ends.
    fresh->stopCounting();
    freshPage.show();
    EXPECT_FALSE(fresh->findChildren<RoundProgressView*>().at(0)->isDrawnByParent());
    EXPECT_EQ(grown, freshPage.grab().toImage());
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
