#include "MeasureFixture.h"

#include "measure/DetectionViewController.h"

// The screen is the link's listener while it is on show, and only then may the link connect.
TEST_F(MeasureFixture, ShownScreenListensAndConnectsHiddenScreenLetsTheScaleGo)
{
    SimulatedScale* scale = addScale(QStringLiteral("KM86S"));
    connectTo(scale);
    EXPECT_EQ(link->bleapiDelegate(), screen.data());
    EXPECT_TRUE(link->ido());

    screen->viewWillDisappear(false);
    EXPECT_EQ(link->bleapiDelegate(), nullptr);
    EXPECT_FALSE(link->ido());
    EXPECT_TRUE(waitFor([&] { return !scale->isConnected(); }));
}
