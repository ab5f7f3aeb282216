#include "ReportFixtures.h"
#include "platform/foundation/Clock.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/SegmentedControl.h"
#include "platform/kit/Window.h"
#include "platform/sdk/ShareClient.h"
#include "reports/AnalysisDeepinReportView.h"
#include "reports/AnalysisDeepinReportViewController.h"
#include "reports/AnalysisReportBaseViewController.h"
#include "reports/AnalysisReportViewController.h"
#include "store/QuenvarUserDefault.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/ShareButton.h"
#include "ui/ShareView.h"

#include "support/DownloadTestHelpers.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ReportContainerRuleTest, DeepAssessmentNeedsAWholeBodyScaleAndAnAdult)
{
    const struct {
        const char* type;
        int age;
        bool offered;
    } cases[] = {{"1", 18, true},  {"2", 30, true},   {"6", 18, true},   {"2.0", 40, true}, {"3", 30, false},
                 {"2", 17, false}, {"5", 30, false},  {"10", 30, false}, {"-1", 30, false}, {"", 30, false}};
    for (const auto& c : cases)
        EXPECT_EQ(AnalysisReportBaseViewController::offersDeepAssessment(c.type, c.age), c.offered)
            << c.type << " " << c.age;
}

class ReportContainerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        window.reset();
        TestUi::settle();
        ScreenProfile::setHeight(568);
    }

    // Pushed from a screen above the tab's root, as the diary and the plan do.
    void open(ReportFixture fixture, int age, int screenHeight = 568)
    {
        ScreenProfile::setHeight(screenHeight);
        useSkyBlueTheme();
        fixture.set(ReportInputs::Birthday, QStringLiteral("%1-01-01").arg(Clock::today().year() - age));
        window = std::make_unique<Window>();
        root = new QuenvarBaseViewController;
        navigation = new QuenvarBaseUINavigationController(root);
        window->setRootViewController(navigation);
        window->show();
        TestUi::settle();
        between = new QuenvarBaseViewController;
        navigation->pushViewController(between, false);
        container = new AnalysisReportBaseViewController;
        container->setSingleMeasurementDataFromDiary(fixture.values);
        container->setSingleMeasurementUserInfoFromDiary(fixture.user);
        container->setSingleMeasurementScoreFromDiary(fixture.score);
        navigation->pushViewController(container, false);
        TestUi::settle();
    }

    void chooseSegment(int index)
    {
        SegmentedControl* segments = container->segmentControl();
        QTest::mouseClick(segments, Qt::LeftButton, {}, segments->segmentRect(index).center());
        TestUi::settle();
    }

    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseUINavigationController> navigation;
    QPointer<QuenvarBaseViewController> root;
    QPointer<QuenvarBaseViewController> between;
    QPointer<AnalysisReportBaseViewController> container;
};

TEST_F(ReportContainerTest, SegmentsSwitchBetweenTheSameTwoPages)
{
    ReportFixture fixture;
    fixture.set(ReportInputs::ScaleType, "2").set(ReportInputs::Weight, "80").set(ReportInputs::BodyFat, "25");
    open(fixture, 30);

    SegmentedControl* segments = container->segmentControl();
    ASSERT_TRUE(segments);
    EXPECT_EQ(container->navigationItem()->titleView(), segments);
    EXPECT_EQ(segments->titleForSegment(0), "分析报告");
    EXPECT_EQ(segments->titleForSegment(1), "深度评估");
    EXPECT_EQ(segments->selectedSegmentIndex(), 0);
    auto* report = qobject_cast<AnalysisReportViewController*>(container->currentSelectedController());
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->isVisible());
    EXPECT_EQ(report->judging()->texts().weight, "080.00") << "the page gets the normalised values";

    chooseSegment(1);
    auto* deep = qobject_cast<AnalysisDeepinReportViewController*>(container->currentSelectedController());
    ASSERT_TRUE(deep);
    EXPECT_TRUE(deep->isVisible());
    EXPECT_FALSE(report->isVisible());
    EXPECT_EQ(TestUi::find<LinkLabel>(deep, "weightControlBtn")->text(), "-5.3kg");
    EXPECT_EQ(TestUi::find<LinkLabel>(deep, "fatControlBtn")->text(), "-8.0kg");
    EXPECT_EQ(TestUi::find<LinkLabel>(deep, "muscleControlBtn")->text(), "+2.7kg");
    EXPECT_EQ(TestUi::find<LinkLabel>(deep, "fatWeightBtn")->text(), "20.0kg");
    EXPECT_EQ(TestUi::find<LinkLabel>(deep, "weightBtn")->text(), "体重\n80.0kg");
    EXPECT_EQ(TestUi::find<LinkLabel>(deep, "weightBtn")->lineCount(), 2) << "the line feed starts the figure's line";
    EXPECT_EQ(TestUi::find<LinkLabel>(deep, "muscletypeBtn")->text(), "肌肉比率标准");

    chooseSegment(0);
    EXPECT_EQ(container->currentSelectedController(), report) << "the report page is kept, not rebuilt";
    EXPECT_TRUE(report->isVisible());
}

TEST_F(ReportContainerTest, NoDeepAssessmentForAWeightOnlyScaleOrATeen)
{
    ReportFixture weightOnly;
    weightOnly.set(ReportInputs::ScaleType, "3");
    open(weightOnly, 30);
    EXPECT_FALSE(container->segmentControl());
    EXPECT_EQ(container->navigationItem()->titleView(), nullptr);
    EXPECT_EQ(container->title(), "分析报告");

    ReportFixture teen;
    teen.set(ReportInputs::ScaleType, "2");
    open(teen, 17);
    EXPECT_FALSE(container->segmentControl());
    EXPECT_TRUE(qobject_cast<AnalysisReportViewController*>(container->currentSelectedController()));
}

TEST_F(ReportContainerTest, BackReturnsToTheTabsFirstScreen)
{
    ReportFixture fixture;
    open(fixture, 30);
    container->back();
    TestUi::settle();
    EXPECT_EQ(navigation->viewControllers(), QList<ViewController*>{root.data()});
}

TEST_F(ReportContainerTest, BackFromAReportOpenedFromTheHistoryReturnsToTheHistory)
{
    ReportFixture fixture;
    open(fixture, 30);
    between->setObjectName("HistoryViewController");
    BarButtonItem* back = container->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(back && back->customView());
    ASSERT_TRUE(TestUi::tap(back->customView()));
    TestUi::settle();
    EXPECT_EQ(navigation->viewControllers(), (QList<ViewController*>{root.data(), between.data()}));
}

TEST_F(ReportContainerTest, NoControlNeededShowsSoOnEveryControl)
{
    ReportFixture fixture;
    fixture.set(ReportInputs::ScaleType, "1");
    open(fixture, 30);
    chooseSegment(1);
    for (const char* name : {"weightControlBtn", "fatControlBtn", "muscleControlBtn"})
        EXPECT_EQ(TestUi::find<LinkLabel>(container->currentSelectedController(), name)->text(), "无需控制") << name;
    EXPECT_EQ(TestUi::find<LinkLabel>(container->currentSelectedController(), "fatWeightBtn")->text(), "10.5kg");
}

TEST_F(ReportContainerTest, ShareItemOnlyOnTheSignedInUsersOwnReport)
{
    const struct {
        const char* measured;
        bool shown;
    } cases[] = {{"12", true}, {"-1", false}, {"30", false}};
    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"serverID", "12"}});
    for (const auto& c : cases) {
        ReportFixture fixture;
        fixture.set(ReportInputs::ServerId, c.measured);
        open(fixture, 30);
        EXPECT_EQ(container->navigationItem()->rightBarButtonItem() != nullptr, c.shown) << c.measured;
    }
}

// A share target picked on the panel gets the whole column of the page on show, logo at the top
// right; the page looks as before afterwards.
TEST_F(ReportContainerTest, SharingSendsTheWholeColumnOfThePageOnShow)
{
    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"serverID", "12"}});
    ReportFixture fixture;
    fixture.set(ReportInputs::ScaleType, "2").set(ReportInputs::Weight, "80").set(ReportInputs::BodyFat, "25");
    open(fixture, 30);
    chooseSegment(1);
    auto* deep = qobject_cast<AnalysisDeepinReportViewController*>(container->currentSelectedController());
    ASSERT_TRUE(deep);
    ScrollView* column = deep->reportView()->scrollView();
    const QImage before = column->grab().toImage();
    const int childrenBefore = int(column->contentView()->children().size());

    BarButtonItem* item = container->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(item && item->customView());
    ASSERT_TRUE(TestUi::tap(item->customView()));
    TestUi::settle();
    auto* panel = window->findChild<ShareView*>();
    ASSERT_TRUE(panel);
    TestUi::saveScreenshot(window.get(), "report_share_panel_568");
    ShareButton* moments = nullptr;
    for (ShareButton* button : panel->shareButtons())
        if (button->title() == "朋友圈")
            moments = button;
    ASSERT_TRUE(moments);
    QPointer<ShareView> sheet = panel;
    ASSERT_TRUE(TestUi::tap(moments));
    QTRY_VERIFY_WITH_TIMEOUT(sheet.isNull(), 5000);  // the sheet slides away first
    TestUi::settle();

    ASSERT_TRUE(DownloadTestHelpers::waitUntil([] { return AlertView::topAlert() != nullptr; }))
        << "the user learns how the share went";
    EXPECT_EQ(AlertView::topAlert()->message(), QStringLiteral("分享成功"));
    TestUi::saveScreenshot(window.get(), "report_shared_to_moments_568");
    AlertView::topAlert()->pressButton(0);
    const QList<RecordedShare> shares = ShareClient::recordedShares();
    ASSERT_EQ(shares.size(), 1);
    EXPECT_EQ(shares.first().target, ShareTarget::WeChatTimeline);
    EXPECT_EQ(shares.first().shareType, 1);
    const QImage picture(shares.first().imagePath);
    ASSERT_FALSE(picture.isNull());
    QLabel sent;
    sent.setPixmap(QPixmap::fromImage(picture));
    sent.resize(picture.size());
    TestUi::saveScreenshot(&sent, "report_share_picture");
    const qreal scale = column->devicePixelRatioF();
    EXPECT_EQ(picture.size(), QSize(320, 1430) * scale) << "as tall as the content, not the screen";
    // The logo's light plate at the top right, on the head's theme colour.
    const QColor plate = picture.pixelColor(QPoint(200, 17) * scale);
    EXPECT_GT(qMin(plate.red(), qMin(plate.green(), plate.blue())), 200) << plate.name().toStdString();
    EXPECT_EQ(picture.pixelColor(QPoint(185, 17) * scale), picture.pixelColor(QPoint(10, 17) * scale));
    // The bottom of the picture is the health assessment, far below the screen.
    EXPECT_EQ(picture.pixelColor(QPoint(5, 1425) * scale), QColor(Qt::white));

    EXPECT_EQ(column->contentView()->children().size(), childrenBefore) << "the logo is gone again";
    EXPECT_EQ(column->grab().toImage(), before);
}

TEST_F(ReportContainerTest, ReportPagePictureIsItsOwnColumn)
{
    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"serverID", "12"}});
    ReportFixture fixture;
    open(fixture, 30);
    auto* report = qobject_cast<AnalysisReportViewController*>(container->currentSelectedController());
    ASSERT_TRUE(report);
    const QImage picture = container->cutScreenView();
    EXPECT_EQ(picture.height(), report->scrollView()->contentSize().height() * report->devicePixelRatioF());
    EXPECT_GT(report->scrollView()->contentSize().height(), report->scrollView()->height());
}

TEST_F(ReportContainerTest, DeepPageScreenshots)
{
    ReportFixture fixture;
    fixture.set(ReportInputs::ScaleType, "2").set(ReportInputs::Weight, "80").set(ReportInputs::BodyFat, "25");
    for (int height : {568, 480}) {
        open(fixture, 30, height);
        chooseSegment(1);
        TestUi::saveScreenshot(window.get(), QStringLiteral("deep_assessment_1_%1").arg(height));
        // The second and third groups of sections, scrolled to their first section.
        auto* deep = qobject_cast<AnalysisDeepinReportViewController*>(container->currentSelectedController());
        ASSERT_TRUE(deep);
        ScrollView* column = deep->reportView()->scrollView();
        // The muscle verdict stands inside its disc, every character of it.
        QWidget* muscle = TestUi::findWidget(column, "muscleView");
        column->setContentOffset(QPoint(0, muscle->y()));
        TestUi::settle();
        auto* verdict = TestUi::find<LinkLabel>(column, "muscletypeBtn");
        ASSERT_NE(verdict, nullptr);
        EXPECT_EQ(verdict->text(), "肌肉比率标准");
        const QPointF centre = QRectF(verdict->rect()).center();
        for (const int i : {0, int(verdict->text().size()) - 1}) {
            const QRectF box = verdict->characterRect(i);
            ASSERT_FALSE(box.isNull()) << i;
            for (const QPointF& corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
                EXPECT_LE(QLineF(centre, corner).length(), verdict->width() / 2.0 - 2) << "character " << i << " at " << height;
        }
        TestUi::saveScreenshot(window.get(), QStringLiteral("deep_assessment_muscle_%1").arg(height));
        for (const auto& [group, section] : {std::pair{2, "nuritionView"}, std::pair{3, "figureView"}}) {
            column->setContentOffset(QPoint(0, TestUi::findWidget(column, section)->y()));
            TestUi::settle();
            TestUi::saveScreenshot(window.get(), QStringLiteral("deep_assessment_%1_%2").arg(group).arg(height));
        }
    }
}

} // namespace
