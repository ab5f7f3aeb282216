#include "community/posts/PostListScreen.h"

#include "community/posts/PostListChrome.h"
#include "community/details/PostsDetailsCellFrame.h"
#include "community/details/PostsDetailsViewController.h"
#include "community/posts/PostListCommentBar.h"
#include "community/rules/GonePosts.h"
#include "community/rules/TopicChanges.h"
#include "platform/foundation/ChangeNotice.h"
#include "community/posts/PostsTableViewCell.h"
#include "community/posts/ServerPostListSource.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PullRefreshControl.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/LoadAnimationView.h"
#include "ui/PageBackground.h"
#include "ui/RequestFailure.h"
#include "ui/SignInScreenRoute.h"
#include "ui/ZazAzozuvTool.h"

#include <cmath>

PostListScreen::PostListScreen(QWidget* parent) : QuenvarBaseViewController(parent) {}

PostListScreen::~PostListScreen()
{
    if (m_list)
        m_list->setObserver(nullptr);
    // The dimmed back view lives in the window, not in the screen: it goes with the screen.
    if (m_firstPageBackView)
        m_firstPageBackView->deleteLater();
}

void PostListScreen::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    m_list = std::make_unique<PostList>(listKind(), listSource());
    m_list->setObserver(this);
    setNavigationbarItem();

    const PostListChrome chrome = PostListChrome::build(
        this, QStringLiteral("posts"), this, this, [this] { refreshData(); }, [this] { loadMoreData(); });
    m_tableView = chrome.table;
    m_header = chrome.header;
    m_footer = chrome.footer;

    m_requestFailView = new RequestFailView(QRectF(), this);
    m_requestFailView->setObjectName(QStringLiteral("requestFailView"));
    m_requestFailView->setRequestFailViewDelegate(this);
    m_requestFailView->setGeometry(m_tableView->geometry());
    m_requestFailView->hide();
    m_commentBar = new PostListCommentBar(this);
    TopicChanges::notice().listen(this, [this] { m_list->takeInReviews(); });
    GonePosts::listen(this, [this] { m_list->dropGonePosts(); });
}

PostListSource& PostListScreen::listSource()
{
    return ServerPostListSource::shared();
}

void PostListScreen::setNavigationbarItem()
{
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] {
            if (NavigationController* navigation = navigationController())
                navigation->popViewController(true);
        }));
}

void PostListScreen::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    refocusCommentBar();
    if (m_list && m_list->currentPage() == 0)
        getFirstPageTopicList();
}

void PostListScreen::getFirstPageTopicList()
{
    if (m_list)
        m_list->firstPage();
}

void PostListScreen::refreshData()
{
    if (m_list)
        m_list->refresh();
}

void PostListScreen::loadMoreData()
{
    if (m_list)
        m_list->loadMore();
}

void PostListScreen::requestAgain()
{
    m_requestFailView->hide();
    getFirstPageTopicList();
}

// ---- Rows ----

int PostListScreen::numberOfRows(TableView*, int)
{
    return m_list ? m_list->count() : 0;
}

TableViewCell* PostListScreen::cellForRow(TableView* table, const IndexPath& indexPath)
{
    auto* cell = static_cast<PostsTableViewCell*>(table->dequeueReusableCell(QStringLiteral("PostsTableViewCell")));
    if (!cell) {
        cell = new PostsTableViewCell(QStringLiteral("PostsTableViewCell"));
        cell->setPostsTableViewCellDelegate(this);
    }
    cell->setObjectName(QStringLiteral("postRow%1").arg(indexPath.row));
    cell->setPostsCellFrame(m_list->rowAt(indexPath.row));
    return cell;
}

int PostListScreen::heightForRow(TableView*, const IndexPath& indexPath)
{
    const Row row = m_list->rowAt(indexPath.row);
    return row ? int(std::ceil(row->cellHeight())) : 0;
}

int PostListScreen::estimatedHeightForRow(TableView*, const IndexPath& indexPath)
{
    // A row laid out already gives its height; the others are measured as they come near.
    const Row row = m_list->rowAt(indexPath.row);
    return row ? int(std::ceil(row->estimatedCellHeight())) : 0;
}

void PostListScreen::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (m_list->isBusy() || closeCommentBarKeepingDraft())
        return;
    m_currentClickRow = indexPath.row;
    pushDetails(m_list->rowAt(indexPath.row));
}

void PostListScreen::openDetails(const Row& frame)
{
    const int row = m_list->indexOf(frame.get());
    if (row < 0)
        return;
    m_currentClickRow = row;
    pushDetails(frame);
}

void PostListScreen::pushDetails(const Row& frame)
{
    NavigationController* navigation = navigationController();
    if (!navigation || !frame)
        return;
    auto* details = new PostsDetailsViewController;
    details->setPosts(*frame->posts());
    details->setPostsDetailsViewControllerDelegate(this);
    navigation->pushViewController(details, true);
}

// ---- What the rows report ----

void PostListScreen::checkUserInfoWithUser(const User& user)
{
    ZazAzozuvTool::checkUserInfoWithUser(user, this, QString());
}

void PostListScreen::like(const Row& frame)
{
    if (m_list && frame)
        m_list->relayout(frame.get());
}

void PostListScreen::collect(const Row& frame)
{
    if (!m_list || !frame)
        return;
    const int row = m_list->indexOf(frame.get());
    if (row >= 0) {
        m_currentClickRow = row;
        if (removesUncollectedRows() && !frame->posts()->collectFlag()) {
            m_uncollected = {frame, row};
            m_list->removeRow(frame.get());
        } else {
            rowsChanged();
        }
    } else if (m_uncollected.first == frame && frame->posts()->collectFlag()) {
        // The un-collect was taken back (offline, refused): the row returns where it was.
        m_list->insertRow(m_uncollected.second, frame);
        m_uncollected = {};
    }
}

void PostListScreen::comment(const Row& frame)
{
    openCommentBar(frame, -1, QVariantMap());
}

void PostListScreen::reviewWithIndex(int threadIndex, const QVariantMap& review, const Row& frame)
{
    openCommentBar(frame, threadIndex, review);
}

void PostListScreen::openCommentBar(const Row& frame, int threadIndex, const QVariantMap& review)
{
    if (m_commentBar)
        m_commentBar->open(frame, threadIndex, review);
}

bool PostListScreen::closeCommentBarKeepingDraft()
{
    return m_commentBar && m_commentBar->closeKeepingDraft();
}

void PostListScreen::refocusCommentBar()
{
    if (m_commentBar)
        m_commentBar->refocus();
}

bool PostListScreen::checkFirstResponerFromCommentBar()
{
    return !closeCommentBarKeepingDraft();
}

void PostListScreen::toMeasurement(const Row& frame)
{
    if (frame)
        ZazAzozuvTool::toMeasurementWithId(frame->posts()->measurementId(), this, frame->posts()->user().value_or(User()));
}

void PostListScreen::postsDetailsControllerLike(PostsDetailsCellFrame* frame)
{
    if (frame && frame->posts())
        replaceFromDetails(std::make_shared<Posts>(*frame->posts()));
}

void PostListScreen::postsDetailsControllerCollect(PostsDetailsCellFrame* frame)
{
    postsDetailsControllerLike(frame);
}

void PostListScreen::refreshReviewListWithDetailsControllerPosts(Posts* posts)
{
    if (posts)
        replaceFromDetails(std::make_shared<Posts>(*posts));
}

void PostListScreen::replaceFromDetails(const std::shared_ptr<Posts>& posts)
{
    if (m_list)
        m_list->replacePosts(posts, m_currentClickRow);
}

// ---- What the list tells ----

void PostListScreen::rowsChanged()
{
    if (m_footer)
        m_footer->setOffered(m_list && m_list->count() > 0);
    if (m_tableView)
        m_tableView->reloadData();
}

void PostListScreen::rowChanged(int index)
{
    if (m_tableView)
        m_tableView->reloadRows({IndexPath{0, tableRowOfListRow(index)}});
}

void PostListScreen::requestStarted(PostList::Load load)
{
    if (load == PostList::Load::FirstPage) {
        // A stopped overlay has left its back view: each first page dims the page anew.
        if (m_firstPageBackView)
            m_firstPageBackView->deleteLater();
        m_firstPageOverlay = LoadAnimationView::createLoadAnimationViewOnBackView();
        m_firstPageBackView = m_firstPageOverlay->parentWidget();
        m_firstPageOverlay->startAnimatingOnBackView();
    } else if (load == PostList::Load::Delete) {
        PostListChrome::startOverlay(m_loadAnimationView, this);
    }
}

void PostListScreen::requestEnded(PostList::Load load)
{
    switch (load) {
    case PostList::Load::FirstPage:
        // The reply is in: the list takes touches again while the veil fades away.
        if (m_firstPageBackView)
            m_firstPageBackView->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (m_firstPageOverlay)
            m_firstPageOverlay->stopAnimatingOnBackView();
        break;
    case PostList::Load::Delete:
        if (m_loadAnimationView)
            m_loadAnimationView->stopAnimating();
        break;
    case PostList::Load::Refresh:
        m_header->endRefreshing();
        break;
    case PostList::Load::More:
        m_footer->endRefreshing();
        break;
    }
}

void PostListScreen::offline(PostList::Load)
{
    CommonHelp::alertWithMessage(RequestFailure::offlineText());
}

void PostListScreen::emptyPage(PostList::Load load)
{
    showEmptyPage(load);
}

void PostListScreen::showEmptyPage(PostList::Load)
{
    CommonHelp::alertWithMessage(m_list->kind().emptyText);
}

void PostListScreen::failed(PostList::Load load, const QString& failure)
{
    if (load == PostList::Load::FirstPage) {
        m_requestFailView->showFailure(failure);
        m_requestFailView->show();
        m_requestFailView->raise();
        return;
    }
    CommonHelp::alertWithMessage(RequestFailure::shownText(failure));
}

void PostListScreen::sessionKicked()
{
    SignInScreenRoute::signOutAfterSessionKicked(this);
}
