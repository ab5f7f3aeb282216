#include "app/QuenvarBaseUINavigationController.h"
#include "app/QuenvarBaseViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/kit/Button.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/Window.h"
#include "reports/AnalysisReportView.h"
#include "reports/AnalysisReportViewController.h"
#include "ReportFixtures.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString birthdayAged(int age)
{
    return QStringLiteral("%1-05-01").arg(Clock::today().year() - age);
}

class AnalysisReportPageTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        window.reset();
        TestUi::settle();
        ScreenProfile::setHeight(568);
    }

    AnalysisReportViewController* open(ReportFixture fixture, int age, int screenHeight = 568)
    {
        ScreenProfile::setHeight(screenHeight);
        useSkyBlueTheme();
        fixture.set(ReportInputs::Birthday, birthdayAged(age));
        const ReportInputs inputs = fixture.inputs().normalised();
        window = std::make_unique<Window>();
        auto* below = new QuenvarBaseViewController;
        navigation = new QuenvarBaseUINavigationController(below);
        window->setRootViewController(navigation);
        window->show();
        TestUi::settle();
        page = new AnalysisReportViewController;
        page->setSingleMeasurementDataFromDiary(inputs.measuredData);
        page->setSingleMeasurementUserInfoFromDiary(inputs.userInfo);
        page->setSingleMeasurementScoreFromDiary(inputs.score);
        navigation->pushViewController(page, false);
        TestUi::settle();
        return page;
    }

    int headerY(const char* sign)
    {
        QWidget* header = TestUi::findWidget(page, QStringLiteral("header") + QLatin1String(sign));
        return header ? header->y() : -1;
    }

    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseUINavigationController> navigation;
    QPointer<AnalysisReportViewController> page;
};

TEST_F(AnalysisReportPageTest, SectionsStackAdvancedThenOutThenInBand)
{
    ReportFixture typeTwo;
    typeTwo.set(ReportInputs::ScaleType, "2");
    open(typeTwo, 30);
    EXPECT_EQ(headerY("AD"), 118);
    EXPECT_EQ(headerY("NO"), -1) << "every indicator is in band";
    EXPECT_EQ(headerY("YES"), 238);
    ASSERT_FALSE(page->rows().isEmpty());
    EXPECT_EQ(page->rows().at(0)->objectName(), "row_bodyType");
    EXPECT_EQ(page->rows().at(1)->objectName(), "row_toFatWeight");
    EXPECT_EQ(page->rows().at(1)->dataLabel()->text(), "") << "advanced rows show their value on a badge";
    EXPECT_EQ(TestUi::find<QLabel>(page->rows().at(1), "badge")->text(), "59.5kg");

    ReportFixture teen;
    teen.set(ReportInputs::BasalMetabolicRate, "2000.0");
    open(teen, 15);
    EXPECT_EQ(headerY("AD"), -1);
    EXPECT_EQ(headerY("YES"), 128);

    ReportFixture typeTen;
    typeTen.set(ReportInputs::ScaleType, "10").set(ReportInputs::BMI, "26.0");
    open(typeTen, 30);
    EXPECT_EQ(headerY("NO"), 193);
}

TEST_F(AnalysisReportPageTest, RowsShowValuesWithUnitsAndScoreSplits)
{
    ReportFixture fixture;
    fixture.set(ReportInputs::Weight, "65.7").set(ReportInputs::BasalMetabolicRate, "1450kcal");
    fixture.score = QStringLiteral("86.5");
    open(fixture, 30);

    EXPECT_EQ(TestUi::find<AnalysisReportView>(page, "row_weight")->dataLabel()->text(), "65.7kg");
    EXPECT_EQ(TestUi::find<AnalysisReportView>(page, "row_basalMetabolicRate")->dataLabel()->text(), "1450kcal");
    EXPECT_EQ(TestUi::find<AnalysisReportView>(page, "row_visceralFatLevel")->dataLabel()->text(), "5");
    EXPECT_EQ(TestUi::find<QLabel>(page, "scoreLabel")->text(), "86.");
    EXPECT_EQ(TestUi::find<QLabel>(page, "smallScoreLabel")->text(), "5分");
    EXPECT_EQ(TestUi::find<QLabel>(page, "captionLabel")->text(), "身体很棒，继续保持你的好习惯！");
}

TEST_F(AnalysisReportPageTest, OneExplanationPanelOpensBelowItsRow)
{
    ReportFixture fixture;
    fixture.set(ReportInputs::BMI, "26.0").set(ReportInputs::Waistline, "85").set(ReportInputs::Hip, "95");
    open(fixture, 30);
    AnalysisReportView* bmi = TestUi::find<AnalysisReportView>(page, "row_BMI");
    AnalysisReportView* weight = TestUi::find<AnalysisReportView>(page, "row_weight");
    ASSERT_TRUE(bmi && weight);
    QWidget* statement = TestUi::findWidget(page, "statementLabel");
    const int statementY = statement->y();
    const int contentHeight = page->scrollView()->contentSize().height();

    ASSERT_TRUE(TestUi::tap(bmi->expandBtn()));
    ASSERT_TRUE(page->openPanel());
    EXPECT_EQ(page->openPanel()->y(), bmi->geometry().bottom() + 1);
    EXPECT_EQ(page->openPanel()->height(), 150);
    EXPECT_EQ(statement->y(), statementY + 150);
    EXPECT_EQ(page->scrollView()->contentSize().height(), contentHeight + 150);
    QStringList bounds;
    for (QLabel* l : page->openPanel()->findChildren<QLabel*>("boundLabel"))
        bounds << l->text();
    EXPECT_EQ(bounds, (QStringList{"18.5", "25"}));
    TestUi::saveScreenshot(window.get(), "analysis_report_bmi_panel_568");

    // Another row moves the one panel; the same row again closes it.
    ASSERT_TRUE(TestUi::tap(weight));
    ASSERT_TRUE(page->openPanel());
    EXPECT_EQ(page->openPanel()->y(), weight->geometry().bottom() + 1);
    EXPECT_EQ(page->openPanel()->height(), 100);
    EXPECT_EQ(statement->y(), statementY + 100);
    EXPECT_EQ(page->openPanel()->findChildren<QLabel*>("boundLabel").size(), 4);
    ASSERT_TRUE(TestUi::tap(weight->expandBtn()));
    EXPECT_FALSE(page->openPanel());
    EXPECT_EQ(statement->y(), statementY);
    EXPECT_EQ(page->scrollView()->contentSize().height(), contentHeight);
}

TEST_F(AnalysisReportPageTest, ScreenshotsOnBothHeights)
{
    ReportFixture fixture;
    fixture.set(ReportInputs::ScaleType, "2").set(ReportInputs::BMI, "26.0").set(ReportInputs::BodyFat, "23.0");
    for (int height : {568, 480}) {
        open(fixture, 30, height);
        ASSERT_TRUE(TestUi::tap(TestUi::find<AnalysisReportView>(page, "row_BMI")->expandBtn()));
        EXPECT_TRUE(page->openPanel());
        TestUi::saveScreenshot(window.get(), QStringLiteral("analysis_report_page_%1").arg(height));
    }
}

} // namespace
