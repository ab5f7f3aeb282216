#include "community/experts/ExpertListViewController.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "community/experts/AddHealthExpertsViewCell.h"
#include "community/experts/ExpertFollowing.h"
#include "community/experts/ExpertText.h"
#include "community/experts/HealthExpertsDetailsViewController.h"
#include "community/rules/ServerValueReader.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/ScreenProfile.h"
#include "store/DBUser.h"
#include "ui/CommonHelp.h"
#include "ui/RequestFailure.h"

namespace {

const QColor kListGrey(250, 250, 250);

} // namespace

ExpertListViewController::ExpertListViewController(const QString& requestFlag, QWidget* parent)
    : QuenvarBaseViewController(parent), m_paging(requestFlag)
{
}

void ExpertListViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    QPalette grey = palette();
    grey.setColor(QPalette::Window, kListGrey);
    setPalette(grey);
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("expertTable"));
    m_tableView->setGeometry(0, 0, 320, tableHeight());
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setBackgroundColor(kListGrey);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
    if (hasRefreshHeader())
        m_header = ExpertText::addPull(m_tableView, PullRefreshControl::Edge::Top, this, [this] { refreshData(); },
                                       QStringLiteral("expertListHeader"));
    m_footer = ExpertText::addPull(m_tableView, PullRefreshControl::Edge::Bottom, this, [this] { loadMoreData(); },
                                   QStringLiteral("expertListFooter"));
}

int ExpertListViewController::tableHeight() const
{
    return ScreenProfile::height() - 144;
}

QVariantMap ExpertListViewController::parametersFor(bool loadMore) const
{
    return m_paging.parameters(loadMore, DBUser().getUserServerID(), ExpertCategories::stored());
}

void ExpertListViewController::getFirstPageTopicList()
{
    request(Load::First);
}

void ExpertListViewController::refreshData()
{
    request(Load::Refresh);
}

void ExpertListViewController::loadMoreData()
{
    request(Load::More);
}

void ExpertListViewController::endPull(Load load)
{
    if (load == Load::Refresh && m_header)
        m_header->endRefreshing();
    if (load == Load::More && m_footer)
        m_footer->endRefreshing();
}

void ExpertListViewController::request(Load load)
{
    if (m_request.isBusy() || !RequestGuard::reachableOrSaySo()) {
        endPull(load);
        return;
    }
    const bool loadMore = load == Load::More;
    QVariantMap parameters = parametersFor(loadMore);
    m_request.begin(load == Load::First);
    QPointer<ExpertListViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_expert_list(
        parameters, [self, load, loadMore](const QVariant& data, const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (error || data.typeId() != QMetaType::QVariantMap) {
                if (self->m_request.finish(error ? error : ClientError(RequestFailure::badNetworkText(), 0)))
                    self->endPull(load);
                return;
            }
            self->m_paging.take(data.toMap(), loadMore);
            self->m_tableView->reloadData();
            self->m_request.finish();
            self->endPull(load);
        });
}

TableViewCell* ExpertListViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<AddHealthExpertsViewCell*>(tableView->dequeueReusableCell(AddHealthExpertsViewCell::reuseIdentifier));
    if (!cell) {
        cell = new AddHealthExpertsViewCell;
        QPalette grey = cell->palette();
        grey.setColor(QPalette::Window, kListGrey);
        cell->setPalette(grey);
        cell->setAutoFillBackground(true);
        // The row of a tapped button is the row the cell shows then.
        QPointer<AddHealthExpertsViewCell> held(cell);
        connect(cell->addButton(), &Button::clicked, this, [this, held] {
            if (held)
                addButtonClick(held->indexPath().row);
        });
        connect(cell->detailsButton(), &Button::clicked, this, [this, held] {
            if (held)
                detailsButtonClick(held->indexPath().row);
        });
    }
    cell->setObjectName(QStringLiteral("expertRow_%1").arg(indexPath.row));
    const QVariantMap entry = m_paging.rows().value(indexPath.row).toMap();
    cell->fillWithExpert(entry, ServerValueReader::intFrom(entry, "relation_status") == 1);
    return cell;
}

void ExpertListViewController::addButtonClick(int row)
{
    if (m_request.isBusy() || row < 0 || row >= m_paging.rows().size())
        return;
    const QVariantMap entry = m_paging.rows().at(row).toMap();
    const QString expertId = ServerValueReader::textFrom(entry, "user_id");
    if (!RequestGuard::reachableOrSaySo())
        return;
    m_follow.remember(expertId, ServerValueReader::intFrom(entry, "relation_status"));
    QPointer<ExpertListViewController> self(this);
    ExpertFollowing::toggle(this, m_follow, m_request, expertId, [self](const ExpertFollowKeeper::Request& done, const QVariantMap&) {
        if (!self)
            return;
        self->m_paging.setRelationStatus(done.expertId, done.follows() ? 1 : 0);
        self->m_tableView->reloadData();
    });
}

void ExpertListViewController::detailsButtonClick(int row)
{
    if (row < 0 || row >= m_paging.rows().size())
        return;
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    navigation->pushViewController(
        new HealthExpertsDetailsViewController(ServerValueReader::textFrom(m_paging.rows().at(row).toMap(), "user_id")), true);
    for (Button* button : navigation->navigationBar()->findChildren<Button*>())
        if (button->tag() == categoryButtonTag)
            button->hide();
}
