#include "measure/HealthyScalesIndexExplainViewController.h"

#include "platform/foundation/AppSettings.h"
#include "platform/kit/Button.h"
#include "platform/kit/FittingLabel.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/LinkOpening.h"
#include "ui/PageBackground.h"

#include <QLabel>

HealthyScalesIndexExplainViewController::HealthyScalesIndexExplainViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("HealthyScalesIndexExplainViewController"));
}

void HealthyScalesIndexExplainViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    setTitle(QString());
    setNavigationbarItem();
    addLabelAndImageView();
}

void HealthyScalesIndexExplainViewController::setNavigationbarItem()
{
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
}

void HealthyScalesIndexExplainViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

int HealthyScalesIndexExplainViewController::shopRowOffset()
{
    return ScreenProfile::isFourInch() ? 40 : 0;
}

void HealthyScalesIndexExplainViewController::addLabelAndImageView()
{
    const QFont font = AppFont::font(16);
    const QColor black(Qt::black);
    QWidget* header = CommonHelp::createViewWithFrame(QRectF(0, 0, 320, 110), QColor(242, 242, 242), this);
    header->setObjectName(QStringLiteral("explainHeader"));
    CommonHelp::createLabelWithFrame(QRectF(20, 10, 280, 20), QStringLiteral("    带"), black, font, this);
    CommonHelp::createImageViewWithFrame(QRectF(68, 12, 16, 16), QStringLiteral("detection_exclamationMark.png"), this);
    CommonHelp::createLabelWithFrame(QRectF(84, 10, 220, 20), QStringLiteral("标识的指标是根据您录入的资"), black, font, this);
    CommonHelp::createLabelWithFrame(QRectF(20, 33, 280, 20), QStringLiteral("料及测量体重计算获得，如果需要获得"), black,
                                     font, this);
    // The product's name makes this line wider than the others: it shrinks to stay on the page.
    FittingLabel* productLine = CommonHelp::createFittingLabelWithFrame(
        QRectF(20, 56, 280, 20), QStringLiteral("准确的指标，可以使用Quenvar•Telvoria"), black, font, this);
    productLine->setObjectName(QStringLiteral("productLine"));
    productLine->setAdjustsFontSizeToFitWidth(true);
    CommonHelp::createLabelWithFrame(QRectF(20, 79, 280, 20), QStringLiteral("智能脂肪秤。"), black, font, this);
    CommonHelp::createImageViewWithFrame(QRectF(0, 115, 320, 226), QStringLiteral("healthyScalesIndexExplain.png"),
                                         this);

    const int d = shopRowOffset();
    QLabel* buy = CommonHelp::createLabelWithFrame(QRectF(104, 330 + d, 112, 20), QStringLiteral("点击购买一个:"),
                                                   black, font, this);
    buy->setObjectName(QStringLiteral("buyLabel"));

    const qreal y = 355 + 1.3 * d;
    const struct
    {
        qreal x;
        const char* image;
        const char* name;
        void (HealthyScalesIndexExplainViewController::*action)();
    } shops[] = {
        {40, "healthyScales_jingDong.png", "jingDongButton", &HealthyScalesIndexExplainViewController::clickToBuyJingDong},
        {130, "healthyScales_1HaoDian.png", "yiHaoDianButton",
         &HealthyScalesIndexExplainViewController::clickToBuy1HaoDian},
        {220, "healthyScales_taoBao.png", "taoBaoButton", &HealthyScalesIndexExplainViewController::clickToBuyTaoBao},
    };
    for (const auto& shop : shops) {
        const QRectF frame(shop.x, y, 60, 60);
        CommonHelp::createImageViewWithFrame(frame, QString::fromLatin1(shop.image), this);
        const auto action = shop.action;
        QWidget* button = CommonHelp::createButtonWithFrameAndImageName(
            frame, QString(), [this, action] { (this->*action)(); }, this, this);
        button->setObjectName(QString::fromLatin1(shop.name));
    }
}

QUrl HealthyScalesIndexExplainViewController::jingDongAddress()
{
    return QUrl(AppSettings::value(QStringLiteral("shop-jd"), QStringLiteral("QUENVAR_SHOP_JD"),
                                   QStringLiteral("https://so.m.jd.com/ware/search.action?keyword=Quenvar")));
}

QUrl HealthyScalesIndexExplainViewController::yiHaoDianAddress()
{
    return QUrl(AppSettings::value(QStringLiteral("shop-yhd"), QStringLiteral("QUENVAR_SHOP_YHD"),
                                   QStringLiteral("https://m.yhd.com/search/?req.keyword=Quenvar")));
}

QUrl HealthyScalesIndexExplainViewController::taoBaoAddress()
{
    return QUrl(AppSettings::value(QStringLiteral("shop-taobao"), QStringLiteral("QUENVAR_SHOP_TAOBAO"),
                                   QStringLiteral("https://s.m.taobao.com/h5?q=Quenvar")));
}

// A shop the system cannot open is silently skipped: the page stays as it is.
void HealthyScalesIndexExplainViewController::clickToBuyJingDong() { LinkOpening::open(jingDongAddress()); }
void HealthyScalesIndexExplainViewController::clickToBuy1HaoDian() { LinkOpening::open(yiHaoDianAddress()); }
void HealthyScalesIndexExplainViewController::clickToBuyTaoBao() { LinkOpening::open(taoBaoAddress()); }
