#include "community/admin/ManagerGategoryAddGroupViewController.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "api/ReplyEnvelope.h"
#include "community/admin/MainCell.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TextField.h"
#include "store/DBUser.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"
#include "ui/RequestFailure.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QPointer>
#include <QUrl>

namespace {

constexpr int kNameRowHeight = 50;

} // namespace

ManagerGategoryAddGroupViewController::ManagerGategoryAddGroupViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("ManagerGategoryAddGroupViewController"));
}

void ManagerGategoryAddGroupViewController::setDataSourceGroup(const QStringList& titles)
{
    m_groups = titles;
    if (!m_groups.isEmpty())
        m_groups.removeLast();
}

void ManagerGategoryAddGroupViewController::setDataSourceMember(const QMap<QString, QVariantList>& rows)
{
    m_members.clear();
    QSet<QString> seen;
    for (int group = 0; group < rows.size(); ++group)
        for (const QVariant& row : rows.value(QString::number(group))) {
            const QString userId = row.toMap().value(QStringLiteral("userid")).toString();
            if (seen.contains(userId))
                continue;
            seen.insert(userId);
            m_members << row;
        }
}

QStringList ManagerGategoryAddGroupViewController::chosenUserIds() const
{
    QStringList ids;
    for (const QVariant& row : m_members) {
        const QString userId = row.toMap().value(QStringLiteral("userid")).toString();
        if (m_chosen.contains(userId))
            ids << userId;
    }
    return ids;
}

void ManagerGategoryAddGroupViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setTitle(m_name);
    PageBackground::fill(this);
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] {
            if (NavigationController* navigation = navigationController())
                navigation->popViewController(true);
        }));
    navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("完成"), [this] { save(); }, this));

    QWidget* nameRow = CommonHelp::createViewWithFrame(QRectF(0, 10, ScreenProfile::width, kNameRowHeight), Qt::white, this);
    CommonHelp::createLabelWithFrame(QRectF(15, 0, 80, kNameRowHeight), QStringLiteral("分组名称"), Qt::black,
                                     AppFont::font(15), nameRow);
    m_nameField = new TextField(nameRow);
    m_nameField->setObjectName(QStringLiteral("groupNameField"));
    m_nameField->setGeometry(100, 10, 205, 30);
    m_nameField->setFont(AppFont::font(15));
    m_nameField->setPlaceholder(QStringLiteral("输入分组名称"));
    m_nameField->setCursorColor(ThemeColor::gloablTextColor());
    m_nameField->setClearButtonEnabled(true);
    m_nameField->show();

    const int listTop = 10 + kNameRowHeight + 10;
    QLabel* heading = CommonHelp::createLabelWithFrame(QRectF(15, listTop, 290, 25), QStringLiteral("选择成员"),
                                                       QColor(128, 128, 128), AppFont::font(13), this);
    heading->setObjectName(QStringLiteral("membersHeading"));
    m_memberTable = new TableView(TableView::Style::Plain, this);
    m_memberTable->setObjectName(QStringLiteral("memberChecklist"));
    m_memberTable->setGeometry(0, listTop + 25, ScreenProfile::width, ScreenProfile::pageHeight() - listTop - 25);
    m_memberTable->setBackgroundColor(Qt::white);
    m_memberTable->setDataSource(this);
    m_memberTable->setDelegate(this);
    m_memberTable->show();
}

int ManagerGategoryAddGroupViewController::numberOfRows(TableView*, int)
{
    return int(m_members.size());
}

int ManagerGategoryAddGroupViewController::heightForRow(TableView*, const IndexPath&)
{
    return MainCell::rowHeight;
}

TableViewCell* ManagerGategoryAddGroupViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<MainCell*>(tableView->dequeueReusableCell(QStringLiteral("MainCell")));
    if (!cell)
        cell = new MainCell;
    const QVariantMap row = m_members.value(indexPath.row).toMap();
    cell->setObjectName(QStringLiteral("choice_%1").arg(indexPath.row));
    cell->headerphoto()->setImageWithURL(QUrl(row.value(QStringLiteral("userhead")).toString()),
                                         ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_headPortrait_default_65")),
                                         ImageDownloader::RetryFailed | ImageDownloader::RefreshCached);
    cell->nameLabel()->setText(row.value(QStringLiteral("name")).toString());
    cell->setAccessoryType(m_chosen.contains(row.value(QStringLiteral("userid")).toString())
                               ? TableViewCell::Accessory::Checkmark
                               : TableViewCell::Accessory::None);
    return cell;
}

void ManagerGategoryAddGroupViewController::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    const QString userId = m_members.value(indexPath.row).toMap().value(QStringLiteral("userid")).toString();
    if (m_chosen.contains(userId))
        m_chosen.remove(userId);
    else
        m_chosen.insert(userId);
    tableView->deselectRow(indexPath, true);
    tableView->reloadRows({indexPath});
}

void ManagerGategoryAddGroupViewController::save()
{
    if (m_busy)
        return;
    if (m_nameField->text().isEmpty()) {
        CommonHelp::alertWithMessage(QStringLiteral("请输入分组名称！"));
        return;
    }
    if (!QuenvarClientForZazAzozuv::isReachable()) {
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        return;
    }
    QVariantMap parameters{
        {QStringLiteral("user_id"), DBUser().findWithUid(QStringLiteral("1")).value(QStringLiteral("serverID"))},
        {QStringLiteral("groip_name"), m_nameField->text()},
        {QStringLiteral("request_user_id"), chosenUserIds()}};
    m_busy = true;
    QVariantList chosen;
    for (const QVariant& row : m_members) {
        const QVariantMap record = row.toMap();
        if (m_chosen.contains(record.value(QStringLiteral("userid")).toString()))
            chosen.append(QVariantMap{{QStringLiteral("account_name"), record.value(QStringLiteral("name"))},
                                      {QStringLiteral("user_id"), record.value(QStringLiteral("userid"))},
                                      {QStringLiteral("avatar"), record.value(QStringLiteral("userhead"))}});
    }
    QPointer<ManagerGategoryAddGroupViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_member_group_create(
        parameters, [self, added = m_groupAdded, name = m_nameField->text(), chosen](const QVariant&,
                                                                                  const std::optional<ClientError>& error) {
            if (!error && added)
                added(name, chosen);
            if (!self)
                return;
            self->m_busy = false;
            if (!error) {
                if (NavigationController* navigation = self->navigationController())
                    navigation->popViewController(true);
                return;
            }
            if (error->domain() == SessionKickedMessage) {
                RequestFailure::handle(self, error);
                return;
            }
            CommonHelp::alertWithMessage(QStringLiteral("增加分组失败，请检查网络后重试！"));
        });
}
