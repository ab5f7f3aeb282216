#include "community/details/RemindPeopleSeeViewController.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "community/details/NavigationTextButton.h"
#include "community/details/RemindUserSeeCell.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "store/DBUser.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/LoadAnimationView.h"
#include "ui/PageBackground.h"
#include "ui/RequestFailure.h"

#include <QLabel>
#include <QPointer>

RemindPeopleSeeViewController::RemindPeopleSeeViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("RemindPeopleSeeViewController"));
}

void RemindPeopleSeeViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("提醒谁看"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(palette);

    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
    navigationItem()->setRightBarButtonItem(
        NavigationTextButton::make(QStringLiteral("确定"), QStringLiteral("remindSureButton"), this, [this] { sure(); }));

    QLabel* explain = CommonHelp::createLabelWithFrame(
        QRectF(20, 0, 280, 60),
        QStringLiteral("    提醒的人是在同一个圈子的好友或者远程家人，同时您对他开放了查看话题的权限。"),
        QColor(128, 128, 128), AppFont::font(13), this);
    explain->setObjectName(QStringLiteral("remindExplain"));
    explain->setWordWrap(true);

    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("remindPeopleTable"));
    m_tableView->setGeometry(0, 60, 320, ScreenProfile::height() - 124);
    m_tableView->setBackgroundColor(QColor(240, 240, 240));
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
    getRemindPeopleList();
}

void RemindPeopleSeeViewController::back()
{
    if (navigationController() && navigationController()->topViewController() == this)
        navigationController()->popViewController(true);
}

void RemindPeopleSeeViewController::getRemindPeopleList()
{
    if (!QuenvarClientForZazAzozuv::isReachable()) {
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        return;
    }
    m_overlay = LoadAnimationView::startOnPage(this, m_overlay);

    QVariantMap params{{QStringLiteral("user_id"), DBUser().getUserServerID()},
                       {QStringLiteral("club_id"), m_circle.clubId()}};
    QPointer<RemindPeopleSeeViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_remind_whoSee(
        params, [self](const QVariant& result, const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (self->m_overlay)
                self->m_overlay->stopAnimating();
            if (error) {
                // A technical message reads as a failed load; the picker closes after it.
                const bool technical = !CommonHelp::isMessageWithoutLatinLetters(error->domain());
                if (technical) {
                    CommonHelp::alertWithMessage(QStringLiteral("获取失败，请重新获取！"));
                } else if (RequestFailure::handle(self, error)) {
                    return;
                }
                self->back();
                return;
            }
            const QVariantMap data = result.toMap();
            self->m_people = RemindPeopleList(data);
            if (self->m_people.isEmpty()) {
                auto* alert = new AlertView(QStringLiteral("温馨提示"),
                                            RemindPeopleList::emptyListText(data.value(QStringLiteral("exist_flag"))),
                                            QStringLiteral("确定"), {}, [self](int) {
                                                if (self)
                                                    self->back();
                                            });
                alert->show();
            }
            self->m_people.markChosen(self->m_hasSelectedUsers);
            self->m_tableView->reloadData();
        });
}

int RemindPeopleSeeViewController::numberOfSections(TableView*)
{
    return m_people.sectionCount();
}

int RemindPeopleSeeViewController::numberOfRows(TableView*, int section)
{
    return int(m_people.section(section).size());
}

TableViewCell* RemindPeopleSeeViewController::cellForRow(TableView* table, const IndexPath& indexPath)
{
    auto* cell = static_cast<RemindUserSeeCell*>(table->dequeueReusableCell(QStringLiteral("RemindUserSeeCell")));
    if (!cell)
        cell = new RemindUserSeeCell;
    cell->setObjectName(QStringLiteral("remindPerson_%1_%2").arg(indexPath.section).arg(indexPath.row));
    cell->setOnePserson(m_people.section(indexPath.section).at(indexPath.row).toMap());
    return cell;
}

QWidget* RemindPeopleSeeViewController::viewForHeader(TableView*, int section)
{
    auto* header = new Label(QStringLiteral("  ") + m_people.sectionTitles().at(section));
    header->setFont(AppFont::font(15));
    PageBackground::fill(header);
    QPalette palette = header->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    header->setPalette(palette);
    return header;
}

void RemindPeopleSeeViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    m_people.toggle(indexPath.section, indexPath.row);
    m_tableView->reloadData();
}

void RemindPeopleSeeViewController::sure()
{
    if (m_delegate)
        m_delegate->showRemindPeople(m_people.chosen());
    back();
}
