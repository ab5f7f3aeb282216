#include "CircleAdminFixture.h"

#include "community/admin/CircleLoginMainViewButton.h"
#include "community/admin/CircleTheMainInformationViewController.h"
#include "platform/kit/ImageView.h"
#include "ui/ImageLibrary.h"

#include <QLabel>
#include <QTest>

namespace {

QVariantList pictures(int count)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << QVariantMap{{"thumb", QStringLiteral("http://127.0.0.1:1/p%1.png").arg(i)}};
    return list;
}

class InformationPageTest : public CircleAdminFixture
{
protected:
    CircleTheMainInformationViewController* showPage(const QVariantMap& circle)
    {
        auto* page = new CircleTheMainInformationViewController;
        page->setAllDataDic(circle);
        page->setClubId(QStringLiteral("321"));
        pushOnOpener(page);
        return page;
    }

    static QVariantMap institution()
    {
        return {{"avatar", "http://127.0.0.1:1/head.png"},
                {"account_name", "健康管理中心"},
                {"description", "专业的体重管理机构，提供体脂评估、饮食建议和运动计划。\n每周六上午开放体验。"},
                {"contact", "王老师"},
                {"tel", "010-88886666"},
                {"address", "北京市海淀区中关村大街1号"},
                {"map", "http://127.0.0.1:1/map.png"},
                {"img_list", pictures(6)}};
    }
};

} // namespace

TEST_F(InformationPageTest, ShowsTheCircleRecordWithAtMostFourPictures)
{
    CircleTheMainInformationViewController* page = showPage(institution());
    EXPECT_EQ(page->title(), "资料");
    EXPECT_EQ(page->circleNameLabel()->text(), "健康管理中心");
    EXPECT_EQ(page->linkmanLabel()->text(), "联系人  王老师");
    EXPECT_EQ(page->phoneLabel()->text(), "电话    010-88886666");
    EXPECT_EQ(page->addressLabel()->text(), "地址    北京市海淀区中关村大街1号");
    EXPECT_EQ(page->mapLabel()->text(), "地图    ") << "the map is the picture below";
    EXPECT_EQ(page->mapImageView()->imageURL().toString(), "http://127.0.0.1:1/map.png");
    EXPECT_EQ(page->headPortraitImageView()->imageURL().toString(), "http://127.0.0.1:1/head.png");
    ASSERT_EQ(page->pictures().size(), 4);
    EXPECT_EQ(page->pictures().at(3)->geometry(), QRect(240, 165, 70, 60));
    EXPECT_EQ(page->pictures().at(3)->imageURL().toString(), "http://127.0.0.1:1/p3.png");
    TestUi::saveScreenshot(window.get(), "institution_information");
}

TEST_F(InformationPageTest, MissingValuesLeaveBareTitlesAndTheDefaultHead)
{
    CircleTheMainInformationViewController* page = showPage({{"account_name", "小机构"}, {"img_list", QVariantList()}});
    EXPECT_TRUE(page->pictures().isEmpty());
    EXPECT_EQ(page->linkmanLabel()->text(), "联系人  ");
    EXPECT_EQ(page->phoneLabel()->text(), "电话    ");
    EXPECT_EQ(page->addressLabel()->text(), "地址    ");
    EXPECT_TRUE(page->headPortraitImageView()->imageURL().isEmpty());
    EXPECT_EQ(page->headPortraitImageView()->image(), ImageLibrary::imageNamed("zazazozuv_circle_man.png"));
}

TEST_F(InformationPageTest, InformationOnTheSmallScreen)
{
    useScreenHeight(480);
    CircleTheMainInformationViewController* page = showPage(institution());
    EXPECT_EQ(page->pictures().size(), 4);
    TestUi::saveScreenshot(window.get(), "institution_information_480");
}

TEST(CircleLoginMainViewButtonTest, PictureAboveTitleAndNoPressedLook)
{
    CircleLoginMainViewButton button;
    button.resize(60, 70);
    EXPECT_EQ(button.imageRectForContentRect(QRectF(0, 0, 60, 70)), QRectF(0, 0, 50, 50));
    EXPECT_EQ(button.titleRectForContentRect(QRectF(0, 0, 60, 70)), QRectF(0, 55, 60, 15));
    EXPECT_EQ(button.titleColor(), QColor(Qt::white));
    button.show();
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(button.isHighlighted());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(20, 20));
}
