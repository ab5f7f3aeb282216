#include "ProfileScreenFixture.h"

#include "measure/ManualEntryViewController.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/ScrollView.h"
#include "profile/WaistHipRatioExplainViewController.h"

#include "support/QtPrinters.h"

#include <QLabel>
#include <QTest>

namespace {

class WaistHipRatioExplainTest : public ProfileScreenFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(WaistHipRatioExplainTest, ScrollsThroughTheWholeExplanationAndGoesBack)
{
    openWindow(GetParam());
    auto* page = new WaistHipRatioExplainViewController;
    push(page);

    ScrollView* scroll = page->scrollView();
    EXPECT_EQ(scroll->geometry(), QRect(0, 0, 320, GetParam() == 568 ? 504 : 416));
    EXPECT_EQ(scroll->contentSize(), QSize(320, 970));
    EXPECT_EQ(page->title(), QString());
    bool headingShown = false;
    for (QLabel* label : scroll->contentView()->findChildren<QLabel*>())
        headingShown |= label->text() == QStringLiteral("为何要测量腰围和臀围？");
    EXPECT_TRUE(headingShown);
    auto* hip = TestUi::find<ImageView>(page, "hipPicture");
    ASSERT_TRUE(hip);
    EXPECT_EQ(hip->geometry().bottom() + 1, 954) << "the last picture ends at 954";
    TestUi::saveScreenshot(window.get(), QStringLiteral("profile_waist_hip_explain_%1").arg(GetParam()));

    TestUi::drag(scroll, QPoint(160, 400), QPoint(160, 40), 10, 16);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scroll->contentOffset().y() > 200; }, 2000));
    scroll->setContentOffset(QPointF(0, 2000));
    EXPECT_EQ(scroll->contentOffset().y(), 970 - scroll->height());
    TestUi::saveScreenshot(window.get(), QStringLiteral("profile_waist_hip_explain_end_%1").arg(GetParam()));

    page->back();
    TestUi::settle();
    EXPECT_EQ(navigation->topViewController(), below.data());
}

INSTANTIATE_TEST_SUITE_P(ScreenHeights, WaistHipRatioExplainTest, ::testing::Values(568, 480));

} // namespace
