#include "community/admin/CircleTheMainInformationViewController.h"

#include "community/rules/ServerValueReader.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"

#include <QLabel>
#include <QUrl>

namespace {

const QColor kInfoGrey(250, 250, 250);
constexpr auto kPictureOptions = ImageDownloader::RetryFailed | ImageDownloader::RefreshCached;

QString withLineSpacing(const QString& text)
{
    return QStringLiteral("<div style=\"line-height: 17pt\">%1</div>").arg(text.toHtmlEscaped().replace('\n', "<br>"));
}

} // namespace

CircleTheMainInformationViewController::CircleTheMainInformationViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("CircleTheMainInformationViewController"));
}

void CircleTheMainInformationViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("资料"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kInfoGrey);
    setPalette(palette);
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] {
            if (NavigationController* navigation = navigationController())
                navigation->popViewController(true);
        }));
    addScrollView();
    addHeadPortraitImageViewAndName();
    addDetails();
    addAddressAndLinkmanAndPhone();
    detailsOfTheRequestData();
}

void CircleTheMainInformationViewController::addScrollView()
{
    m_scrollView = new ScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setGeometry(0, 0, ScreenProfile::width, ScreenProfile::pageHeight());
    m_scrollView->setBackgroundColor(kInfoGrey);
    m_scrollView->setContentSize(QSize(ScreenProfile::width, 580));
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->show();
}

void CircleTheMainInformationViewController::addHeadPortraitImageViewAndName()
{
    QWidget* content = m_scrollView->contentView();
    m_headPortraitImageView =
        CommonHelp::createImageViewWithFrame(QRectF(15, 20, 50, 50), QStringLiteral("zazazozuv_circle_man.png"), content);
    m_headPortraitImageView->setObjectName(QStringLiteral("headPortraitImageView"));
    m_headPortraitImageView->setCornerRadius(25);
    m_headPortraitImageView->setMasksToBounds(true);
    m_circleNameLabel = CommonHelp::createLabelWithFrame(QRectF(80, 35, 170, 20), QString(), Qt::black, AppFont::font(15),
                                                         content);
    m_circleNameLabel->setObjectName(QStringLiteral("circleNameLabel"));
}

void CircleTheMainInformationViewController::addDetails()
{
    m_detailsLabel = CommonHelp::createLabelWithFrame(QRectF(15, 80, 290, 80), QString(), Qt::black, AppFont::font(12),
                                                      m_scrollView->contentView());
    m_detailsLabel->setObjectName(QStringLiteral("detailsLabel"));
    m_detailsLabel->setWordWrap(true);
    m_detailsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_detailsLabel->setTextFormat(Qt::RichText);
}

QLabel* CircleTheMainInformationViewController::addInfoRow(int y, int width, const QString& title, const QString& name)
{
    QWidget* content = m_scrollView->contentView();
    CommonHelp::createViewWithFrame(QRectF(10, y, 300, 0.5), QColor(223, 223, 223), content);
    QLabel* label = CommonHelp::createLabelWithFrame(QRectF(15, y, width, 45), title, Qt::black, AppFont::font(12), content);
    label->setObjectName(name);
    return label;
}

void CircleTheMainInformationViewController::addAddressAndLinkmanAndPhone()
{
    m_linkmanLabel = addInfoRow(230, 290, QStringLiteral("联系人  "), QStringLiteral("linkmanLabel"));
    m_phoneLabel = addInfoRow(275, 290, QStringLiteral("电话    "), QStringLiteral("phoneLabel"));
    m_addressLabel = addInfoRow(320, 290, QStringLiteral("地址    "), QStringLiteral("addressLabel"));
    m_mapLabel = addInfoRow(365, 280, QStringLiteral("地图    "), QStringLiteral("mapLabel"));
    m_mapImageView = CommonHelp::createImageViewWithFrame(QRectF(20, 410, 280, 160), QString(), m_scrollView->contentView());
    m_mapImageView->setObjectName(QStringLiteral("mapImageView"));
}

void CircleTheMainInformationViewController::detailsOfTheRequestData()
{
    const QVariantMap& dic = m_allDataDic;
    if (dic.contains(QStringLiteral("avatar")))
        m_headPortraitImageView->setImageWithURL(
            QUrl(ServerValueReader::textFrom(dic, "avatar")),
            ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_headPortrait_default_55")), kPictureOptions);
    m_circleNameLabel->setText(ServerValueReader::textFrom(dic, "account_name"));
    m_detailsLabel->setText(withLineSpacing(ServerValueReader::textFrom(dic, "description")));
    // A value the record lacks leaves its bare title.
    m_addressLabel->setText(m_addressLabel->text() + ServerValueReader::textFrom(dic, "address"));
    m_linkmanLabel->setText(m_linkmanLabel->text() + ServerValueReader::textFrom(dic, "contact"));
    m_phoneLabel->setText(m_phoneLabel->text() + ServerValueReader::textFrom(dic, "tel"));
    const QImage picturePlaceholder = ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_image_default.png"));
    m_mapImageView->setImageWithURL(QUrl(ServerValueReader::textFrom(dic, "map")), picturePlaceholder, kPictureOptions);
    const QVariantList pictures = ServerValueReader::listFrom(dic, "img_list");
    for (int i = 0; i < qMin(int(pictures.size()), maximumPictures); ++i) {
        ImageView* picture = CommonHelp::createImageViewWithFrame(QRectF(15 + 75 * i, 165, 70, 60), QString(),
                                                                  m_scrollView->contentView());
        picture->setObjectName(QStringLiteral("picture_%1").arg(i));
        picture->setImageWithURL(QUrl(ServerValueReader::textFrom(pictures.at(i).toMap(), "thumb")), picturePlaceholder,
                                 kPictureOptions);
        picture->show();
        m_pictures << picture;
    }
}
