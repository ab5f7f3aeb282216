#include "community/circles/CircleEssenceViewController.h"

#include "api/ClientError.h"
#include "api/ReplyEnvelope.h"
#include "community/CommunityPageColour.h"
#include "community/circles/CircleTopicRows.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/ScreenProfile.h"
#include "ui/CommonHelp.h"
#include "ui/RequestFailure.h"

CircleEssenceViewController::CircleEssenceViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("CircleEssenceViewController"));
}

void CircleEssenceViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    CommunityPageColour::fill(this);
    PostListKind kind = PostListKind::forCategory(m_listCategory, m_circle.clubId());
    kind.idParameter = {{QStringLiteral("club_id"), m_circle.clubId()}};
    kind.cacheKey = QStringLiteral("CircleEssenceCache_") + m_circle.clubId();
    kind.clubNameFlag = 0;
    kind.delFlag.reset();
    kind.emptyText = QStringLiteral("该机构还没有加精的话题！");
    m_list = std::make_unique<PostList>(kind, m_source);
    m_list->setObserver(this);

    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("essenceTable"));
    m_tableView->setGeometry(0, 0, ScreenProfile::width, ScreenProfile::isFourInch() ? 504 : 416);
    m_tableView->setAlwaysBounceVertical(true);
    m_tableView->setSeparatorsHidden(true);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setRefreshHeader(new PullRefreshControl(PullRefreshControl::Edge::Top, [this] { m_list->refresh(); }));
    m_tableView->setLoadMoreFooter(
        new PullRefreshControl(PullRefreshControl::Edge::Bottom, [this] { m_list->loadMore(); }));
    m_tableView->show();
    m_requestFailView = new RequestFailView(QRectF(), this);
    m_requestFailView->setObjectName(QStringLiteral("requestFailView"));
    m_requestFailView->setRequestFailViewDelegate(this);
    m_requestFailView->hide();
}

void CircleEssenceViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    // Asked again on every showing until a page with posts has come.
    if (m_list->currentPage() == 0)
        m_list->firstPage();
}

int CircleEssenceViewController::numberOfRows(TableView*, int)
{
    return m_list->count();
}

TableViewCell* CircleEssenceViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    return CircleTopicRows::cell(tableView, m_list->rowAt(indexPath.row));
}

int CircleEssenceViewController::heightForRow(TableView*, const IndexPath& indexPath)
{
    return CircleTopicRows::height(m_list->rowAt(indexPath.row));
}

void CircleEssenceViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (!m_list->isBusy())
        CircleTopicRows::open(this, m_list->rowAt(indexPath.row));
}

void CircleEssenceViewController::requestAgain()
{
    m_requestFailView->hide();
    m_list->firstPage();
}

void CircleEssenceViewController::rowsChanged()
{
    m_tableView->reloadData();
}

void CircleEssenceViewController::requestStarted(PostList::Load load)
{
    if (load == PostList::Load::FirstPage)
        m_overlay.start();
}

void CircleEssenceViewController::requestEnded(PostList::Load load)
{
    if (load == PostList::Load::FirstPage)
        m_overlay.stop();
    else if (load == PostList::Load::Refresh)
        m_tableView->refreshHeader()->endRefreshing();
    else if (load == PostList::Load::More)
        m_tableView->loadMoreFooter()->endRefreshing();
}

void CircleEssenceViewController::offline(PostList::Load)
{
    CommonHelp::alertWithMessage(RequestFailure::offlineText());
}

void CircleEssenceViewController::emptyPage(PostList::Load)
{
    CommonHelp::alertWithMessage(m_list->kind().emptyText);
}

void CircleEssenceViewController::failed(PostList::Load load, const QString& failure)
{
    if (load == PostList::Load::FirstPage) {
        m_requestFailView->show();
        m_requestFailView->raise();
        return;
    }
    CommonHelp::alertWithMessage(RequestFailure::shownText(failure));
}

void CircleEssenceViewController::sessionKicked()
{
    RequestFailure::handle(this, ClientError(SessionKickedMessage, 0));
}
