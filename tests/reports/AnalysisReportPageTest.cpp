#include "ReportFixtures.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/Window.h"
#include "reports/AnalysisReportView.h"
#include "reports/AnalysisReportViewController.h"
#include "reports/IndicatorExplanation.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include <QFile>
#include <QTextDocument>
#include <QtMath>

#include "support/Finger.h"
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
    // 26.0 is above the band: the mark stands over the bar's right third and the text says why.
    auto* explanation = page->openPanel()->findChild<QLabel*>("explanationLabel");
    ASSERT_TRUE(explanation);
    EXPECT_TRUE(explanation->isVisible());
    EXPECT_EQ(explanation->text(), Localizable::text("AnalysisReportViewController_lessBMI")
                                       + Localizable::text("AnalysisReportViewController_BMI"));
    QWidget* mark = TestUi::findWidget(page->openPanel(), "gradeMark");
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->geometry().center().x() + 1, 160 + 50);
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

// A row opens its panel for a tap, not for a finger dragged sideways across it.
TEST_F(AnalysisReportPageTest, ADragAcrossARowOpensNothing)
{
    ReportFixture fixture;
    fixture.set(ReportInputs::BMI, "26.0").set(ReportInputs::Waistline, "85").set(ReportInputs::Hip, "95");
    open(fixture, 30);
    AnalysisReportView* bmi = TestUi::find<AnalysisReportView>(page, "row_BMI");
    ASSERT_TRUE(bmi);
    const QPoint middle(120, bmi->height() / 2);
    for (const QPoint& to : {middle + QPoint(80, 0), middle - QPoint(60, 0), middle + QPoint(40, 3)}) {
        Finger::drag(bmi, middle, to);
        TestUi::settle();
        EXPECT_FALSE(page->openPanel()) << to.x() << "," << to.y();
    }
    ASSERT_TRUE(TestUi::tap(bmi));
    EXPECT_TRUE(page->openPanel()) << "a tap still opens it";
}

// What a label shows: its text as written for plain text, the rendered words for rich text.
QString shownText(const QLabel* label)
{
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich)
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

TEST_F(AnalysisReportPageTest, TheFootnoteShowsItsWordsNotItsMarkup)
{
    for (const int screen : {568, 480}) {
        open(ReportFixture(), 30, screen);
        auto* statement = TestUi::find<QLabel>(page, "statementLabel");
        ASSERT_TRUE(statement);
        const QString shown = shownText(statement);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("注：所有建议是基于BIA"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(u'<')) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("请咨询专业的医生。"))) << shown.toStdString();
        ScrollView* scroll = page->scrollView();
        scroll->setContentOffset(QPointF(0, qMax(0, scroll->contentSize().height() - scroll->height())));
        TestUi::saveScreenshot(window.get(), QStringLiteral("analysis_report_footnote_%1").arg(screen));
        TearDown();
    }
}

TEST_F(AnalysisReportPageTest, BodyTypePanelShowsTheTypesFigureBadgeAndText)
{
    ReportFixture fixture;
    fixture.set(ReportInputs::ScaleType, "2").set(ReportInputs::BMI, "26.0").set(ReportInputs::BodyFat, "23.0");
    open(fixture, 30);
    AnalysisReportView* row = TestUi::find<AnalysisReportView>(page, "row_bodyType");
    ASSERT_TRUE(row);
    const QString type = page->judging()->texts().bodyType;
    ASSERT_FALSE(type.isEmpty());
    ASSERT_TRUE(TestUi::tap(row));
    ASSERT_TRUE(page->openPanel());
    EXPECT_EQ(TestUi::text(TestUi::findWidget(page->openPanel(), "bodyTypeBadge")), type);
    const ExplanationPanel expected = IndicatorExplanation::panelFor("bodyType", page->judging()->texts(), true);
    EXPECT_FALSE(expected.text.isEmpty()) << "every body-type name has its explanation";
    EXPECT_EQ(TestUi::text(TestUi::findWidget(page->openPanel(), "explanationLabel")), expected.text);
    EXPECT_EQ(TestUi::find<ImageView>(page->openPanel(), "bodyTypeFigure")->image(), ImageLibrary::imageNamed(expected.figureImage));
    TestUi::saveScreenshot(window.get(), "analysis_report_bodytype_panel_568");
}

// Colour distance small enough for the same pixel drawn through scaling and anti-aliasing.
bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 40;
}

// What the top of the page must show: the head inside a 10-point score ring that is filled
// clockwise from the top in the band colour for the whole points of the score, white beyond.
TEST_F(AnalysisReportPageTest, HeadPortraitSitsInsideTheScoreRing)
{
    struct Case {
        const char* sex;
        const char* picture;
    };
    for (const Case& c : {Case{"1", "common_headPortrait_male.png"}, Case{"0", "common_headPortrait_female.png"}}) {
        SCOPED_TRACE(c.picture);
        ReportFixture fixture;
        fixture.set(ReportInputs::Sex, c.sex);
        open(fixture, 30);
        const QImage shown = page->scrollView()->grab().toImage();
        auto at = [&](qreal x, qreal y) { return shown.pixelColor(QPointF(x, y).toPoint() * shown.devicePixelRatio()); };
        const QImage head = ImageLibrary::imageNamed(QLatin1String(c.picture));
        // The ring's centre is the portrait's: (69, 59); its band runs from radius 40 to 50.
        EXPECT_TRUE(near(at(69, 59), head.pixelColor(head.width() / 2, head.height() / 2))) << at(69, 59).name().toStdString();
        const QColor band(11, 236, 232);  // 86.5 lies in the 80 to 90 band
        EXPECT_TRUE(near(at(69, 14), band)) << "top " << at(69, 14).name().toStdString();
        EXPECT_TRUE(near(at(114, 59), band)) << "right " << at(114, 59).name().toStdString();
        EXPECT_TRUE(near(at(24, 59), band)) << "left " << at(24, 59).name().toStdString();
        // 86 of 100: the last fourteenth before the top is left white.
        const qreal angle = qDegreesToRadians(345.0);
        const QColor unfilled = at(69 + 45 * qSin(angle), 59 - 45 * qCos(angle));
        EXPECT_TRUE(near(unfilled, Qt::white)) << "unfilled " << unfilled.name().toStdString();
        // Round: the corner of the portrait's square shows the sheet, not the picture.
        EXPECT_TRUE(near(at(21, 11), QColor(250, 250, 250))) << at(21, 11).name().toStdString();
    }
}

TEST_F(AnalysisReportPageTest, OwnPictureFromDocumentsReplacesTheDefaultHead)
{
    QImage own(60, 60, QImage::Format_RGB32);
    own.fill(QColor(200, 30, 200));
    ASSERT_TRUE(own.save(AppHome::documentFilePath("me.png")));
    ReportFixture fixture;
    fixture.set(ReportInputs::Avatar, "me.png");
    open(fixture, 30);
    const QImage shown = page->scrollView()->grab().toImage();
    EXPECT_TRUE(near(shown.pixelColor(QPoint(69, 59) * shown.devicePixelRatio()), QColor(200, 30, 200)));

    // A file that holds no picture falls back to the default head of the sex.
    QFile broken(AppHome::documentFilePath("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    fixture.set(ReportInputs::Avatar, "broken.png");
    open(fixture, 30);
    const QImage fallback = page->scrollView()->grab().toImage();
    const QImage male = ImageLibrary::imageNamed("common_headPortrait_male.png");
    EXPECT_TRUE(near(fallback.pixelColor(QPoint(69, 59) * fallback.devicePixelRatio()),
                     male.pixelColor(male.width() / 2, male.height() / 2)));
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
