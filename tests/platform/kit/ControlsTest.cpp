#include "platform/kit/BadgeView.h"
#include "platform/kit/NavigationBarAppearance.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/OptionBar.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SegmentedControl.h"
#include "platform/kit/Slider.h"
#include "platform/kit/StarRatingView.h"
#include "platform/kit/Switch.h"
#include "platform/kit/Transition.h"
#include "platform/kit/Window.h"

#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A screen in a navigation stack with a segmented control as the bar's title and the other
// controls on the page, as the report and settings screens use them.
class ControlsScreen : public ViewController
{
public:
    ControlsScreen()
    {
        segments = new SegmentedControl({QStringLiteral("报告"), QStringLiteral("深度评估")});
        segments->resize(160, 29);
        segments->setSelectedSegmentIndex(0);
        navigationItem()->setTitleView(segments);
        options = new OptionBar({QStringLiteral("周"), QStringLiteral("月"), QStringLiteral("年")}, this);
        options->setGeometry(0, 64, 320, 40);
        slider = new Slider(this);
        slider->setGeometry(20, 130, 280, 31);
        slider->setRange(0, 100);
        stars = new StarRatingView(5, this);
        stars->setGeometry(20, 180, 120, 20);
        stars->setEditable(true);
        toggle = new Switch(this);
        toggle->move(20, 220);
    }

    SegmentedControl* segments;
    OptionBar* options;
    Slider* slider;
    StarRatingView* stars;
    Switch* toggle;
};

class ControlsTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        ScreenProfile::setHeight(GetParam());
        window = new Window;
        screen = new ControlsScreen;
        window->setRootViewController(new NavigationController(screen));
        window->show();
        TestUi::settle();
    }
    void TearDown() override { ScreenProfile::setHeight(568); }

    Window* window = nullptr;
    ControlsScreen* screen = nullptr;
};

TEST_P(ControlsTest, SegmentOnTheNavigationBarReportsOnlyRealChangesMadeByAFinger)
{
    SegmentedControl* segments = screen->segments;
    ASSERT_TRUE(segments->isVisible()) << "the control sits on the navigation bar";
    EXPECT_EQ(segments->tintColor(), NavigationBarAppearance::titleColor()) << "in the bar's title colour";
    QSignalSpy changes(segments, &SegmentedControl::valueChanged);

    Finger::tapAt(segments, segments->segmentRect(1).center());
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    Finger::tapAt(segments, segments->segmentRect(1).center());
    ASSERT_EQ(changes.count(), 1) << "a tap on the chosen segment reports nothing";
    EXPECT_EQ(changes.at(0).at(0).toInt(), 1);

    Finger::drag(segments, segments->segmentRect(0).center(), segments->segmentRect(1).center());
    EXPECT_EQ(changes.count(), 1) << "a press that lifts on another segment chooses nothing";
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);

    segments->setSelectedSegmentIndex(0);
    EXPECT_EQ(changes.count(), 1) << "a choice made by code is not reported";

    segments->setEnabledForSegment(false, 1);
    Finger::tapAt(segments, segments->segmentRect(1).center());
    EXPECT_EQ(segments->selectedSegmentIndex(), 0) << "a disabled segment cannot be chosen";
    TestUi::saveScreenshot(window, QStringLiteral("kit_controls_%1").arg(GetParam()));
}

TEST_P(ControlsTest, OptionBarMovesItsUnderlineUnderTheTappedOption)
{
    OptionBar* bar = screen->options;
    QSignalSpy changes(bar, &OptionBar::selectedIndexChanged);
    EXPECT_EQ(bar->underline()->geometry().center().x(), bar->optionRect(0).center().x());

    Finger::tapAt(bar, bar->optionRect(2).center());
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toInt(), 2);
    EXPECT_NEAR(bar->underline()->geometry().center().x(), bar->optionRect(2).center().x(), 1);
    EXPECT_EQ(bar->underline()->geometry().bottom(), bar->height() - 1) << "on the bar's bottom edge";

    Finger::tapAt(bar, bar->optionRect(2).center());
    EXPECT_EQ(changes.count(), 1) << "the chosen option again reports nothing";
    bar->setSelectedIndex(1);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_NEAR(bar->underline()->geometry().center().x(), bar->optionRect(1).center().x(), 1);
}

TEST_P(ControlsTest, SliderFollowsADragFromTheThumbAndIgnoresTapsOnTheTrack)
{
    Slider* slider = screen->slider;
    QSignalSpy changes(slider, &Slider::valueChanged);
    QSignalSpy finished(slider, &Slider::editingFinished);

    Finger::tapAt(slider, QPoint(220, 15));
    EXPECT_EQ(slider->value(), 0.0f) << "a tap on the bare track does not move the thumb";
    EXPECT_EQ(changes.count(), 0);

    const QPoint thumb = slider->thumbRect().center().toPoint();
    const QPoint middle(int(slider->centreForValue(50)), thumb.y());
    Finger::drag(slider, thumb, middle);
    EXPECT_NEAR(slider->value(), 50.0, 1.0);
    EXPECT_GE(changes.count(), 2) << "the value is reported while the finger moves";
    EXPECT_NEAR(changes.last().at(0).toFloat(), slider->value(), 0.001);
    ASSERT_EQ(finished.count(), 1);

    // Past the end of the track the value stays at the maximum.
    Finger::drag(slider, slider->thumbRect().center().toPoint(), QPoint(slider->width() + 40, thumb.y()));
    EXPECT_EQ(slider->value(), 100.0f);

    slider->setValue(-5);
    EXPECT_EQ(slider->value(), 0.0f);
    slider->setRange(10, 2);
    EXPECT_EQ(slider->minimumValue(), 2.0f);
    EXPECT_EQ(slider->value(), 2.0f) << "the value is kept inside a new range";
}

TEST_P(ControlsTest, StarsTakeTheRatingUnderTheFingerWhenEditable)
{
    StarRatingView* stars = screen->stars;
    QSignalSpy changes(stars, &StarRatingView::ratingChanged);
    Finger::tapAt(stars, stars->starRect(2).center().toPoint());
    EXPECT_EQ(stars->rating(), 3.0);
    Finger::drag(stars, stars->starRect(2).center().toPoint(), stars->starRect(4).center().toPoint());
    EXPECT_EQ(stars->rating(), 5.0);
    EXPECT_EQ(changes.last().at(0).toReal(), 5.0);

    stars->setEditable(false);
    Finger::tapAt(stars, stars->starRect(0).center().toPoint());
    EXPECT_EQ(stars->rating(), 5.0) << "a read-only row keeps its rating";

    const QList<QPair<qreal, qreal>> cases{{3.3, 3.5}, {3.2, 3.0}, {-1, 0}, {9, 5}};
    for (const auto& [given, shown] : cases) {
        stars->setRating(given);
        EXPECT_EQ(stars->rating(), shown) << "rating " << given;
    }
}

TEST_P(ControlsTest, SwitchShowsTheKnobPictureOfItsState)
{
    Switch* toggle = screen->toggle;
    QImage red(20, 20, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QImage blue(20, 20, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    toggle->setKnobImage(red, true);
    toggle->setKnobImage(blue, false);
    QSignalSpy changes(toggle, &Switch::valueChanged);

    auto knobColour = [&] {
        const QImage shot = toggle->grab().toImage();
        return QColor(shot.pixel(toggle->knobRect().center().toPoint()));
    };
    EXPECT_EQ(knobColour(), QColor(Qt::blue));
    TestUi::tap(toggle);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_TRUE(changes.at(0).at(0).toBool());
    EXPECT_EQ(knobColour(), QColor(Qt::red));
    EXPECT_GT(toggle->knobRect().center().x(), toggle->width() / 2) << "the knob moved to the right";
}

INSTANTIATE_TEST_SUITE_P(BothScreens, ControlsTest, ::testing::Values(568, 480));

TEST(BadgeViewTest, ACountShowsWholeAndTheBadgeGrowsAwayFromItsFixedEdge)
{
    QWidget row;
    row.resize(320, 50);
    QFont font;
    font.setPixelSize(13);
    const struct {
        QString count;
        bool round;
    } cases[] = {{"1", true}, {"9", true}, {"100", false}, {"99999", false}, {"3", true}};
    for (const BadgeView::FixedEdge edge : {BadgeView::FixedEdge::Right, BadgeView::FixedEdge::Left}) {
        auto* badge = new BadgeView(QColor(255, 102, 102), font, &row);
        badge->setFixedEdge(edge);
        badge->setGeometry(280, 13, 20, 20);
        row.show();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.count.toStdString());
            badge->setText(c.count);
            const QFontMetrics metrics(badge->label()->font());
            EXPECT_GE(badge->label()->width(), metrics.horizontalAdvance(c.count)) << "no digit is cut";
            EXPECT_EQ(badge->height(), 20);
            EXPECT_EQ(badge->width() == 20, c.round) << "short counts stay a circle";
            if (edge == BadgeView::FixedEdge::Right)
                EXPECT_EQ(badge->geometry().right(), 299);
            else
                EXPECT_EQ(badge->x(), 280);
        }
        // An owner placing it again at the old size still gets a whole count.
        badge->setText(QStringLiteral("100"));
        badge->setGeometry(280, 13, 20, 20);
        EXPECT_GE(badge->label()->width(), QFontMetrics(font).horizontalAdvance(QStringLiteral("100")));
        delete badge;
    }
}

} // namespace
