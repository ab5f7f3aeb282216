#include "MeasureFixture.h"

#include "measure/DetectionViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/NavigationController.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/QuenvarBaseUINavigationController.h"

class LastReadingOnAppearanceTest : public MeasureFixture
{
protected:
    void SetUp() override
    {
        Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        MeasureFixture::SetUp();
        DBData().saveUserData({{"date", "2024-06-14 08:00:00"}, {"weight", "70.0"}, {"bodyfat", "20.0"},
                               {"water", "55.0"}, {"height", "175"}, {"gender", "1"},
                               {"userid", owner.value("id")}},
                              owner.value("id").toString());
        DBUser().mergeWithUserNumber("12.5", owner.value("id").toString());
    }
    void TearDown() override
    {
        DetectionViewController::setManualEntryScreenFactory({});
        MeasureFixture::TearDown();
        Clock::reset();
    }
    void appearAgain()
    {
        screen->viewWillDisappear(false);
        screen->viewWillAppear(false);
    }
};

// The ranking text waits until the current user's ranking has been fetched from the server.
TEST_F(LastReadingOnAppearanceTest, RankingTextOnlyOnceFetchedForThisUser)
{
    showScreen();
    const LastReadingOnAppearance& shown = screen->lastReadingShown();
    EXPECT_EQ(shown.lastMeasurement.value("weight"), QVariant("70.0"));
    EXPECT_EQ(screen->weighingState()._thelastMeasurement.value("weight"), QVariant("70.0"));
    EXPECT_EQ(shown.rings.weight, 70.0);
    EXPECT_FALSE(shown.status.has_value());

    UserDefaults::standard().setObject(QStringLiteral("2048"), QStringLiteral("HaveGetTheLastMeasurement"));
    appearAgain();
    EXPECT_FALSE(screen->lastReadingShown().status.has_value()) << "fetched for someone else";

    UserDefaults::standard().setObject(QStringLiteral("1024"), QStringLiteral("HaveGetTheLastMeasurement"));
    appearAgain();
    ASSERT_TRUE(screen->lastReadingShown().status.has_value());
    EXPECT_EQ(*screen->lastReadingShown().status, (RankingText{12.5, 34, 20.0, RankingText::Ranking}));
}

// A visitor without a measurement of her own: rings at zero and the visitor's status text; no
// manual entry for her.
TEST_F(LastReadingOnAppearanceTest, VisitorSeesZerosAndCannotEnterByHand)
{
    QuenvarUserDefault::SaveVistorUser(QVariantMap{{"nick_name", "guest"}, {"birthday", "2000-01-01"},
                                                   {"height", "165"}, {"gender", "0"}});
    int pushed = 0;
    DetectionViewController::setManualEntryScreenFactory([&] {
        ++pushed;
        return new ViewController;
    });
    showScreen();
    const LastReadingOnAppearance& shown = screen->lastReadingShown();
    EXPECT_TRUE(shown.lastMeasurement.isEmpty());
    EXPECT_EQ(shown.rings.weight, 0);
    EXPECT_EQ(shown.rings.height, 165);
    ASSERT_TRUE(shown.status.has_value());
    EXPECT_EQ(*shown.status, (RankingText{-1, 24, 100, RankingText::Visitor}));

    screen->pushToManualEntry();
    ASSERT_NE(AlertView::topAlert(), nullptr);
    EXPECT_EQ(AlertView::topAlert()->message(), QStringLiteral("访客不能手动录入！"));
    EXPECT_EQ(pushed, 0);

    AlertView::topAlert()->dismiss();
    QuenvarUserDefault::SaveVistorUser(std::nullopt);
    screen->pushToManualEntry();
    TestUi::settle();
    EXPECT_EQ(pushed, 1);
    EXPECT_EQ(navigation->count(), 2);
}
