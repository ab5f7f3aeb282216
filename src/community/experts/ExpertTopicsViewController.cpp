#include "community/experts/ExpertTopicsViewController.h"

#include "community/experts/ExpertTopicCell.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/RequestFailure.h"

namespace {

const QColor kTopicsGrey(250, 250, 250);

} // namespace

ExpertTopicsViewController::ExpertTopicsViewController(QWidget* parent) : QuenvarBaseViewController(parent) {}

void ExpertTopicsViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    QPalette grey = palette();
    grey.setColor(QPalette::Window, kTopicsGrey);
    setPalette(grey);
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("topicsTable"));
    m_tableView->setGeometry(0, 0, 320, ScreenProfile::pageHeight());
    m_tableView->setSeparatorsHidden(true);
    m_tableView->setBackgroundColor(kTopicsGrey);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
    QPointer<ExpertTopicsViewController> self(this);
    m_header = new PullRefreshControl(PullRefreshControl::Edge::Top, [self] {
        if (self)
            self->refreshData();
    });
    m_header->setObjectName(QStringLiteral("topicsHeader"));
    m_tableView->setRefreshHeader(m_header);
    m_footer = new PullRefreshControl(PullRefreshControl::Edge::Bottom, [self] {
        if (self)
            self->loadMoreData();
    });
    m_footer->setObjectName(QStringLiteral("topicsFooter"));
    m_tableView->setLoadMoreFooter(m_footer);
}

void ExpertTopicsViewController::endPull(Load load)
{
    if (load == Load::Refresh && m_header)
        m_header->endRefreshing();
    if (load == Load::More && m_footer)
        m_footer->endRefreshing();
}

void ExpertTopicsViewController::request(Load load)
{
    // A pull while busy, or a load more with nothing to go on, ends quietly.
    if (m_request.isBusy() || (load == Load::More && !canLoadMore())) {
        endPull(load);
        return;
    }
    if (!ExpertPageRequest::reachableOrSaySo()) {
        endPull(load);
        return;
    }
    QVariantMap parameters = m_paging.parameters(load, baseParameters());
    m_request.begin(load == Load::First);
    QPointer<ExpertTopicsViewController> self(this);
    send(parameters, [self, load](const QVariant& data, const std::optional<ClientError>& error) {
        if (!self)
            return;
        if (error || data.typeId() != QMetaType::QVariantMap) {
            if (self->m_request.finish(error ? error : ClientError(RequestFailure::badNetworkText(), 0)))
                self->endPull(load);
            return;
        }
        const QVariantMap reply = data.toMap();
        const bool hadTopics = self->m_paging.take(load, reply);
        if (load == Load::First)
            self->firstPageArrived(reply, hadTopics);
        else if (load == Load::Refresh && !hadTopics)
            CommonHelp::alertWithMessage(noTopicsText());
        self->m_tableView->reloadData();
        self->m_request.finish();
        self->endPull(load);
    });
}

int ExpertTopicsViewController::numberOfRows(TableView*, int)
{
    return headerRows() + int(m_paging.topics().size());
}

TableViewCell* ExpertTopicsViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<ExpertTopicCell*>(tableView->dequeueReusableCell(ExpertTopicCell::reuseIdentifier));
    if (!cell)
        cell = new ExpertTopicCell;
    const int index = indexPath.row - headerRows();
    cell->setObjectName(QStringLiteral("topicRow_%1").arg(index));
    cell->setTopic(m_paging.topics().value(index).toMap());
    return cell;
}

int ExpertTopicsViewController::heightForRow(TableView*, const IndexPath&)
{
    return ExpertTopicCell::rowHeight;
}

void ExpertTopicsViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    const int index = indexPath.row - headerRows();
    if (m_request.isBusy() || index < 0 || index >= m_paging.topics().size())
        return;
    m_currentClickRow = indexPath.row;
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(Destinations::postsDetails.make(m_paging.topics().at(index).toMap()), true);
}
