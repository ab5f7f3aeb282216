#include "community/circles/PopularCircleRankingViewController.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "community/CircleRefusal.h"
#include "community/circles/AddCirclePopularViewCell.h"
#include "community/circles/CircleDetailsViewController.h"
#include "community/circles/CircleJoinExitRequest.h"
#include "community/circles/CircleOwner.h"
#include "community/circles/CreatedCircleDetailsViewController.h"
#include "community/circles/CreatedCircleHomeViewController.h"
#include "community/circles/JoinTheCircleViewController.h"
#include "community/rules/GoneCircles.h"
#include "community/rules/ServerValueReader.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/ScreenProfile.h"
#include "ui/Destinations.h"
#include "ui/PageBackground.h"

namespace {

const QString kRankingCellIdentifier = QStringLiteral("AddCirclePopularWeekCell");

} // namespace

PopularCircleRankingViewController::PopularCircleRankingViewController(const QString& requestFlag, QWidget* parent)
    : QuenvarBaseViewController(parent), m_list(requestFlag)
{
    setObjectName(requestFlag == QLatin1String("top") ? QStringLiteral("AddCirclePopularTotalListViewController")
                                                      : QStringLiteral("AddCirclePopularWeekChartViewController"));
}

void PopularCircleRankingViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("rankingTable"));
    m_tableView->setGeometry(0, 0, ScreenProfile::width, ScreenProfile::height() - 144);
    m_tableView->setSeparatorsHidden(true);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setAlwaysBounceVertical(true);
    m_tableView->setRowHeight(AddCirclePopularViewCell::rowHeight);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    auto* footer = new PullRefreshControl(PullRefreshControl::Edge::Bottom, [this] { loadMoreData(); });
    footer->setObjectName(QStringLiteral("loadMoreFooter"));
    footer->setTitle(PullRefreshControl::State::Idle, QStringLiteral("上拉可以加载更多"));
    footer->setTitle(PullRefreshControl::State::Pulling, QStringLiteral("松开立即加载更多"));
    footer->setTitle(PullRefreshControl::State::Refreshing, QStringLiteral("正在加载更多的数据..."));
    m_tableView->setLoadMoreFooter(footer);
    m_tableView->show();
    GoneCircles::listenGone(this, [this](const QString& clubId) {
        if (m_list.dropCircle(clubId))
            m_tableView->reloadData();
    });
    getFirstPageCircleList();
}

int PopularCircleRankingViewController::numberOfRows(TableView*, int)
{
    return int(m_list.rows().size());
}

int PopularCircleRankingViewController::heightForRow(TableView*, const IndexPath&)
{
    return AddCirclePopularViewCell::rowHeight;
}

TableViewCell* PopularCircleRankingViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<AddCirclePopularViewCell*>(tableView->dequeueReusableCell(kRankingCellIdentifier));
    if (!cell) {
        cell = new AddCirclePopularViewCell(kRankingCellIdentifier);
        cell->setTableView(tableView);
        cell->setAddCirclePopularViewCellDelegate(this);
        cell->setSelectable(false);
        PageBackground::fill(cell);
    }
    cell->setCircle(m_list.rows().value(indexPath.row));
    return cell;
}

bool PopularCircleRankingViewController::endRequest(const std::optional<ClientError>& error, bool succeeded)
{
    return succeeded ? m_request.finish() : m_request.fail(error);
}

void PopularCircleRankingViewController::readAgainAfterRefusal(const std::optional<ClientError>& error)
{
    // The server said no about a row's circle in its own words: the circle may be gone, and the
    // ranking shows what the server lists now, and the circle's pages read it again.
    CircleRefusal::heard(error);
    if (error && CircleRefusal::isInWords(error->domain()))
        getFirstPageCircleList();
}

void PopularCircleRankingViewController::pushScreen(ViewController* screen)
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        delete screen;
}

void PopularCircleRankingViewController::getFirstPageCircleList()
{
    if (m_request.beginIfReachable(true))
        requestPage(m_list.firstPageParameters(CircleOwner::serverId()), false);
}

void PopularCircleRankingViewController::loadMoreData()
{
    if (m_request.beginIfReachable(false))
        requestPage(m_list.nextPageParameters(CircleOwner::serverId()), true);
    else
        m_tableView->loadMoreFooter()->endRefreshing();
}

void PopularCircleRankingViewController::requestPage(QVariantMap parameters, bool more)
{
    QPointer<PopularCircleRankingViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_club_list(
        parameters, [self, more](const QVariant& data, const std::optional<ClientError>& error) {
            if (!self)
                return;
            const bool succeeded = !error && data.typeId() == QMetaType::QVariantMap;
            if (succeeded) {
                if (more)
                    self->m_list.appendPage(data.toMap());
                else
                    self->m_list.replaceWithFirstPage(data.toMap());
                self->m_tableView->reloadData();
            }
            if (self->endRequest(error, succeeded) && more)
                self->m_tableView->loadMoreFooter()->endRefreshing();
        });
}

void PopularCircleRankingViewController::joinCircle(const IndexPath& indexPath, const Circle& circle)
{
    if (circle.clubType() == 0)
        joinOrExitCircle(CircleStanding::Flag::Join, indexPath.row);
    else
        askJoiningPremise(indexPath.row);
}

void PopularCircleRankingViewController::exitCircle(const IndexPath& indexPath, const Circle&)
{
    joinOrExitCircle(CircleStanding::Flag::Quit, indexPath.row);
}

void PopularCircleRankingViewController::joinOrExitCircle(CircleStanding::Flag flag, int row)
{
    if (row < 0 || row >= m_list.rows().size() || !m_request.beginIfReachable(true))
        return;
    QVariantMap parameters = CircleJoinExitRequest::parameters(int(flag), m_list.rows().at(row).clubId());
    QPointer<PopularCircleRankingViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_club_join_exit_save(
        parameters, [self, flag, row](const QVariant&, const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (!self->endRequest(error, !error))
                return;
            if (error) {
                self->readAgainAfterRefusal(error);
                return;
            }
            const CircleStanding::NextPage next = self->m_list.applyAccepted(row, flag);
            self->m_tableView->reloadData();
            if (next == CircleStanding::NextPage::UserCircleHome) {
                auto* home = new CreatedCircleHomeViewController;
                home->setCircle(self->m_list.rows().at(row));
                self->pushScreen(home);
            }
        });
}

void PopularCircleRankingViewController::askJoiningPremise(int row)
{
    if (row < 0 || row >= m_list.rows().size() || !m_request.beginIfReachable(true))
        return;
    QVariantMap parameters{{QStringLiteral("user_id"), CircleOwner::serverId()},
                           {QStringLiteral("club_id"), m_list.rows().at(row).clubId()}};
    QPointer<PopularCircleRankingViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_club_join_premise(
        parameters, [self, row](const QVariant& data, const std::optional<ClientError>& error) {
            if (!self)
                return;
            const bool succeeded = !error && data.typeId() == QMetaType::QVariantMap;
            if (!self->endRequest(error, succeeded))
                return;
            if (!succeeded) {
                self->readAgainAfterRefusal(error);
                return;
            }
            const QVariantMap reply = data.toMap();
            const Circle premise(reply);
            self->m_list.selectForJoining(row, premise.premiseContent(), premise.premisePurview());
            auto* joining = new JoinTheCircleViewController;
            joining->setCircle(self->m_list.rows().at(row));
            joining->setUserPurviewArray(ServerValueReader::listFrom(reply, "user_purview"));
            joining->setJoinTheCircleViewControllerDelegate(self);
            self->pushScreen(joining);
        });
}

void PopularCircleRankingViewController::checkCircleDetails(const IndexPath& indexPath, const Circle& circle)
{
    const int row = indexPath.row;
    if (!m_request.beginIfReachable(true))
        return;
    QVariantMap parameters{{QStringLiteral("club_id"), circle.clubId()},
                           {QStringLiteral("user_id"), CircleOwner::serverId()}};
    const int clubType = circle.clubType();
    QPointer<PopularCircleRankingViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_club_detail(
        parameters, [self, row, clubType](const QVariant& data, const std::optional<ClientError>& error) {
            if (!self)
                return;
            const bool succeeded = !error && data.typeId() == QMetaType::QVariantMap;
            if (!self->endRequest(error, succeeded))
                return;
            if (!succeeded) {
                self->readAgainAfterRefusal(error);
                return;
            }
            const Circle details(data.toMap());
            self->m_list.selectForDetails(row, details);
            if (clubType == 1) {
                auto* page = new CircleDetailsViewController;
                page->setCircleDetailsViewControllerDelegate(self);
                page->setCircle(details);
                self->pushScreen(page);
            } else if (clubType == 0) {
                auto* page = new CreatedCircleDetailsViewController;
                page->setCreatedCircleDetailsViewControllerDelegate(self);
                page->setCircle(details);
                page->setCreatedCircleDetailsFrom(1);
                self->pushScreen(page);
            }
        });
}

void PopularCircleRankingViewController::applyJoinCircleSuccess()
{
    if (m_list.reportJoinRequested())
        m_tableView->reloadData();
}

void PopularCircleRankingViewController::applyJoinCreatedCircleSuccess()
{
    applyJoinCircleSuccess();
}

void PopularCircleRankingViewController::exitCircleSuccess()
{
    if (m_list.reportExit())
        m_tableView->reloadData();
}

void PopularCircleRankingViewController::exitCreatedCircleSuccess()
{
    exitCircleSuccess();
}
