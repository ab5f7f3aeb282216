// The ranking under the rings as a user reads it: the percentage whole inside its frame, beside
// "…超过了" rather than over it, and the arrows of the value circles beside their names.
#include "MeasureFixture.h"

#include "measure/DetectionViewController.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/FittingLabel.h"
#include "platform/kit/ScreenProfile.h"
#include "store/DBData.h"
#include "store/DBUser.h"

#include "support/LayoutCheck.h"

#include <QLabel>

#include <algorithm>

namespace {

using TestUi::LayoutCheck;

class RankingLineLayoutTest : public MeasureFixture
{
protected:
    void TearDown() override
    {
        Reachability::shared()->setForced(std::nullopt);
        ScreenProfile::setHeight(568);
        MeasureFixture::TearDown();
    }
    // The screen freshly shown for an owner whose last download ranked him at `rank`.
    void showRanked(const char* rank, int height)
    {
        ScreenProfile::setHeight(height);
        DBData().saveUserData({{"date", "2024-01-01 08:00:00"}, {"weight", "70.0"}, {"bodyfat", "18.0"},
                               {"water", "55.8"}, {"height", "175"}, {"gender", "1"}, {"userid", owner.value("id")},
                               {"serverID", "5001"}},
                              owner.value("id").toString());
        DBUser().mergeWithUserNumber(QString::fromLatin1(rank), owner.value("id").toString());
        // The last download was his, and offline the screen shows the rank it kept.
        UserDefaults::standard().setObject(owner.value("serverID").toString(), QStringLiteral("HaveGetTheLastMeasurement"));
        Reachability::shared()->setForced(false);
        screen = nullptr;
        showScreen();
        ASSERT_TRUE(closeNetworkExplanations()) << "the no-network explanation that slid up is tapped away";
    }
    // Where the label's text is drawn, in the screen's points.
    QRectF inkOnScreen(QLabel* label) const
    {
        return LayoutCheck::textInk(label).translated(label->mapTo(screen, QPoint(0, 0)));
    }
};

} // namespace

TEST_F(RankingLineLayoutTest, TheFigureIsWholeInItsFrameAndBesideItsLine)
{
    struct Case {
        const char* rank;
        int height;
        const char* figure;
    };
    const Case cases[] = {
        {"5", 568, "5.0%"},    {"50", 568, "50.0%"}, {"88.8", 480, "88.8%"},
        {"100", 568, "100.0%"}, {"99.9", 480, "99.9%"},
    };
    for (const Case& c : cases) {
        showRanked(c.rank, c.height);
        auto* figure = TestUi::find<FittingLabel>(screen, "rankingLabel");
        auto* line = TestUi::find<QLabel>(screen, "rankingLabelDown");
        ASSERT_NE(figure, nullptr);
        ASSERT_NE(line, nullptr);
        const std::string what = std::string(c.figure) + " at " + std::to_string(c.height);
        EXPECT_TRUE(waitFor([&] { return figure->text() == c.figure; })) << what << ": " << line->text().toStdString();
        EXPECT_EQ(figure->displayedText(), c.figure) << what << ": shrunk, never cut";
        EXPECT_TRUE(figure->rect().contains(LayoutCheck::textInk(figure).toRect())) << what;
        EXPECT_FALSE(inkOnScreen(figure).intersects(inkOnScreen(line)))
            << what << ": \"" << line->text().toStdString() << "\" is overdrawn";
    }
    TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_ranking_480"));
}

TEST_F(RankingLineLayoutTest, EachArrowStandsBesideItsName)
{
    for (const int height : {568, 480}) {
        showRanked("50", height);
        const struct {
            const char* value;
            const char* arrow;
        } circles[] = {{"weightDataLabel", "weightArrow"}, {"waterDataLabel", "waterArrow"},
                       {"fatRateDataLabel", "fatRateArrow"}};
        for (const auto& circle : circles) {
            QLabel* value = TestUi::find<QLabel>(screen, circle.value);
            QWidget* arrow = TestUi::find<QWidget>(screen, circle.arrow);
            ASSERT_TRUE(value && arrow) << circle.value;
            // The circle's name is the one text under its value.
            QList<QLabel*> under;
            for (QLabel* label : screen->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
                const bool below = label->y() > value->y() && label->y() < value->y() + 50;
                const bool column = label->x() >= value->x() && label->x() < value->x() + 70;
                if (label->isVisible() && below && column && !label->text().isEmpty())
                    under << label;
            }
            ASSERT_EQ(under.size(), 1) << circle.value << " at " << height;
            ASSERT_TRUE(arrow->isVisible()) << circle.arrow;
            const QRectF arrowOnScreen(arrow->mapTo(screen, QPoint(0, 0)), arrow->size());
            EXPECT_FALSE(inkOnScreen(under.at(0)).intersects(arrowOnScreen))
                << "the arrow is drawn over \"" << under.at(0)->text().toStdString() << "\" at " << height;
        }
    }
    TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_ranking_values_480"));
}
