#include "community/posts/ProductExperienceAreaListViewController.h"

#include "community/CommunityPageColour.h"
#include "community/posts/ProductExperienceAreaCell.h"
#include "community/posts/ServerPostListSource.h"
#include "community/rules/ProductExperienceRows.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/ScreenProfile.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/LoadAnimationView.h"
#include "ui/RequestFailure.h"
#include "ui/SignInScreenRoute.h"

ProductExperienceAreaListViewController::ProductExperienceAreaListViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("ProductExperienceAreaListViewController"));
}

ProductExperienceAreaListViewController::~ProductExperienceAreaListViewController()
{
    if (m_list)
        m_list->setObserver(nullptr);
}

void ProductExperienceAreaListViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    CommunityPageColour::fill(this);
    setTitle(QStringLiteral("产品体验区"));
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] {
            if (NavigationController* navigation = navigationController())
                navigation->popViewController(true);
        }));
    navigationItem()->setRightBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("zazAzozuv_common_bbs_publish"), this, [this] { release(); }));

    m_list = std::make_unique<PostList>(PostListKind::board(m_circle.clubId()), ServerPostListSource::shared());
    m_list->setObserver(this);
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("boardTable"));
    m_tableView->setGeometry(0, 0, 320, ScreenProfile::isFourInch() ? 504 : 416);
    m_tableView->setPalette(palette());
    m_tableView->setSeparatorsHidden(true);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();

    QPointer<ProductExperienceAreaListViewController> self(this);
    m_header = new PullRefreshControl(PullRefreshControl::Edge::Top, [self] {
        if (self)
            self->refreshData();
    });
    m_header->setObjectName(QStringLiteral("boardHeader"));
    m_header->setPalette(palette());
    m_tableView->setRefreshHeader(m_header);
    m_footer = new PullRefreshControl(PullRefreshControl::Edge::Bottom, [self] {
        if (self)
            self->loadMoreData();
    });
    m_footer->setObjectName(QStringLiteral("boardFooter"));
    m_tableView->setLoadMoreFooter(m_footer);
    getFirstPageTopicList();
}

void ProductExperienceAreaListViewController::getFirstPageTopicList()
{
    if (m_list->isBusy()) {
        m_header->endRefreshing();
        return;
    }
    m_list->firstPage();
}

// A pull down runs the whole first page again, cache and overlay included.
void ProductExperienceAreaListViewController::refreshData()
{
    getFirstPageTopicList();
}

void ProductExperienceAreaListViewController::loadMoreData()
{
    m_loadingMore = !m_list->isBusy();
    m_list->loadMore();
}

void ProductExperienceAreaListViewController::release()
{
    CirclePost post;
    post.circle = m_circle;
    post.releaseTopicFrom = 2;
    ViewController* publish = Destinations::circlePublishPage.make(post);
    if (!publish)
        publish = DestinationPlaceholder::make(QStringLiteral("ReleaseTopicViewController"),
                                               {{QStringLiteral("circle"), m_circle.toDic()},
                                                {QStringLiteral("releaseTopicFrom"), 2}});
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(publish, true);
    else
        publish->deleteLater();
}

void ProductExperienceAreaListViewController::releaseTopicSuccess()
{
    m_tableView->setContentOffset(QPointF(0, 0), true);
    refreshData();
}

void ProductExperienceAreaListViewController::refreshReviewListWithDetailsControllerPosts(const std::shared_ptr<Posts>& posts)
{
    m_list->replacePosts(posts, m_currentClickRow);
}

int ProductExperienceAreaListViewController::numberOfRows(TableView*, int)
{
    return m_list->count();
}

TableViewCell* ProductExperienceAreaListViewController::cellForRow(TableView* table, const IndexPath& indexPath)
{
    auto* cell = static_cast<ProductExperienceAreaCell*>(table->dequeueReusableCell(QStringLiteral("ProductExperienceAreaCell")));
    if (!cell)
        cell = new ProductExperienceAreaCell(QStringLiteral("ProductExperienceAreaCell"));
    cell->setObjectName(QStringLiteral("boardRow%1").arg(indexPath.row));
    cell->setIsLastTopPosts(indexPath.row == m_lastTopRow);
    cell->setPosts(*m_list->rowAt(indexPath.row)->posts());
    return cell;
}

int ProductExperienceAreaListViewController::heightForRow(TableView*, const IndexPath& indexPath)
{
    return ProductExperienceRows::rowHeight(indexPath.row, m_lastTopRow);
}

void ProductExperienceAreaListViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (m_list->isBusy())
        return;
    m_currentClickRow = indexPath.row;
    const Posts& posts = *m_list->rowAt(indexPath.row)->posts();
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(
            Destinations::postsDetails.make({{QStringLiteral("topic_id"), posts.topicId()},
                                             {QStringLiteral("content"), posts.content()},
                                             {QStringLiteral("detailCategory"), QStringLiteral("BBS")}}),
            true);
}

void ProductExperienceAreaListViewController::rowsChanged()
{
    // The pinned boundary comes from a first page; a next page only adds rows under it.
    if (!m_loadingMore) {
        QList<int> tops;
        for (const PostList::Row& row : m_list->rows())
            tops << row->posts()->top();
        m_lastTopRow = ProductExperienceRows::lastTopRow(tops);
    }
    m_tableView->reloadData();
}

void ProductExperienceAreaListViewController::requestStarted(PostList::Load load)
{
    if (load != PostList::Load::FirstPage)
        return;
    if (!m_loadAnimationView)
        m_loadAnimationView = new LoadAnimationView(QRectF(130, height() / 2.0 - 100, 60, 60));
    m_loadAnimationView->setParent(this);
    m_loadAnimationView->show();
    m_loadAnimationView->raise();
    m_loadAnimationView->startAnimating();
}

void ProductExperienceAreaListViewController::requestEnded(PostList::Load load)
{
    if (load == PostList::Load::More) {
        m_loadingMore = false;
        m_footer->endRefreshing();
        return;
    }
    if (m_loadAnimationView)
        m_loadAnimationView->stopAnimating();
    m_header->endRefreshing();
}

void ProductExperienceAreaListViewController::offline(PostList::Load)
{
    CommonHelp::alertWithMessage(RequestFailure::offlineText());
}

// A failed first page keeps the rows and says nothing; a failed next page says why.
void ProductExperienceAreaListViewController::failed(PostList::Load load, const QString& failure)
{
    if (load == PostList::Load::More)
        CommonHelp::alertWithMessage(RequestFailure::shownText(failure));
}

void ProductExperienceAreaListViewController::sessionKicked()
{
    SignInScreenRoute::signOutAfterSessionKicked(this);
}
