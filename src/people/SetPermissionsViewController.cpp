#include "people/SetPermissionsViewController.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "people/PurviewSwitchTable.h"
#include "people/RelationRequests.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "store/DBUser.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/PageBackground.h"

#include <QLabel>

SetPermissionsViewController::SetPermissionsViewController(QWidget* parent)
    : QuenvarBaseViewController(parent), m_guard(this)
{
    setObjectName(QStringLiteral("SetPermissionsViewController"));
    PageBackground::fill(this);
}

void SetPermissionsViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("设置权限"));
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
    QLabel* heading = CommonHelp::createLabelWithFrame(
        QRectF(40, 30, 180, 15),
        QStringLiteral("请设置对该%1开放的权限").arg(m_type == 4 ? QStringLiteral("家人") : QStringLiteral("好友")),
        Qt::black, AppFont::font(12), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    m_tableView = new PurviewSwitchTable([](PurviewRows& rows, int row) { rows.toggle(row); }, this);
    m_tableView->setGeometry(30, 55, 260, 180);
    m_tableView->setRows(PurviewRows::pageDefaults());
    m_tableView->show();
    Button* sure = CommonHelp::createButtonWithFrameAndTitle(QRectF(70, 275, 180, 35), QStringLiteral("确定"), QString(),
                                                            [this] { modifyCircle(); }, this, this);
    sure->setObjectName(QStringLiteral("sureButton"));
    sure->setBackgroundColor(QColor(255, 93, 105));
    sure->setTitleColor(Qt::white);
    sure->setTitleFont(AppFont::font(20));
    sure->setCornerRadius(6);
}

void SetPermissionsViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    m_tableView->setRows(PurviewRows::fromEntries(m_purview));
}

void SetPermissionsViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void SetPermissionsViewController::modifyCircle()
{
    if (m_guard.isBusy())
        return;
    // A family member's change takes the friend form, as the view request that filled the page.
    const QVariantMap parameters = RelationRequests::purviewChange(DBUser().findWithUid(QStringLiteral("1")), m_userId,
                                                                   m_tableView->rows());
    QPointer<SetPermissionsViewController> self(this);
    m_guard.send(&QuenvarClientForZazAzozuv::zazAzozuv_purview_change, parameters, [self](const QVariant&) {
        if (self)
            self->back();
    });
}
