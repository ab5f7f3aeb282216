#include "scale/BindDeviceViewController.h"

#include "api/QuenvarClient.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Window.h"
#include "scale/BindDeviceButton.h"
#include "scale/BindDeviceExplainViewController.h"
#include "scale/PulsingHaloView.h"
#include "scale/ServerDeviceEntry.h"
#include "scale/rules/BLEAPI.h"
#include "scale/rules/CommonHelpScale.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/QuenvarBaseUINavigationController.h"  // before the container, which holds stacks by QPointer
#include "ui/RequestFailure.h"
#include "ui/SignInScreenRoute.h"
#include "ui/TabContainer.h"
#include "ui/ThemeColor.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

const QString kAllowedDeviceKey = QStringLiteral("allowedDevice");
const QString kDeviceSign = QStringLiteral("bindDevice_deviceSign.png");
const QString kUnnamedScale = QStringLiteral("Quenvar");
const QString kSkipText = QStringLiteral("暂不绑定");
const QString kSkipWithoutBluetoothText = QStringLiteral("跳过");
const QString kSwitchOnText = QStringLiteral("如果您拥有Quenvar智能设备，请将设备开机，");
const QString kTapToBindText = QStringLiteral("再点击搜索到的设备进行绑定。");
const QColor kHaloColor(8, 152, 255);

QString recordMac(const QVariant& record)
{
    return record.toMap().value(QStringLiteral("mac")).toString();
}

std::optional<QVariantMap> boundEntryWithMac(const QString& mac)
{
    for (const QVariant& entry : QuenvarUserDefault::GetMACAdress())
        if (recordMac(entry) == mac)
            return entry.toMap();
    return std::nullopt;
}

QColor themeColor()
{
    return ThemeColor::gloablTextColor();
}

// The saved scale goes first in the bound list and becomes the one measured with. False when the
// list could not be written: then the choice stays as it was.
bool storeAndChoose(const QVariantMap& entry)
{
    QVariantList list = QuenvarUserDefault::GetMACAdress();
    list.prepend(entry);
    QuenvarUserDefault::SaveMACAdress(list);
    const QString first = recordMac(QuenvarUserDefault::GetMACAdress().value(0));
    if (first.isEmpty() || first != entry.value(QStringLiteral("mac")).toString())
        return false;
    UserDefaults::standard().setObject(first, kAllowedDeviceKey);
    UserDefaults::standard().synchronize();
    return true;
}

} // namespace

BindDeviceViewController::BindDeviceViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("BindDeviceViewController"));
}

BindDeviceViewController::~BindDeviceViewController()
{
    if (m_ble && m_ble->bleDelegateForBindDevice() == this)
        m_ble->setBleDelegateForBindDevice(nullptr);
}

ViewController* BindDeviceViewController::bindDeviceViewControllerDelegate() const
{
    return m_bindDeviceViewControllerDelegate.data();
}

QPointF BindDeviceViewController::searchCentre()
{
    return QPointF(ScreenProfile::width / 2.0, ScreenProfile::height() / 2.0);
}

qreal BindDeviceViewController::radiusForDistance(double rssi)
{
    return 56 + std::min(std::abs(rssi) / 100 * 78, 78.0);
}

void BindDeviceViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, QColor(26, 26, 26));
    setPalette(colors);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    m_hasFindDeviceArray.clear();
    m_placement.setCentre(searchCentre());
    m_ble = BLEAPI::defaultBLEAPI();
    m_ble->setBleDelegateForBindDevice(this);
    m_ble->setBleapiDelegate(nullptr);

    addTexts();
    addSearchPicture();
    addButtons();
}

void BindDeviceViewController::addTexts()
{
    const qreal top = ScreenProfile::isFourInch() ? 0.1 * 568 : 0.06 * 480;
    const auto line = [&](const QString& text, qreal y, int points, const char* name) {
        QLabel* label = CommonHelp::createLabelWithFrame(QRectF(0, y, ScreenProfile::width, 20), text, Qt::white,
                                                         AppFont::font(points), this);
        label->setAlignment(Qt::AlignCenter);
        label->setObjectName(QLatin1String(name));
        return label;
    };
    line(QStringLiteral("您好！"), top, 17, "helloLabel");
    m_secondLabel = line(kSwitchOnText, top + 30, 14, "secondLabel");
    m_thirdLabel = line(kTapToBindText, top + 60, 14, "thirdLabel");
}

PulsingHaloView* BindDeviceViewController::createAnimationWithRadius(qreal radius, const QColor& color)
{
    auto* halo = new PulsingHaloView(searchCentre(), radius, color, this);
    halo->setObjectName(QStringLiteral("halo%1").arg(qRound(radius)));
    halo->show();
    return halo;
}

void BindDeviceViewController::addSearchPicture()
{
    createAnimationWithRadius(90, kHaloColor);
    createAnimationWithRadius(113, QColor(kHaloColor.red(), kHaloColor.green(), kHaloColor.blue(), qRound(0.9 * 255)));
    createAnimationWithRadius(134, QColor(kHaloColor.red(), kHaloColor.green(), kHaloColor.blue(), qRound(0.8 * 255)));

    const QPointF c = searchCentre();
    m_searchSign = CommonHelp::createImageViewWithFrame(QRectF(c.x() - 56.5, c.y() - 56.5, 113, 113),
                                                        QStringLiteral("bindDevice_searchSign.png"), this);
    m_searchSign->setObjectName(QStringLiteral("searchSign"));
}

void BindDeviceViewController::addButtons()
{
    const QPointF c = searchCentre();
    const qreal skipHeight = ScreenProfile::isFourInch() ? 35 : 25;
    const QRectF skipFrame(c.x() - 125, c.y() + 144, 250, skipHeight);
    m_notBindButton = CommonHelp::createButtonWithFrameAndTitle(skipFrame, kSkipText, QString(),
                                                                [this] { notBindDevice(); }, this, this);
    m_notBindButton->setObjectName(QStringLiteral("notBindButton"));
    m_notBindButton->setBackgroundColor(QColor(52, 52, 52));
    m_notBindButton->setCornerRadius(5);
    m_notBindButton->setTitleColor(Qt::white);
    m_notBindButton->setTitleFont(AppFont::font(17));

    const QRectF helpFrame(skipFrame.left(), skipFrame.bottom() + 5, skipFrame.width(), 20);
    m_bindExplainButton = CommonHelp::createButtonWithFrameAndTitle(
        helpFrame, QStringLiteral("如何绑定设备？"), QString(), [this] { bindExplain(); }, this, this);
    m_bindExplainButton->setObjectName(QStringLiteral("bindExplainButton"));
    m_bindExplainButton->setTitleColor(themeColor());
    m_bindExplainButton->setTitleFont(AppFont::font(14));

    const QString note =
        QStringLiteral("注：如果您有多个设备，您可以在检测界面右上角点击“＋”添加设备，并选择您要使用的设备。");
    m_noteLabel = CommonHelp::createLabelWithFrame(QRectF(10, helpFrame.bottom() + 2, 300, 80), QString(),
                                                   Qt::white, AppFont::font(13), this);
    m_noteLabel->setObjectName(QStringLiteral("noteLabel"));
    m_noteLabel->setWordWrap(true);
    m_noteLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Ten points between the lines; on the 3.5-inch screen three, or the second line runs past
    // the bottom of the screen.
    const int lineGap = ScreenProfile::isFourInch() ? 10 : 3;
    m_noteLabel->setTextFormat(Qt::RichText);
    m_noteLabel->setText(QStringLiteral("<p style=\"line-height:%1px; -qt-line-height-type:line-distance;\">%2</p>")
                             .arg(lineGap)
                             .arg(note.toHtmlEscaped()));
}

void BindDeviceViewController::viewDidAppear(bool animated)
{
    QuenvarBaseViewController::viewDidAppear(animated);
    UserDefaults::standard().setBool(false, QStringLiteral("DoShowCurrentDevice"));
    UserDefaults::standard().synchronize();
    m_ble->setCurrentView(true);
    m_ble->connectBLE();
}

void BindDeviceViewController::viewWillDisappear(bool animated)
{
    QuenvarBaseViewController::viewWillDisappear(animated);
    m_ble->disconnectBLE();
    m_ble->setCurrentView(false);
}

void BindDeviceViewController::openBLE()
{
    m_secondLabel->setText(kSwitchOnText);
    // Bluetooth unsupported ends the third line otherwise; here an adapter can come after all.
    m_thirdLabel->setText(kTapToBindText);
    m_thirdLabel->show();
    m_notBindButton->setTitle(kSkipText);
    m_noteLabel->show();
}

void BindDeviceViewController::closedBLE()
{
    m_secondLabel->setText(QStringLiteral("蓝牙未开启，无法连接设备！"));
    m_thirdLabel->hide();
    m_notBindButton->setTitle(kSkipWithoutBluetoothText);
    m_noteLabel->hide();
}

void BindDeviceViewController::unSupported()
{
    m_secondLabel->setText(QStringLiteral("设备通过蓝牙4.0传输数据，您的手机蓝牙版本"));
    m_thirdLabel->setText(QStringLiteral("过低，无法支持设备。"));
    m_notBindButton->setTitle(kSkipWithoutBluetoothText);
    m_noteLabel->hide();
}

void BindDeviceViewController::bindDevice(const QVariantMap& foundScale)
{
    if (m_hasFindDeviceArray.size() >= maximumShownScales)
        return;
    const QString mac = foundScale.value(QStringLiteral("mac")).toString();
    for (const QVariant& shown : m_hasFindDeviceArray)
        if (recordMac(shown) == mac)
            return;
    createBindDeviceButtonWithDic(foundScale, int(m_hasFindDeviceArray.size()));
}

void BindDeviceViewController::createBindDeviceButtonWithDic(const QVariantMap& record, int index)
{
    m_hasFindDeviceArray.append(record);
    const qreal radius = radiusForDistance(NumberText::doubleValue(record.value(QStringLiteral("distance"))));
    const QPointF c = searchCentre();

    auto* button = new BindDeviceButton(this);
    button->setTag(firstButtonTag + index);
    button->setObjectName(QStringLiteral("deviceButton%1").arg(button->tag()));
    button->setGeometry(QRectF(c.x() + radius - 30, c.y() - 25, 60, 50).toRect());
    button->setTitle(kUnnamedScale);
    button->setImage(ImageLibrary::imageNamed(kDeviceSign));
    connect(button, &QAbstractButton::clicked, this, [this, button] { clickOneDeviceButton(button); });
    button->show();
    rotateBindDeviceButton(button);

    const QString mac = record.value(QStringLiteral("mac")).toString();
    if (const std::optional<QVariantMap> bound = boundEntryWithMac(mac)) {
        const QString demo = bound->value(QStringLiteral("demo")).toString();
        button->setTitle(!demo.isEmpty() ? demo
                                         : CommonHelp::getScaleNameWithServerScaleType(
                                               NumberText::intValue(bound->value(QStringLiteral("scale_type")))));
        button->setTitleColor(themeColor());
        button->setImage(ImageHelpers::imageWithGradientTintColor(ImageLibrary::imageNamed(kDeviceSign), themeColor()));
        return;
    }
    getScaleTypeWithMac(mac);
}

void BindDeviceViewController::rotateBindDeviceButton(BindDeviceButton* button)
{
    const qreal radius = QRectF(button->geometry()).center().x() - searchCentre().x();
    const QPointF target = m_placement.place(button->tag(), radius);
    button->move(qRound(target.x() - button->width() / 2.0), qRound(target.y() - button->height() / 2.0));
}

BindDeviceButton* BindDeviceViewController::deviceButtonWithTag(int tag) const
{
    for (BindDeviceButton* button : findChildren<BindDeviceButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (button->tag() == tag)
            return button;
    return nullptr;
}

void BindDeviceViewController::getScaleTypeWithMac(const QString& mac)
{
    QVariantMap parameters{{QStringLiteral("terminal_user_session_key"), DBUser().getUserSession()},
                           {QStringLiteral("mac"), mac}};
    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        return;
    }
    QPointer<BindDeviceViewController> self(this);
    QuenvarClient::sharedClient()->getScaleTypeWithMac(
        parameters, [self, mac](const QVariant& data, const std::optional<ClientError>& error) {
            // A failed look-up leaves the button as it is.
            if (self && !error)
                self->scaleTypeReplied(mac, data);
        });
}

void BindDeviceViewController::scaleTypeReplied(const QString& mac, const QVariant& data)
{
    int position = -1;
    for (int i = 0; i < m_hasFindDeviceArray.size(); ++i) {
        if (recordMac(m_hasFindDeviceArray.at(i)) == mac) {
            position = i;
            break;
        }
    }
    if (position < 0)
        return;
    const QVariantMap record = m_hasFindDeviceArray.at(position).toMap();
    BindDeviceButton* button = deviceButtonWithTag(firstButtonTag + position);
    if (!button || boundEntryWithMac(mac))
        return;

    const QVariant replied = data.toMap().value(QStringLiteral("scale_type"));
    const bool hasType = replied.isValid() && !NullMarker::is(replied);
    const int scaleType = NumberText::intValue(hasType ? replied : record.value(QStringLiteral("scale_type")));
    const QString demo = record.value(QStringLiteral("demo")).toString();
    button->setTitle(!demo.isEmpty() ? demo : CommonHelp::getScaleNameWithServerScaleType(scaleType));
}

void BindDeviceViewController::clickOneDeviceButton(BindDeviceButton* button)
{
    if (m_request.isBusy())
        return;
    const QVariantMap record = m_hasFindDeviceArray.value(button->tag() - firstButtonTag).toMap();
    const QString mac = record.value(QStringLiteral("mac")).toString();
    if (mac == UserDefaults::standard().stringForKey(kAllowedDeviceKey)) {
        finishWithBoundScale();
        return;
    }
    m_ble->disconnectBLE();
    if (boundEntryWithMac(mac)) {
        UserDefaults::standard().setObject(mac, kAllowedDeviceKey);
        UserDefaults::standard().synchronize();
        finishWithBoundScale();
        return;
    }
    saveNewScale({{QStringLiteral("terminal_user_session_key"), DBUser().getUserSession()},
                  {QStringLiteral("user_id"), DBUser().getUserServerID()},
                  {QStringLiteral("mac"), mac},
                  {QStringLiteral("scale_type"), record.value(QStringLiteral("scale_type"))},
                  {QStringLiteral("actual_device_type"), button->title()},
                  {QStringLiteral("demo"), QString()}});
}

void BindDeviceViewController::saveNewScale(const QVariantMap& parameters)
{
    if (!m_request.beginIfReachable())
        return;
    QVariantMap request = parameters;
    QPointer<BindDeviceViewController> self(this);
    QuenvarClient::sharedClient()->saveDevice(
        request, [self](const QVariant& data, const std::optional<ClientError>& error) {
            // The server has bound the scale even when the page has been left meanwhile: the
            // phone keeps it too.
            const std::optional<QVariantMap> entry = error ? std::nullopt : ServerDeviceEntry::fromReply(data);
            const bool stored = entry && storeAndChoose(*entry);
            if (self)
                self->saveReplied(error, stored);
        });
}

void BindDeviceViewController::saveReplied(const std::optional<ClientError>& error, bool storedAndChosen)
{
    if (storedAndChosen) {
        m_request.end();
        notBindDevice();
        return;
    }
    if (!error) {
        // A reply without a scale in it binds nothing.
        CommonHelp::alertWithMessage(RequestFailure::badNetworkText());
        m_request.end();
        return;
    }
    m_request.fail(error);
}

void BindDeviceViewController::finishWithBoundScale()
{
    if (m_fromControllerType == 3) {
        Window* window = SignInScreenRoute::windowOf(this);
        if (TabContainer* container = TabContainer::rootOf(window)) {
            m_bindDeviceViewControllerDelegate = window->rootViewController();
            NavigationController* navigation = navigationController();
            container->jumpToDetectionViewController();
            if (navigation)
                navigation->popToRootViewController(false);
            return;
        }
    }
    notBindDevice();
}

void BindDeviceViewController::notBindDevice()
{
    if (m_fromControllerType == 1) {
        SignInScreenRoute::replaceRoot(this, Destinations::mainScreen.make());
        return;
    }
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void BindDeviceViewController::bindExplain()
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new BindDeviceExplainViewController, true);
}
