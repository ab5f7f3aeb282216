#include "ui/ShareButton.h"
#include "ui/ShareView.h"
#include "ui/ShareViewDelegate.h"

#include "platform/foundation/AppSettings.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Window.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

struct Picks : ShareViewDelegate {
    void shareTo(int index) override { indices.append(index); }
    QList<int> indices;
};

class SharePanelTest : public ::testing::Test
{
protected:
    void TearDown() override { ScreenProfile::setHeight(568); }

    ShareView* open(int count)
    {
        window.show();
        panel = ShareView::showInWindow(&window, count, &picks);
        TestUi::settle();
        return panel;
    }
    QStringList titles() const
    {
        QStringList list;
        for (ShareButton* button : panel->shareButtons())
            list << button->title();
        return list;
    }
    void tapTarget(int position)
    {
        TestUi::tap(panel->shareButtons().at(position));
        TestUi::settle();
    }

    Window window;
    Picks picks;
    QPointer<ShareView> panel;
};

TEST_F(SharePanelTest, FiveTargetsStartWithTheCircleAndFourLeaveItOut)
{
    struct Case {
        int count;
        QStringList titles;
        int leftmostSends;
        int rightmostSends;
    };
    const Case cases[] = {
        {5, {"圈子", "新浪微博", "朋友圈", "微信好友", "QQ好友"}, 0, 4},
        {4, {"新浪微博", "朋友圈", "微信好友", "QQ好友"}, 1, 4},
    };
    for (const Case& c : cases) {
        picks.indices.clear();
        open(c.count);
        EXPECT_EQ(titles(), c.titles) << c.count;
        tapTarget(0);
        EXPECT_FALSE(panel) << "a pick closes the panel";
        open(c.count);
        tapTarget(c.count - 1);
        EXPECT_EQ(picks.indices, (QList<int>{c.leftmostSends, c.rightmostSends})) << c.count;
    }
}

TEST_F(SharePanelTest, TagsMapToTargetsOnlyWithinTheRow)
{
    struct Case {
        int tag;
        int count;
        int index;
    };
    const Case cases[] = {{30, 5, 0}, {34, 5, 4}, {35, 5, -1}, {30, 4, 1}, {33, 4, 4}, {34, 4, -1},
                          {29, 5, -1}, {30, 3, -1}, {31, 6, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(ShareView::targetIndexForTag(c.tag, c.count), c.index) << c.tag << " of " << c.count;
}

TEST_F(SharePanelTest, WeChatAndQQTargetsNeedTheirAppButCircleAndWeiboDoNot)
{
    AppSettings::set("wechat-installed", "0");
    AppSettings::set("qq-installed", "0");
    struct Case {
        int position;
        QString alert;
    };
    const Case cases[] = {
        {2, "本机还未安装微信,无法分享!"},
        {3, "本机还未安装微信,无法分享!"},
        {4, "本机还未安装QQ,无法分享!"},
        {0, QString()},
        {1, QString()},
    };
    for (const Case& c : cases) {
        open(5);
        tapTarget(c.position);
        EXPECT_FALSE(panel) << "the panel closes all the same";
        if (c.alert.isEmpty()) {
            EXPECT_EQ(TestUi::shownAlert(), nullptr) << c.position;
        } else {
            ASSERT_NE(TestUi::shownAlert(), nullptr) << c.position;
            EXPECT_EQ(TestUi::shownAlert()->message(), c.alert);
            TestUi::answerAlert(0);
        }
    }
    EXPECT_EQ(picks.indices, (QList<int>{0, 1})) << "only the targets without a missing app are told";
}

TEST_F(SharePanelTest, CancelAndTheDimAreaSendNothing)
{
    open(5);
    QWidget* sheet = panel->sheet();
    EXPECT_EQ(sheet->geometry(), QRect(0, 568 - 140, 320, 140)) << "the sheet rests on the bottom edge";
    TestUi::saveScreenshot(&window, "share_panel_568");

    // The dim layer above the sheet swallows the tap and stays.
    TestUi::tap(panel);
    TestUi::settle();
    ASSERT_TRUE(panel);

    TestUi::tap(TestUi::find(panel, "cancelShareButton"));
    TestUi::settle();
    EXPECT_FALSE(panel);
    EXPECT_TRUE(picks.indices.isEmpty());
}

TEST_F(SharePanelTest, OnTheSmallScreenTheSheetRisesFromFourHundredEighty)
{
    ScreenProfile::setHeight(480);
    window.resize(320, 480);
    open(4);
    EXPECT_EQ(panel->sheet()->geometry(), QRect(0, 480 - 140, 320, 140));
    TestUi::saveScreenshot(&window, "share_panel_480");
}

TEST_F(SharePanelTest, APanelWithoutDelegateJustCloses)
{
    window.show();
    panel = ShareView::showInWindow(&window, 5, nullptr);
    TestUi::settle();
    tapTarget(1);
    EXPECT_FALSE(panel);
}

TEST(ShareButtonTest, PictureTakesTheUpperHalfAndTheTitleStartsFiveBelow)
{
    ShareButton button;
    const QRectF content(0, 0, 64, 43);
    EXPECT_EQ(button.imageRectForContentRect(content), QRectF(0, 0, 64, 21.5));
    EXPECT_EQ(button.titleRectForContentRect(content), QRectF(0, 26.5, 64, 43 - 26.5));
    button.setHighlighted(true);
    EXPECT_FALSE(button.isHighlighted()) << "never shows a pressed state";
}

} // namespace
