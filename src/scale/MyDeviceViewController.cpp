#include "scale/MyDeviceViewController.h"

#include "api/QuenvarClient.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/StatusBar.h"
#include "scale/BindDeviceExplainViewController.h"
#include "scale/BindDeviceViewController.h"
#include "scale/DeviceCell.h"
#include "ui/PageBackground.h"
#include "ui/RequestFailure.h"
#include "scale/ServerDeviceEntry.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"

#include <QLabel>

namespace {

const QString kAllowedDevice = QStringLiteral("allowedDevice");
const QString kDoShowCurrentDevice = QStringLiteral("DoShowCurrentDevice");
constexpr int kScaleRowHeight = 85;
constexpr int kAddRowHeight = 44;

QString text(const char* key)
{
    return Localizable::text(QLatin1String(key));
}

QString macOf(const QVariant& entry)
{
    return entry.toMap().value(QStringLiteral("mac")).toString();
}

// The server has renamed the scale: its entry in the stored list takes the server's record.
void storeRenamedEntry(const QString& mac, const QVariantMap& entry)
{
    QVariantList list = QuenvarUserDefault::GetMACAdress();
    for (QVariant& item : list) {
        if (macOf(item) == mac) {
            item = entry;
            QuenvarUserDefault::SaveMACAdress(list);
            return;
        }
    }
}

// The server has unbound the scale: it leaves the stored list, and when it was the one measured
// with, the last scale left takes its place (none when the list is empty now).
void storeUnboundScale(const QString& mac)
{
    QVariantList list = QuenvarUserDefault::GetMACAdress();
    for (int i = 0; i < list.size(); ++i) {
        if (macOf(list.at(i)) == mac) {
            list.removeAt(i);
            break;
        }
    }
    QuenvarUserDefault::SaveMACAdress(list);

    UserDefaults& defaults = UserDefaults::standard();
    if (list.isEmpty()) {
        defaults.removeObjectForKey(kAllowedDevice);
        defaults.synchronize();
    } else if (mac == defaults.stringForKey(kAllowedDevice)) {
        defaults.setObject(macOf(list.last()), kAllowedDevice);
        defaults.synchronize();
    } else {
        return;
    }
    defaults.setBool(false, kDoShowCurrentDevice);
    defaults.synchronize();
}

} // namespace

MyDeviceViewController::MyDeviceViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("MyDeviceViewController"));
    setTitle(text("MyDeviceViewController_title"));
    PageBackground::fill(this);
}

void MyDeviceViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    m_deviceArray = QuenvarUserDefault::GetMACAdress();
    setNavigationItem();
    addLabel();
    addTableView();
}

void MyDeviceViewController::setNavigationItem()
{
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
    auto* helpButton = new Button;
    helpButton->setObjectName(QStringLiteral("helpButton"));
    helpButton->resize(44, 44);
    helpButton->setTitle(QStringLiteral("帮助"));
    helpButton->setTitleColor(Qt::white);
    helpButton->setTitleFont(AppFont::font(15));
    connect(helpButton, &QAbstractButton::clicked, this, [this] { help(); });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(helpButton, this));
}

void MyDeviceViewController::addLabel()
{
    const int H = ScreenProfile::height();
    // In the band above the list, wholly on the page: 40 points higher it sat under the bar, and
    // white on the light page it could not be read.
    QLabel* heading = CommonHelp::createLabelWithFrame(QRectF(15, 0, 280, 0.05 * H),
                                                       text("MyDeviceViewController_addedDevices"), QColor(128, 128, 128),
                                                       AppFont::font(15), this);
    heading->setObjectName(QStringLiteral("addedDevicesLabel"));
    m_noDeviceLabel = CommonHelp::createLabelWithFrame(QRectF(0, 0.05 * H, 320, 30),
                                                       text("MyDeviceViewController_noDevices"), Qt::lightGray,
                                                       AppFont::font(15), this);
    m_noDeviceLabel->setObjectName(QStringLiteral("noDeviceLabel"));
    m_noDeviceLabel->setAlignment(Qt::AlignCenter);
}

int MyDeviceViewController::tableTop() const
{
    const int top = qRound(0.05 * ScreenProfile::height());
    return m_deviceArray.isEmpty() ? top + 30 : top;
}

void MyDeviceViewController::addTableView()
{
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setSeparatorsHidden(true);
    m_tableView->setBackgroundColor(PageBackground::grey);
    m_tableView->setGeometry(0, tableTop(), 320, ScreenProfile::isFourInch() ? 454 : 366);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_noDeviceLabel->setVisible(m_deviceArray.isEmpty());
    m_tableView->reloadData();
    m_tableView->show();
}

void MyDeviceViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    StatusBar::setHidden(false);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    showStoredList();
}

void MyDeviceViewController::showStoredList()
{
    if (!m_tableView)
        return;
    m_deviceArray = QuenvarUserDefault::GetMACAdress();
    m_noDeviceLabel->setVisible(m_deviceArray.isEmpty());
    QRect frame = m_tableView->geometry();
    frame.moveTop(tableTop());
    m_tableView->setGeometry(frame);
    m_tableView->reloadData();
}

void MyDeviceViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void MyDeviceViewController::help()
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new BindDeviceExplainViewController, true);
}

int MyDeviceViewController::numberOfRows(TableView*, int)
{
    return int(m_deviceArray.size()) + 1;
}

int MyDeviceViewController::heightForRow(TableView*, const IndexPath& indexPath)
{
    return indexPath.row < m_deviceArray.size() ? kScaleRowHeight : kAddRowHeight;
}

TableViewCell* MyDeviceViewController::cellForRow(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row >= m_deviceArray.size())
        return addNewDeviceCell();
    auto* cell = new DeviceCell;
    cell->setDeviceDeleteDelegate(this);
    cell->setOneDevice(m_deviceArray.at(indexPath.row).toMap());
    return cell;
}

TableViewCell* MyDeviceViewController::addNewDeviceCell()
{
    auto* cell = new TableViewCell;
    cell->setObjectName(QStringLiteral("addNewDeviceCell"));
    PageBackground::fill(cell, Qt::white);
    cell->textLabel()->setText(text("MyDeviceViewController_addNewDevices"));
    cell->textLabel()->setFont(AppFont::font(16));
    cell->textLabel()->setStyleSheet(QStringLiteral("color: black;"));
    const QImage arrow = ImageLibrary::imageNamed(QStringLiteral("myDevice_arrow.png"));
    const QSizeF arrowSize = ImageLibrary::pointSize(arrow);
    auto* accessory = new ImageView(arrow, cell);
    accessory->setObjectName(QStringLiteral("accessoryView"));
    accessory->setContentMode(ImageView::ContentMode::AspectFit);
    accessory->setGeometry(QRectF(320 - 15 - arrowSize.width(), (kAddRowHeight - arrowSize.height()) / 2,
                                  arrowSize.width(), arrowSize.height())
                               .toRect());
    CommonHelp::createViewWithFrame(QRectF(0, kAddRowHeight - 1, 320, 1), QColor(223, 223, 223), cell);
    return cell;
}

void MyDeviceViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row != m_deviceArray.size())
        return;
    auto* bindPage = new BindDeviceViewController;
    bindPage->setFromControllerType(3);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(bindPage, true);
    else
        bindPage->deleteLater();
}

void MyDeviceViewController::modifyScaleName(const IndexPath& indexPath, const QString& newScaleName)
{
    if (m_request.isBusy() || indexPath.row < 0 || indexPath.row >= m_deviceArray.size())
        return;
    const QVariantMap entry = m_deviceArray.at(indexPath.row).toMap();
    DBUser owner;
    QVariantMap parameters{
        {QStringLiteral("terminal_user_session_key"), owner.getUserSession()},
        {QStringLiteral("user_id"), owner.getUserServerID()},
        {QStringLiteral("mac"), entry.value(QStringLiteral("mac"))},
        {QStringLiteral("scale_type"), entry.value(QStringLiteral("scale_type"))},
        {QStringLiteral("actual_device_type"), entry.value(QStringLiteral("actual_scale_type"))},
        {QStringLiteral("demo"), newScaleName},
    };
    if (!m_request.beginIfReachable())
        return;
    const QString mac = macOf(entry);
    QPointer<MyDeviceViewController> self(this);
    QuenvarClient::sharedClient()->saveDevice(
        parameters, [self, mac](const QVariant& data, const std::optional<ClientError>& error) {
            // The server has the new name even when the page has been left meanwhile.
            const std::optional<QVariantMap> saved = error ? std::nullopt : ServerDeviceEntry::fromReply(data);
            if (saved)
                storeRenamedEntry(mac, *saved);
            if (!self)
                return;
            if (saved) {
                self->showStoredList();
                self->m_request.end();
            } else if (error) {
                self->m_request.fail(error);
            } else {
                // A reply without the scale in it renames nothing.
                CommonHelp::alertWithMessage(RequestFailure::badNetworkText());
                self->m_request.end();
            }
        });
}

void MyDeviceViewController::deleteDevice(const IndexPath& indexPath)
{
    if (m_request.isBusy())
        return;
    m_indexPath = indexPath;
    QPointer<MyDeviceViewController> self(this);
    auto* alert = new AlertView(text("MyDeviceViewController_warning"), text("MyDeviceViewController_doDelete"),
                                text("cancel"), {text("ok")}, [self](int buttonIndex) {
                                    if (self)
                                        self->alertViewClickedButtonAtIndex(buttonIndex);
                                });
    m_alertViewDeleteDevice = alert;
    alert->show();
}

void MyDeviceViewController::alertViewClickedButtonAtIndex(int buttonIndex)
{
    if (buttonIndex != 1 || m_request.isBusy() || !m_indexPath)
        return;
    if (m_indexPath->row < 0 || m_indexPath->row >= m_deviceArray.size())
        return;
    const QString mac = macOf(m_deviceArray.at(m_indexPath->row));
    QVariantMap parameters{{QStringLiteral("terminal_user_session_key"), DBUser().getUserSession()},
                           {QStringLiteral("mac"), mac}};
    if (!m_request.beginIfReachable())
        return;
    QPointer<MyDeviceViewController> self(this);
    QuenvarClient::sharedClient()->deleteDevice(
        parameters, [self, mac](const QVariant&, const std::optional<ClientError>& error) {
            // The server has unbound the scale even when the page has been left meanwhile.
            if (!error)
                storeUnboundScale(mac);
            if (!self)
                return;
            if (error) {
                self->m_request.fail(error);
                return;
            }
            self->showStoredList();
            self->m_indexPath.reset();
            self->m_request.end();
        });
}
