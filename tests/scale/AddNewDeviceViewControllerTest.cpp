#include "DeviceScreenFixture.h"

#include "platform/kit/AlertView.h"
#include "platform/kit/ImageView.h"
#include "scale/AddNewDeviceViewController.h"

#include <QTest>

namespace {

const QString kNewA = QStringLiteral("C8:FD:19:A1:B2:C3");
const QString kNewB = QStringLiteral("0C:B2:B7:12:34:56");

class AddNewDevicePageTest : public DeviceScreenFixture
{
protected:
    void TearDown() override
    {
        AddNewDeviceViewController::setHintMilliseconds(2000);
        DeviceScreenFixture::TearDown();
    }

    AddNewDeviceViewController* openPage()
    {
        showOpener();
        page = new AddNewDeviceViewController;
        navigation->pushViewController(page, false);
        TestUi::settle();
        return page;
    }
    void tapBind()
    {
        TestUi::tap(TestUi::find(page, "bindButton"));
        TestUi::settle();
    }

    QPointer<AddNewDeviceViewController> page;
};

TEST_F(AddNewDevicePageTest, ItListensToTheLinkAndSearchesWhileItShows)
{
    openPage();

    EXPECT_EQ(link->bleDelegateForNewDevice(), page.data());
    EXPECT_EQ(page->title(), "添加设备");
    EXPECT_TRUE(link->ido());
    EXPECT_TRUE(waitUntil([&] { return central->isScanning(); }));
    TestUi::saveScreenshot(window.get(), "add_new_device");

    page->back();
    TestUi::settle();
    EXPECT_EQ(topScreen(), opener.data());
    EXPECT_FALSE(link->ido());
    EXPECT_FALSE(central->isScanning());
}

TEST_F(AddNewDevicePageTest, WithoutAReportedScaleATapShowsAHintForAWhile)
{
    AddNewDeviceViewController::setHintMilliseconds(100);
    openPage();

    tapBind();
    QPointer<ImageView> hint = page->hintImageView();
    ASSERT_FALSE(hint.isNull());
    EXPECT_EQ(hint->size(), QSize(285, 52));
    EXPECT_EQ(hint->y(), TestUi::find(page, "bindButton")->y() - 60);
    tapBind();
    EXPECT_EQ(page->hintImageView(), hint.data()) << "a tap while the hint shows does nothing";

    ASSERT_TRUE(waitUntil([&] { return hint.isNull(); }));
    EXPECT_TRUE(boundScales().isEmpty());
    EXPECT_TRUE(AlertView::shownAlerts().isEmpty());
}

TEST_F(AddNewDevicePageTest, AReportedScaleIsAddedFirstUnlessItIsThereAlready)
{
    bind(kNewA, "3");
    openPage();
    const QVariantMap reported{{"mac", kNewB}, {"scale_type", "10"}};

    page->getNewDevice({{"mac", kNewA}});
    tapBind();
    EXPECT_EQ(alertMessages(), QStringList({"该设备已添加过了"}));
    EXPECT_EQ(boundAddresses(), QStringList({kNewA}));
    dismissAlerts();

    page->getNewDevice(reported);
    tapBind();
    EXPECT_EQ(alertMessages(), QStringList({"设备添加成功"}));
    EXPECT_EQ(boundScales().first().toMap(), reported);
    EXPECT_EQ(boundAddresses(), QStringList({kNewB, kNewA}));
    EXPECT_FALSE(central->isScanning()) << "the link stops once the scale is added";
    EXPECT_TRUE(server->requests().isEmpty()) << "the server is not asked";
    dismissAlerts();

    page->getNewDevice({});
    EXPECT_FALSE(page->hasReportedScale()) << "an empty report forgets the scale";
    tapBind();
    EXPECT_NE(page->hintImageView(), nullptr);
}

} // namespace
