#include "people/AddGoodFriendViewController.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "people/PurviewSwitchTable.h"
#include "people/RelationRequests.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/TextField.h"
#include "store/DBUser.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"
#include "ui/ThemeColor.h"

#include <QLabel>

AddGoodFriendViewController::AddGoodFriendViewController(QWidget* parent)
    : QuenvarBaseViewController(parent), m_guard(this)
{
    setObjectName(QStringLiteral("AddGoodFriendViewController"));
    PageBackground::fill(this);
}

void AddGoodFriendViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    const bool family = m_addType == 1;
    setTitle(family ? QStringLiteral("添加家人") : QStringLiteral("添加好友"));
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));

    CommonHelp::createLabelWithFrame(QRectF(20, 30, 280, 20),
                                     family ? QStringLiteral("请输入家人账号") : QStringLiteral("请输入好友账号"),
                                     Qt::black, AppFont::font(15), this);
    ImageView* box = CommonHelp::createImageViewWithFrame(QRectF(20, 60, 280, 44), QString(), this);
    box->setImage(ImageHelpers::imageWithLuminosityColor(ImageLibrary::imageNamed(QStringLiteral("register_account")),
                                                         ThemeColor::gloablTextColor()));
    m_accountTextField = new TextField(this);
    m_accountTextField->setObjectName(QStringLiteral("accountTextField"));
    m_accountTextField->setGeometry(64, 60, 236, 44);
    m_accountTextField->setFrame(false);
    m_accountTextField->setStyleSheet(QStringLiteral("background: transparent;"));
    m_accountTextField->setPlaceholder(QStringLiteral("账户"), QColor(186, 184, 236));
    m_accountTextField->setCursorColor(QColor(8, 152, 255));
    m_accountTextField->setFont(AppFont::font(15));
    m_accountTextField->setClearButtonEnabled(true);
    m_accountTextField->show();

    QLabel* heading = CommonHelp::createLabelWithFrame(
        QRectF(40, 120, 180, 15),
        QStringLiteral("请设置对该%1开放的权限").arg(family ? QStringLiteral("家人") : QStringLiteral("好友")), Qt::black,
        AppFont::font(12), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    const int kind = m_addType;
    m_tableView = new PurviewSwitchTable([kind](PurviewRows& rows, int row) { rows.toggleOnAddPage(row, kind); }, this);
    m_tableView->setGeometry(30, 145, 260, 180);
    m_tableView->setRows(PurviewRows::forAddPage(m_purview));
    m_tableView->show();

    Button* sure = CommonHelp::createButtonWithFrameAndTitle(QRectF(70, 365, 180, 35), QStringLiteral("确定"), QString(),
                                                            [this] { clickSureButton(); }, this, this);
    sure->setObjectName(QStringLiteral("sureButton"));
    sure->setBackgroundColor(QColor(255, 93, 105));
    sure->setTitleColor(Qt::white);
    sure->setTitleFont(AppFont::font(20));
    sure->setCornerRadius(6);
}

void AddGoodFriendViewController::mousePressEvent(QMouseEvent* event)
{
    m_accountTextField->clearFocus();
    QuenvarBaseViewController::mousePressEvent(event);
}

void AddGoodFriendViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void AddGoodFriendViewController::clickSureButton()
{
    const QString account = m_accountTextField->text();
    if (account.isEmpty()) {
        CommonHelp::alertWithMessage(QStringLiteral("您输入的账号为空，请重新输入！"));
        return;
    }
    if (m_guard.isBusy())
        return;
    const QVariantMap owner = DBUser().findWithUid(QStringLiteral("1"));
    if (RelationRequests::isOwnAccount(account, owner)) {
        CommonHelp::alertWithMessage(QStringLiteral("不能添加自己为好友！"));
        return;
    }
    const QVariantMap parameters = RelationRequests::addPageRequest(account, owner, m_addType, m_tableView->rows());
    m_guard.send(&QuenvarClientForZazAzozuv::zazAzozuv_familyAndFriend_send_request, parameters, [](const QVariant&) {
        CommonHelp::alertWithMessage(QStringLiteral("您的申请已提交，请耐心等待！"));
    });
}
