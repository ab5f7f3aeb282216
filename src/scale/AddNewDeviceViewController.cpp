#include "scale/AddNewDeviceViewController.h"

#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "scale/rules/BLEAPI.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"
#include "ui/PageBackground.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QTimer>

namespace {

int& hintMilliseconds()
{
    static int milliseconds = 2000;
    return milliseconds;
}

QString newDeviceText(const char* key)
{
    return Localizable::text(QLatin1String(key));
}

QString newDeviceMac(const QVariant& entry)
{
    return entry.toMap().value(QStringLiteral("mac")).toString();
}

} // namespace

AddNewDeviceViewController::AddNewDeviceViewController(QWidget* parent)
    : QuenvarBaseViewController(parent), m_ble(BLEAPI::defaultBLEAPI())
{
    setObjectName(QStringLiteral("AddNewDeviceViewController"));
    m_ble->setBleDelegateForNewDevice(this);
    setTitle(newDeviceText("AddNewDeviceViewController_title"));
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::white);
    setPalette(colors);
}

void AddNewDeviceViewController::setHintMilliseconds(int milliseconds)
{
    hintMilliseconds() = milliseconds;
}

void AddNewDeviceViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
    const int H = ScreenProfile::height();
    const QColor theme = ThemeColor::gloablTextColor();

    CommonHelp::createImageViewWithFrame(QRectF(105, 0.04 * H, 110, 110), QStringLiteral("myDevice_scaleIcon.png"), this)
        ->setObjectName(QStringLiteral("scaleIcon"));
    QLabel* name = CommonHelp::createLabelWithFrame(QRectF(0, 0.04 * H + 115, 320, 24),
                                                    newDeviceText("AddNewDeviceViewController_name"), Qt::black,
                                                    AppFont::font(18), this);
    name->setObjectName(QStringLiteral("nameLabel"));
    name->setAlignment(Qt::AlignCenter);

    const QImage bluetooth = ImageLibrary::imageNamed(QStringLiteral("newDevice_bleIcon.png"));
    const QSizeF bluetoothSize = ImageLibrary::pointSize(bluetooth);
    auto* bluetoothIcon = new ImageView(ImageHelpers::imageWithLuminosityColor(bluetooth, theme), this);
    bluetoothIcon->setObjectName(QStringLiteral("bleIcon"));
    // A badge on the scale's top right corner.
    bluetoothIcon->setGeometry(
        QRectF(QPointF(215 - bluetoothSize.width() * 0.7, 0.04 * H - bluetoothSize.height() * 0.3), bluetoothSize)
            .toRect());
    bluetoothIcon->show();

    QWidget* panel = CommonHelp::createViewWithFrame(QRectF(0, 0.3 * H, 320, 185), PageBackground::grey, this);
    panel->setObjectName(QStringLiteral("explainPanel"));
    CommonHelp::createImageViewWithFrame(QRectF(0, 0, 320, 185), QStringLiteral("newDevice_explain.png"), panel)
        ->setContentMode(ImageView::ContentMode::Center);

    const qreal bindTop = (ScreenProfile::isFourInch() ? 0.7 : 0.75) * H;
    m_bindButton = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(64, bindTop, 192, 37), QStringLiteral("newDevice_binding.png"), [this] { add(); }, this, this);
    m_bindButton->setObjectName(QStringLiteral("bindButton"));
}

void AddNewDeviceViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    m_deviceArray = QuenvarUserDefault::GetMACAdress();
    m_ble->setCurrentView(true);
    m_ble->connectBLE();
}

void AddNewDeviceViewController::viewWillDisappear(bool animated)
{
    QuenvarBaseViewController::viewWillDisappear(animated);
    m_ble->setCurrentView(false);
}

void AddNewDeviceViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
    m_ble->disconnectBLE();
}

void AddNewDeviceViewController::getNewDevice(const QVariantMap& device)
{
    if (device.isEmpty()) {
        m_flag = 0;
        return;
    }
    m_flag = 1;
    m_newDevice = device;
}

void AddNewDeviceViewController::add()
{
    if (m_signImageView)
        return;
    if (m_flag != 1) {
        const QRect button = m_bindButton->geometry();
        m_signImageView = CommonHelp::createImageViewWithFrame(
            QRectF((320 - 285) / 2.0, button.top() - 60, 285, 52), QStringLiteral("newDevice_sign.png"), this);
        m_signImageView->setObjectName(QStringLiteral("signImageView"));
        QTimer::singleShot(hintMilliseconds(), this, [this] { dismissSign(); });
        return;
    }
    const QString mac = newDeviceMac(m_newDevice);
    for (const QVariant& entry : QuenvarUserDefault::GetMACAdress()) {
        if (newDeviceMac(entry) == mac) {
            CommonHelp::alertWithMessage(newDeviceText("AddNewDeviceViewController_haveAdded"));
            return;
        }
    }
    m_deviceArray.prepend(m_newDevice);
    QuenvarUserDefault::SaveMACAdress(m_deviceArray);
    CommonHelp::alertWithMessage(newDeviceText("AddNewDeviceViewController_haveBonded"));
    m_ble->disconnectBLE();
}

void AddNewDeviceViewController::dismissSign()
{
    if (m_signImageView)
        m_signImageView->deleteLater();
    m_signImageView = nullptr;
}
