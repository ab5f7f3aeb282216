#include "community/posts/ProductExperienceAreaListViewController.h"

#include "community/posts/PostListChrome.h"
#include "community/details/PostsDetailsViewController.h"
#include "community/posts/ProductExperienceAreaCell.h"
#include "community/posts/ServerPostListSource.h"
#include "community/rules/ProductExperienceRows.h"
#include "community/rules/GonePosts.h"
#include "community/rules/TopicChanges.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PullRefreshControl.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/LoadAnimationView.h"
#include "ui/PageBackground.h"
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
    PageBackground::fill(this);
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
    const PostListChrome chrome = PostListChrome::build(
        this, QStringLiteral("board"), this, this, [this] { refreshData(); }, [this] { loadMoreData(); });
    m_tableView = chrome.table;
    m_header = chrome.header;
    m_footer = chrome.footer;
    m_emptyLabel = CommonHelp::createLabelWithFrame(QRectF(0, 40, 320, 30), QStringLiteral("还没有人发表话题，快来发表第一个吧！"),
                                                    QColor(153, 153, 153), AppFont::font(14), m_tableView);
    m_emptyLabel->setObjectName(QStringLiteral("boardEmptyLabel"));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_emptyLabel->hide();
    TopicChanges::notice().listen(this, [this] { m_list->takeInReviews(); });
    GonePosts::listen(this, [this] { m_list->dropGonePosts(); });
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
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto* publish = new ReleaseTopicViewController;
    publish->setCircle(m_circle);
    publish->setReleaseTopicViewControllerDelegate(this);
    // The board's posts remind nobody.
    publish->setReleaseTopicFrom(2);
    navigation->pushViewController(publish, true);
}

void ProductExperienceAreaListViewController::releaseTopicSuccess()
{
    m_tableView->setContentOffset(QPointF(0, 0), true);
    refreshData();
}

void ProductExperienceAreaListViewController::refreshReviewListWithDetailsControllerPosts(Posts* posts)
{
    if (posts)
        m_list->replacePosts(std::make_shared<Posts>(*posts), m_currentClickRow);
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
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto* details = new PostsDetailsViewController;
    details->setPosts(*m_list->rowAt(indexPath.row)->posts());
    details->setPostsDetailsViewControllerDelegate(this);
    details->setDetailCategory(QStringLiteral("BBS"));
    navigation->pushViewController(details, true);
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
    if (!m_list->rows().isEmpty())
        m_emptyLabel->hide();
    m_tableView->reloadData();
}

void ProductExperienceAreaListViewController::emptyPage(PostList::Load load)
{
    // The server's first page holds no post: the board says so in place of rows.
    if (load != PostList::Load::More && m_list->rows().isEmpty()) {
        m_emptyLabel->show();
        m_emptyLabel->raise();
    }
}

void ProductExperienceAreaListViewController::requestStarted(PostList::Load load)
{
    if (load == PostList::Load::FirstPage)
        PostListChrome::startOverlay(m_loadAnimationView, this);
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
