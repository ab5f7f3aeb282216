#include "community/details/ReleaseTopicViewController.h"
#include "ui/ShareTool.h"

#include "platform/foundation/AppSettings.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/Window.h"
#include "store/DBCircle.h"
#include "store/QuenvarDB.h"
#include "ui/Destinations.h"
#include "ui/Localizable.h"

#include "support/DownloadTestHelpers.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using DownloadTestHelpers::waitUntil;

QImage picture()
{
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    return image;
}

QVariantMap article()
{
    QImage thumbnail(12, 12, QImage::Format_ARGB32);
    thumbnail.fill(Qt::red);
    return {{"title", "秋季减脂小贴士"},
            {"link_url", "http://127.0.0.1/articles/7"},
            {"img_url", "http://127.0.0.1/articles/7.png"},
            {"shareImage", thumbnail}};
}

TEST(ShareToolTest, ContentsFollowTheTargetAndTheShareType)
{
    // A picture goes as bare image data; a page goes as title, address and thumbnail.
    auto moments = ShareTool::weChatRequest(picture(), 1, true);
    ASSERT_TRUE(moments);
    EXPECT_EQ(moments->target, ShareTarget::WeChatTimeline);
    EXPECT_EQ(moments->image, picture());
    EXPECT_TRUE(moments->title.isEmpty());
    EXPECT_TRUE(moments->thumbnail.isNull());

    struct PageCase {
        std::optional<ShareRequest> request;
        ShareTarget target;
        double quality;
    };
    const PageCase pages[] = {
        {ShareTool::weChatRequest(article(), 2, true), ShareTarget::WeChatTimeline, 0.0001},
        {ShareTool::weChatRequest(article(), 2, false), ShareTarget::WeChatSession, 0.001},
        {ShareTool::weiboRequest(article(), 2), ShareTarget::Weibo, 0.0001},
    };
    for (const PageCase& c : pages) {
        ASSERT_TRUE(c.request);
        EXPECT_EQ(c.request->target, c.target);
        EXPECT_EQ(c.request->title, "秋季减脂小贴士");
        EXPECT_EQ(c.request->url, "http://127.0.0.1/articles/7");
        EXPECT_FALSE(c.request->thumbnail.isNull());
        EXPECT_DOUBLE_EQ(c.request->thumbnailQuality, c.quality);
        EXPECT_TRUE(c.request->image.isNull());
    }
    EXPECT_EQ(ShareTool::weiboRequest(article(), 2)->objectId, "identifier1");
    const QVariantMap info = ShareTool::weiboRequest(picture(), 1)->userInfo;
    EXPECT_EQ(info.value("ShareMessageFrom"), "myAnalysReportViewController");
    EXPECT_EQ(info.value("Other_Info_1").toInt(), 123);
    EXPECT_EQ(info.value("Other_Info_2").toStringList(), (QStringList{"obj1", "obj2"}));

    for (int type : {0, 3})
        EXPECT_FALSE(ShareTool::weChatRequest(picture(), type, true)) << "type " << type << " builds nothing";
}

TEST(ShareToolTest, QQGetsThePictureWithCompanyTextsOrThePageWithItsPreviewAddress)
{
    const auto image = ShareTool::qqRequest(picture(), 1);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->image, picture());
    EXPECT_EQ(image->title, Localizable::text("CommonHelp_Company"));
    EXPECT_EQ(image->description, Localizable::text("CommonHelp_Scale"));
    EXPECT_NE(image->title, "CommonHelp_Company") << "the strings table has the text";

    const auto page = ShareTool::qqRequest(article(), 2);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url, "http://127.0.0.1/articles/7");
    EXPECT_EQ(page->previewUrl, "http://127.0.0.1/articles/7.png");
    EXPECT_TRUE(page->description.isEmpty());
    EXPECT_TRUE(page->thumbnail.isNull()) << "QQ shows the preview address, no thumbnail data";
}

TEST(ShareToolTest, QQResultCodesShowTheirAlertAndOthersNothing)
{
    struct Case {
        int code;
        const char* key;
    };
    const Case cases[] = {{-1, "CommonHelp_sendFaild"}, {0, ""}, {1, "CommonHelp_noQQ"}, {2, "CommonHelp_noSuppportAPI"},
                          {3, "CommonHelp_erroeParams"}, {4, "CommonHelp_erroeParams"}, {5, "CommonHelp_erroeParams"},
                          {6, "CommonHelp_noReg"}, {7, ""}, {8, ""}, {10000, "CommonHelp_noSupportTxt"},
                          {10001, "CommonHelp_noSupportImg"}};
    for (const Case& c : cases) {
        ShareTool::handleSendResult(c.code);
        AlertView* alert = AlertView::topAlert();
        if (!*c.key) {
            EXPECT_EQ(alert, nullptr) << c.code;
            continue;
        }
        ASSERT_NE(alert, nullptr) << c.code;
        EXPECT_EQ(alert->title(), "Error");
        EXPECT_EQ(alert->message(), Localizable::text(c.key)) << c.code;
        EXPECT_EQ(alert->buttonTitles(), QStringList{Localizable::text("cancel")});
        alert->pressButton(0);
        TestUi::settle();
    }
}

TEST(ShareToolTest, SharingToQQSendsAndAlertsTheAnswer)
{
    ShareClient::scriptResults({4});
    ShareTool::shareToTarget(4, picture(), 1, nullptr);
    ASSERT_TRUE(waitUntil([] { return AlertView::topAlert() != nullptr; }));
    EXPECT_EQ(AlertView::topAlert()->message(), Localizable::text("CommonHelp_erroeParams"));
    const QList<RecordedShare> shares = ShareClient::recordedShares();
    ASSERT_EQ(shares.size(), 1);
    EXPECT_EQ(shares.first().target, ShareTarget::QQFriend);
    EXPECT_FALSE(shares.first().imagePath.isEmpty());
}

TEST(ShareToolTest, PanelIndicesReachTheirClient)
{
    for (int index : {1, 2, 3})
        ShareTool::shareToTarget(index, article(), 2, nullptr);
    ASSERT_TRUE(waitUntil([] { return AlertView::shownAlerts().size() == 3; })) << "each answer is told";
    TestUi::dismissAlerts();
    const QList<RecordedShare> shares = ShareClient::recordedShares();
    ASSERT_EQ(shares.size(), 3);
    EXPECT_EQ(shares.at(0).target, ShareTarget::Weibo);
    EXPECT_EQ(shares.at(1).target, ShareTarget::WeChatTimeline);
    EXPECT_EQ(shares.at(2).target, ShareTarget::WeChatSession);
    EXPECT_DOUBLE_EQ(shares.at(2).thumbnailQuality, 0.001);
    EXPECT_EQ(shares.at(0).url, "http://127.0.0.1/articles/7");
}

// WeChat and Weibo answer too: the user learns whether the share went out.
TEST(ShareToolTest, WeChatAndWeiboAnswersAreTold)
{
    const struct
    {
        int panelIndex;
        int code;
        const char* message;  // "": nothing is shown
    } cases[] = {{2, ShareClient::resultSent, "分享成功"},
                 {2, ShareClient::resultCancelled, ""},
                 {2, -5, "发送失败"},
                 {3, ShareClient::resultSent, "分享成功"},
                 {1, -1, "发送失败"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ShareClient::scriptResults({c.code});
        ShareTool::shareToTarget(c.panelIndex, picture(), 1, nullptr);
        if (!*c.message) {
            TestUi::settle();
            QTest::qWait(50);
            EXPECT_EQ(AlertView::topAlert(), nullptr);
            continue;
        }
        ASSERT_TRUE(waitUntil([] { return AlertView::topAlert() != nullptr; }));
        EXPECT_EQ(AlertView::topAlert()->message(), QString::fromUtf8(c.message));
        AlertView::topAlert()->pressButton(0);
        TestUi::settle();
    }
}

TEST(ShareToolTest, MomentsWithoutWeChatSaysSo)
{
    AppSettings::set(QStringLiteral("wechat-installed"), QStringLiteral("0"));
    ShareTool::shareToTarget(2, picture(), 1, nullptr);
    ASSERT_TRUE(waitUntil([] { return AlertView::topAlert() != nullptr; }));
    EXPECT_EQ(AlertView::topAlert()->message(), QStringLiteral("本机还未安装微信"));
    EXPECT_TRUE(ShareClient::recordedShares().isEmpty());
}

class CircleShareTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuenvarDB().createDataBase();
        root = new ViewController;
        stack = new NavigationController(root);
        window.setRootViewController(stack);
        window.show();
    }

    Window window;
    ViewController* root = nullptr;
    NavigationController* stack = nullptr;
};

TEST_F(CircleShareTest, WithoutStoredCirclesTheUserIsToldAndNothingOpens)
{
    ShareTool::shareToCircleWithObject(picture(), root);
    ASSERT_NE(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(TestUi::shownAlert()->message(), "圈子获取失败，请到vuri重新获取！");
    EXPECT_EQ(stack->topViewController(), root);
}

TEST_F(CircleShareTest, ThePublishScreenOpensOnTheFirstCircleWithAllOfferedAndThePicture)
{
    DBCircle circles;
    circles.saveCircleInfo({{"club_id", qint64(12)}, {"club_name", "晨跑"}, {"member_count", qint64(25)}});
    circles.saveCircleInfo({{"club_id", qint64(31)}, {"club_name", "瑜伽"}, {"member_count", qint64(9)}});
    // The app's own wiring: the share opens the real publish screen.
    ShareTool::shareToTarget(0, picture(), 1, root);
    QTRY_COMPARE(stack->topViewController()->objectName(), QStringLiteral("ReleaseTopicViewController"));
    auto* publish = qobject_cast<ReleaseTopicViewController*>(stack->topViewController());
    ASSERT_NE(publish, nullptr);
    TestUi::settle();
    EXPECT_EQ(publish->circle().clubId(), "12");
    EXPECT_EQ(TestUi::text(TestUi::findWidget(publish, "belongCircleNameLabel")), "晨跑");
    ASSERT_EQ(publish->selectedPhotos().size(), 1);
    EXPECT_EQ(publish->selectedPhotos().first().image, picture());
    // The circle can be changed to any stored one.
    EXPECT_NE(TestUi::findWidget(publish, "belongCircleTap"), nullptr);
}

} // namespace
