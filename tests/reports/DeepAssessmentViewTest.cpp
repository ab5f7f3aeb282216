#include "platform/kit/Button.h"
#include "ReportFixtures.h"
#include "community/rules/User.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/ScrollView.h"
#include "reports/AnalysisDeepinReportView.h"
#include "reports/DeepIndicatorRow.h"
#include "reports/DeepLevelRow.h"
#include "reports/DeepStatusButton.h"
#include "ui/HeadPortraitView.h"
#include "ui/ImageLibrary.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A result as the deep page's controller hands it over; every level standard.
DeepAssessmentValues::ResultDic standardResult()
{
    return {{"weight", "70.0"},         {"bodyfat", "15.0"},       {"muscle", "52.0"},     {"fatWeight", "10.5"},
            {"muscleMass", "55.0"},     {"muscleType", "肌肉比率标准"}, {"BMIType", "1"},        {"hipType", "1"},
            {"proteinType", "1"},       {"saltType", "1"},         {"bodyFatType", "1"},   {"baselMetabolicRateType", "1"},
            {"bodyAgeType", "1"},       {"bodyType", "4"},         {"healthScore", "85.5"}, {"healthLevel", "1"}};
}

class DeepAssessmentViewTest : public ::testing::Test
{
protected:
    void SetUp() override { useSkyBlueTheme(); }

    AnalysisDeepinReportView* make()
    {
        view = std::make_unique<AnalysisDeepinReportView>(QRect(0, 0, 320, 504));
        return view.get();
    }
    AnalysisDeepinReportView* filled(const DeepAssessmentValues::ResultDic& result)
    {
        make()->setResultDic(result);
        return view.get();
    }
    template <typename T>
    T* find(const char* name)
    {
        T* found = TestUi::find<T>(view.get(), QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // The tint of a picture: the colour of its most opaque pixel.
    static QColor tintOf(const QImage& image)
    {
        QColor best(Qt::transparent);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > best.alpha())
                    best = image.pixelColor(x, y);
        return QColor(best.red(), best.green(), best.blue());
    }

    std::unique_ptr<AnalysisDeepinReportView> view;
};

TEST_F(DeepAssessmentViewTest, SectionsStackIntoOneColumnOf1430Points)
{
    make();
    const char* order[] = {"headView", "weightView", "muscleView", "nuritionView", "fatView", "energyView",
                           "figureView", "healthAssessment"};
    const int heights[] = {160, 145, 180, 140, 200, 140, 305, 150};
    int top = 0;
    for (int i = 0; i < 8; ++i) {
        QWidget* section = find<QWidget>(order[i]);
        ASSERT_TRUE(section);
        EXPECT_EQ(section->geometry(), QRect(0, top, 320, heights[i])) << order[i];
        top += heights[i];
    }
    EXPECT_EQ(view->scrollView()->contentSize(), QSize(320, 1430));
}

// The head shows the default head of the sex until a head image is given, round, centred on the
// page over the theme colour.
TEST_F(DeepAssessmentViewTest, HeadShowsTheDefaultHeadOfTheSexOrTheGivenImage)
{
    auto centreOfHead = [this] {
        auto* head = view->findChild<HeadPortraitView*>();
        const QImage shown = view->grab().toImage();
        const QPoint centre = head->headPortrait()->mapTo(view.get(), head->headPortrait()->rect().center());
        return std::pair{shown.pixelColor(centre * shown.devicePixelRatio()),
                         shown.pixelColor(head->headPortrait()->mapTo(view.get(), QPoint(1, 1)) * shown.devicePixelRatio())};
    };
    const struct {
        int gender;
        const char* picture;
    } cases[] = {{0, "common_headPortrait_female.png"}, {1, "common_headPortrait_male.png"}};
    for (const auto& c : cases) {
        make();
        User user;
        user.setGender(c.gender);
        view->setUser(user);
        const QImage expected = ImageLibrary::imageNamed(c.picture);
        const auto [centre, corner] = centreOfHead();
        const QColor want = expected.pixelColor(expected.width() / 2, expected.height() / 2);
        EXPECT_LT(qAbs(centre.red() - want.red()) + qAbs(centre.green() - want.green()) + qAbs(centre.blue() - want.blue()), 40)
            << c.picture << " " << centre.name().toStdString();
        EXPECT_NE(corner, want) << "the head is round: its square's corner shows the head section";
        auto* head = view->findChild<HeadPortraitView*>();
        const qreal middle = head->headPortrait()->mapTo(view.get(), QPoint(0, 0)).x() + head->headPortrait()->width() / 2.0;
        EXPECT_NEAR(middle, 160, 0.5) << "centred across the page";
    }
    QImage own(40, 40, QImage::Format_RGB32);
    own.fill(QColor(200, 30, 200));
    view->setHeadImage(own);
    EXPECT_EQ(centreOfHead().first, QColor(200, 30, 200));
}

TEST_F(DeepAssessmentViewTest, BeforeTheResultEverythingIsNeutral)
{
    make();
    for (const char* name : {"proteinBtn", "saltBtn", "bodyFatBtn", "metabolismBtn", "bodyAgeBtn"})
        EXPECT_EQ(find<DeepStatusButton>(name)->title(), "") << name;
    for (const char* name : {"BMIView", "bodyFatSecondView"}) {
        DeepIndicatorRow* row = find<DeepIndicatorRow>(name);
        EXPECT_EQ(row->pointer()->geometry().center().x(), row->scale()->geometry().center().x()) << name;
    }
    for (Button* level : find<DeepLevelRow>("hipView")->levelButtons())
        EXPECT_FALSE(level->isSelectedState());
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(find<Button>(qPrintable(QStringLiteral("bodyTypeCell%1").arg(i)))->isSelectedState());
}

TEST_F(DeepAssessmentViewTest, StatusWordsAndTintsByLevel)
{
    struct Case {
        int type;
        const char* metabolism;
        const char* bodyAge;
        const char* other;
        QColor tint;
    };
    const QColor untouched = tintOf(ImageLibrary::imageNamed("deepinReport_nutrition_level.png"));
    for (const Case& c : {Case{0, "低", "缺乏", "缺乏", untouched}, Case{1, "正常", "正常", "正常", QColor(99, 201, 23)},
                          Case{2, "过量", "高", "过量", QColor(212, 41, 51)}}) {
        SCOPED_TRACE(c.type);
        DeepAssessmentValues::ResultDic result = standardResult();
        for (const char* key : {"proteinType", "saltType", "bodyFatType", "baselMetabolicRateType", "bodyAgeType"})
            result[key] = QString::number(c.type);
        filled(result);
        EXPECT_EQ(find<DeepStatusButton>("metabolismBtn")->title(), QString::fromUtf8(c.metabolism));
        EXPECT_EQ(find<DeepStatusButton>("bodyAgeBtn")->title(), QString::fromUtf8(c.bodyAge));
        for (const char* name : {"proteinBtn", "saltBtn", "bodyFatBtn"}) {
            EXPECT_EQ(find<DeepStatusButton>(name)->title(), QString::fromUtf8(c.other)) << name;
            EXPECT_EQ(tintOf(find<DeepStatusButton>(name)->disc()->image()), c.tint) << name;
        }
    }
    // A type outside 0 to 2 changes nothing but the size of the word.
    DeepAssessmentValues::ResultDic odd = standardResult();
    odd["proteinType"] = "3";
    filled(odd);
    EXPECT_EQ(find<DeepStatusButton>("proteinBtn")->title(), "");
}

TEST_F(DeepAssessmentViewTest, PointersStandAtTheirLevelsEnd)
{
    struct Case {
        const char* type;
        int side;  // -1 left end, 0 middle, 1 right end
        QColor tint;
    };
    for (const Case& c : {Case{"0", -1, QColor(151, 88, 160)}, Case{"1", 0, QColor(99, 201, 23)},
                          Case{"2", 1, QColor(249, 171, 47)}}) {
        SCOPED_TRACE(c.type);
        DeepAssessmentValues::ResultDic result = standardResult();
        result["BMIType"] = c.type;
        result["bodyFatType"] = c.type;  // one key drives the fat status and the body-fat pointer
        filled(result);
        for (const char* name : {"BMIView", "bodyFatSecondView"}) {
            DeepIndicatorRow* row = find<DeepIndicatorRow>(name);
            const QRect scale = row->scale()->geometry();
            const QRect pointer = row->pointer()->geometry();
            if (c.side < 0)
                EXPECT_EQ(pointer.left(), scale.left() + 20) << name;
            else if (c.side > 0)
                EXPECT_EQ(pointer.right(), scale.right() - 20) << name;
            else
                EXPECT_LE(qAbs(pointer.center().x() - scale.center().x()), 1) << name;
            EXPECT_EQ(pointer.bottom() + 1, scale.top()) << name << " stands on the scale";
            EXPECT_EQ(tintOf(row->pointer()->image()), c.tint) << name;
        }
    }
}

TEST_F(DeepAssessmentViewTest, WaistHipShapeAndBodyTypeCellAreSelected)
{
    DeepAssessmentValues::ResultDic result = standardResult();
    result["hipType"] = "2";
    result["bodyType"] = "2";
    filled(result);
    const QList<Button*>& levels = find<DeepLevelRow>("hipView")->levelButtons();
    ASSERT_EQ(levels.size(), 3);
    EXPECT_EQ(levels.at(0)->x(), 80);
    EXPECT_EQ(levels.at(1)->x(), 130);
    EXPECT_EQ(levels.at(2)->x(), 180);
    EXPECT_FALSE(levels.at(0)->isSelectedState());
    EXPECT_TRUE(levels.at(2)->isSelectedState());
    EXPECT_EQ(tintOf(levels.at(2)->currentBackgroundImage()), QColor(212, 41, 51));

    // Type 2 is "运动不足型", the bottom-right cell; nothing else is selected.
    for (int i = 0; i < 9; ++i) {
        auto* cell = find<Button>(qPrintable(QStringLiteral("bodyTypeCell%1").arg(i)));
        EXPECT_EQ(cell->isSelectedState(), i == 8) << i;
    }
    EXPECT_EQ(find<Button>("bodyTypeCell8")->currentTitle(), "运动不足型");
    EXPECT_EQ(find<Button>("bodyTypeCell8")->geometry(), QRect(164, 164, 82, 82));
}

TEST_F(DeepAssessmentViewTest, HealthScoreWholePointsLargeDecimalsSmaller)
{
    struct Case {
        const char* score;
        const char* whole;
        const char* rest;
    };
    for (const Case& c : {Case{"85.5", "85", "5 分"}, Case{"100.25", "100", "25 分"}}) {
        SCOPED_TRACE(c.score);
        DeepAssessmentValues::ResultDic result = standardResult();
        result["healthScore"] = c.score;
        filled(result);
        auto* label = find<LinkLabel>("scoreLabel");
        const QString text = label->text();
        EXPECT_EQ(text, QStringLiteral("成长分数：%1 分").arg(QLatin1String(c.score)));
        const int whole = int(text.indexOf(QLatin1String(c.whole)));
        const int rest = int(text.lastIndexOf(QString::fromUtf8(c.rest)));
        // Glyph widths stand for the sizes: a CJK glyph is as wide as its size, digits about half.
        const qreal prefix = label->characterRect(0).width();
        const qreal large = label->characterRect(whole).width();
        const qreal small = label->characterRect(rest).width();
        EXPECT_NEAR(prefix, 13, 1.5) << "the prefix at 13 points";
        EXPECT_NEAR(large / small, 2.0, 0.25) << "40 against 20 points";
        EXPECT_GT(large, prefix);
    }
    EXPECT_EQ(find<ImageView>("healthlevel")->image(), ImageLibrary::imageNamed("deepinReport_health_assessment_level_1"));
}

} // namespace
