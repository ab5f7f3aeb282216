#include "MeasureFixture.h"

#include "platform/ble/SimulatedScale.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/ScreenProfile.h"
#include "store/DBData.h"
#include "ui/Localizable.h"


namespace {

class WeightJumpNoticeTest : public MeasureFixture
{
protected:
    void TearDown() override
    {
        MeasureFixture::TearDown();
        ScreenProfile::setHeight(568);
    }
};

// A weighing far from the last one asks in words whether to keep it, over a dimmed screen.
TEST_F(WeightJumpNoticeTest, AWeighingFarFromTheLastAsksInWordsOverADimmedScreen)
{
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        TearDown();
        SetUp();
        ScreenProfile::setHeight(height);
        window = std::make_unique<Window>();
        const QString ownerId = owner.value("id").toString();
        DBData().saveUserData({{"userid", ownerId}, {"weight", "55.0"}, {"date", "2015-05-31 07:00:00"},
                               {"serverID", "0"}, {"usertype", "0"}},
                              ownerId);
        SimulatedScale* scale = addScale(QStringLiteral("KM86S"));
        connectTo(scale);
        const QPoint corner(2, window->height() - 3);
        const int before = window->grab().toImage().pixelColor(corner).lightness();
        scale->setWeight(65.3f);
        scale->weigh();
        ASSERT_TRUE(waitFor([] { return AlertView::topAlert() != nullptr; }));
        AlertView* alert = AlertView::topAlert();
        EXPECT_EQ(alert->title(), QStringLiteral("温馨提示"));
        EXPECT_FALSE(alert->message().contains(QStringLiteral("DetectionViewController"))) << "no raw key";
        EXPECT_TRUE(alert->message().contains(QStringLiteral("3公斤"))) << alert->message().toStdString();
        EXPECT_EQ(alert->buttonTitles(), (QStringList{"取消", "确定"}));
        const int after = window->grab().toImage().pixelColor(corner).lightness();
        EXPECT_LT(after, before * 3 / 4) << "the measuring screen is dimmed";
        TestUi::saveScreenshot(window.get(), QStringLiteral("measure_weight_jump_alert_%1").arg(height));
    }
}

} // namespace
