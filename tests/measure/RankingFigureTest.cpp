// The ranking figure on the measuring screen: the widest a ranking can be, 100.0 %, stays inside
// its frame on both screen heights.
#include "MeasureFixture.h"

#include "measure/DetectionViewController.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/FittingLabel.h"
#include "platform/kit/ScreenProfile.h"
#include "store/DBData.h"
#include "store/DBUser.h"

#include <QFontMetrics>
#include <QLabel>

TEST_F(MeasureFixture, TheWidestRankingFigureFitsItsFrame)
{
    const QVariantMap ranked = addMember({{"serverID", "2048"}, {"nick_name", "李雷"}, {"birthday", "1988-03-01"},
                                          {"height", "172"}, {"gender", "1"}},
                                         1);
    DBUser().mergeWithUserNumber(QStringLiteral("100.0"), ranked.value("id").toString());
    DBData().saveUserData({{"date", "2026-12-13 08:00:00"}, {"weight", "70.2"}, {"bodyfat", "21.3"}, {"water", "55.1"},
                           {"height", "172"}, {"serverID", "77"}, {"userid", ranked.value("id")}},
                          ranked.value("id").toString());
    // His latest measurement was fetched before and is uploaded: offline, the screen shows the
    // ranking the server gave him.
    UserDefaults::standard().setObject(QStringLiteral("2048"), QStringLiteral("HaveGetTheLastMeasurement"));
    Reachability::shared()->setForced(false);
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        ScreenProfile::setHeight(height);
        makeCurrent(ranked);
        window = std::make_unique<Window>();
        screen = nullptr;
        showScreen();
        ASSERT_TRUE(closeNetworkExplanations()) << "the no-network explanation that slid up is tapped away";
        auto* figure = TestUi::find<QLabel>(screen, QStringLiteral("rankingLabel"));
        ASSERT_NE(figure, nullptr);
        ASSERT_TRUE(waitFor([&] { return TestUi::text(figure) == QStringLiteral("100.0%"); }))
            << TestUi::text(TestUi::find<QLabel>(screen, QStringLiteral("rankingLabelDown"))).toStdString();
        auto* fitting = qobject_cast<FittingLabel*>(figure);
        ASSERT_NE(fitting, nullptr);
        EXPECT_EQ(fitting->displayedText(), QStringLiteral("100.0%")) << "shrunk, not cut";
        EXPECT_LE(QFontMetrics(fitting->displayedFont()).horizontalAdvance(fitting->displayedText()), figure->width());
        TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_ranked_100_%1").arg(height));
    }
    Reachability::shared()->setForced(std::nullopt);
    ScreenProfile::setHeight(568);
}
