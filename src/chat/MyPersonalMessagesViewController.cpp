#include "chat/MyPersonalMessagesViewController.h"

#include "chat/PersonalMessagesCell.h"
#include "api/QuenvarClientForZazAzozuv.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/ScreenProfile.h"
#include "store/DBUser.h"
#include "ui/PageChrome.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/PersonNames.h"

namespace {

const QColor kListBackground(250, 250, 250);

} // namespace

MyPersonalMessagesViewController::MyPersonalMessagesViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("MyPersonalMessagesViewController"));
}

void MyPersonalMessagesViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageChrome::apply(this, kListBackground);
    QPalette palette = this->palette();
    QPointer<MyPersonalMessagesViewController> self(this);

    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("personalMessagesTable"));
    m_tableView->setGeometry(0, 0, 320, ScreenProfile::isFourInch() ? 504 : 416);
    m_tableView->setPalette(palette);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setClearsSelectionAfterTap(true);

    m_header = new PullRefreshControl(PullRefreshControl::Edge::Top, [self] {
        if (self)
            self->refreshData();
    });
    m_header->setObjectName(QStringLiteral("personalMessagesHeader"));
    m_tableView->setRefreshHeader(m_header);
    m_footer = new PullRefreshControl(PullRefreshControl::Edge::Bottom, [self] {
        if (self)
            self->loadMoreData();
    });
    m_footer->setObjectName(QStringLiteral("personalMessagesFooter"));
    m_tableView->setLoadMoreFooter(m_footer);
    getFirstPageTopicList();
}

void MyPersonalMessagesViewController::getFirstPageTopicList()
{
    request(Load::First);
}

void MyPersonalMessagesViewController::refreshData()
{
    request(Load::Refresh);
}

void MyPersonalMessagesViewController::loadMoreData()
{
    request(Load::More);
}

void MyPersonalMessagesViewController::endControl(Load load)
{
    if (load == Load::Refresh && m_header)
        m_header->endRefreshing();
    if (load == Load::More && m_footer)
        m_footer->endRefreshing();
}

void MyPersonalMessagesViewController::request(Load load)
{
    if (!m_request.beginIfReachable(load == Load::First)) {
        endControl(load);
        return;
    }
    const int page = load == Load::More ? m_currentPage + 1 : 1;
    QVariantMap params{{QStringLiteral("user_id"), DBUser().findWithUid(QStringLiteral("1")).value(QStringLiteral("serverID"))},
                       {QStringLiteral("page"), QString::number(page)}};
    QPointer<MyPersonalMessagesViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_message_list(
        params, [self, load](const QVariant& result, const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (error) {
                if (!self->m_request.fail(error))
                    return;
            } else {
                const QVariantMap data = result.toMap();
                const QVariantList list = data.value(QStringLiteral("question_list")).toList();
                if (!list.isEmpty()) {
                    self->m_currentPage = NumberText::intValue(data.value(QStringLiteral("page")));
                    if (load == Load::More)
                        self->m_dataArray.append(list);
                    else
                        self->m_dataArray = list;
                    self->m_tableView->reloadData();
                } else if (load == Load::First) {
                    self->m_currentPage = NumberText::intValue(data.value(QStringLiteral("page")));
                    CommonHelp::alertWithMessage(QStringLiteral("没有历史私信！"));
                } else if (load == Load::Refresh) {
                    CommonHelp::alertWithMessage(QStringLiteral("没有历史私信！"));
                }
            }
            self->m_request.end();
            self->endControl(load);
        });
}

TableViewCell* MyPersonalMessagesViewController::cellForRow(TableView* table, const IndexPath& indexPath)
{
    auto* cell = static_cast<PersonalMessagesCell*>(table->dequeueReusableCell(QStringLiteral("PersonalMessagesCell")));
    if (!cell)
        cell = new PersonalMessagesCell(QStringLiteral("PersonalMessagesCell"));
    cell->setObjectName(QStringLiteral("personalMessageRow%1").arg(indexPath.row));
    cell->setOneMessage(m_dataArray.value(indexPath.row).toMap());
    return cell;
}

void MyPersonalMessagesViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    // The chat is with the writer's chat account, titled and pictured as the row shows him.
    const PersonNames::Person writer = PersonNames::ofPrivateMessage(m_dataArray.value(indexPath.row).toMap());
    PersonNames::remember(writer);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(
            Destinations::chat.make(writer.chatAccount, PersonNames::shownName(writer), QStringLiteral("0")), true);
}
