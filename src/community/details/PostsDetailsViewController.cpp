#include "community/details/PostsDetailsViewController.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "community/details/CommentBar.h"
#include "community/details/PostsDetailsCell.h"
#include "community/details/PostsDetailsCellFrame.h"
#include "community/details/PostsDetailsLikeCell.h"
#include "community/details/ReviewRowCell.h"
#include "community/rules/GonePosts.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/ScreenProfile.h"
#include "store/DBUser.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/PageBackground.h"
#include "ui/RequestFailure.h"
#include "ui/ZazAzozuvTool.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFirstReviewRow = 2;

} // namespace

PostsDetailsViewController::PostsDetailsViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("PostsDetailsViewController"));
}

PostsDetailsViewController::~PostsDetailsViewController() = default;

void PostsDetailsViewController::setPosts(const Posts& posts)
{
    m_posts = std::make_shared<Posts>(posts);
}

void PostsDetailsViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    m_currentPage = 1;
    PageBackground::fill(this);
    m_commentBar = new CommentBar(this, this);
    initData();

    setTitle(QStringLiteral("话题"));
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));

    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("postsDetailsTable"));
    m_tableView->setGeometry(0, 0, 320, ScreenProfile::pageHeight());
    m_tableView->setBackgroundColor(PageBackground::grey);
    m_tableView->setSeparatorsHidden(true);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_footer = new PullRefreshControl(PullRefreshControl::Edge::Bottom, [this] { loadMoreData(); });
    m_tableView->setLoadMoreFooter(m_footer);
    m_tableView->show();
    GonePosts::listen(this, [this] { showWhetherGone(); });
    getData();
}

void PostsDetailsViewController::showWhetherGone()
{
    if (!GonePosts::isGone(m_posts->topicId()))
        return;
    if (m_commentBar->isOpen())
        m_commentBar->close(false);
    if (!m_goneView) {
        m_goneView = new RequestFailView(QRectF(), this);
        m_goneView->setObjectName(QStringLiteral("goneView"));
        m_goneView->setRequestFailViewDelegate(this);
    }
    m_goneView->showFailure(GonePosts::goneText());
    m_goneView->show();
    m_goneView->raise();
}

void PostsDetailsViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    if (m_commentBar)
        m_commentBar->screenWillAppear();
}

void PostsDetailsViewController::back()
{
    if (navigationController())
        navigationController()->popViewController(true);
}

void PostsDetailsViewController::initData()
{
    m_postFrame = std::make_shared<PostsDetailsCellFrame>();
    m_postFrame->setPosts(m_posts);
    m_likeFrame = PostsDetailsLikeFrame();
    m_likeFrame.setLikeList(m_posts->likeList().value_or(QVariantList()));
    m_threads.setThreads(m_posts->reviewList().value_or(QVariantList()));
    m_posts->setReviewList(m_threads.threads());
    refreshReviewListCellFrame();
}

void PostsDetailsViewController::refreshReviewListCellFrame()
{
    m_rowFrames.clear();
    for (const ReviewThreadList::Row& row : m_threads.rows())
        m_rowFrames.push_back(std::make_shared<ReviewRowFrame>(row.item, row.thread));
}

QVariantMap PostsDetailsViewController::topicDetailParameters(int page) const
{
    return {{QStringLiteral("user_id"), DBUser().getUserServerID()},
            {QStringLiteral("topic_id"), m_posts->topicId()},
            {QStringLiteral("page"), QString::number(page)}};
}

void PostsDetailsViewController::refreshThreadFrames(int thread)
{
    // Only the folded or unfolded thread is laid out again; the other rows keep their layouts.
    const auto first = std::find_if(m_rowFrames.begin(), m_rowFrames.end(),
                                    [thread](const auto& frame) { return frame->thread() == thread; });
    const auto last = std::find_if(first, m_rowFrames.end(), [thread](const auto& frame) { return frame->thread() != thread; });
    std::vector<std::shared_ptr<ReviewRowFrame>> shown;
    for (const ReviewThreadList::Row& row : m_threads.rowsOfThread(thread))
        shown.push_back(std::make_shared<ReviewRowFrame>(row.item, row.thread));
    m_rowFrames.insert(m_rowFrames.erase(first, last), shown.begin(), shown.end());
}

void PostsDetailsViewController::getData()
{
    if (!QuenvarClientForZazAzozuv::isReachable()) {
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        return;
    }
    QVariantMap params = topicDetailParameters(1);
    QPointer<PostsDetailsViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_topic_detail(
        params, [self](const QVariant& result, const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (error) {
                RequestFailure::handle(self, error);
                return;
            }
            self->m_posts = std::make_shared<Posts>(result.toMap());
            self->initData();
            self->m_tableView->reloadData();
        });
}

void PostsDetailsViewController::loadMoreData()
{
    if (m_requestFromServerCount > 0) {
        m_footer->endRefreshing();
        return;
    }
    if (!QuenvarClientForZazAzozuv::isReachable()) {
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        m_footer->endRefreshing();
        return;
    }
    QVariantMap params = topicDetailParameters(m_currentPage + 1);
    m_requestFromServerCount = 1;
    QPointer<PostsDetailsViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_topic_detail(
        params, [self](const QVariant& result, const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (error) {
                if (RequestFailure::handle(self, error))
                    return;
            } else {
                const QVariantList page = result.toMap().value(QStringLiteral("review_list")).toList();
                if (!page.isEmpty()) {
                    ++self->m_currentPage;
                    self->m_threads.appendPage(page);
                    self->m_posts->setReviewList(self->m_threads.threads());
                    self->refreshReviewListCellFrame();
                    self->m_tableView->reloadData();
                }
            }
            self->m_requestFromServerCount = 0;
            self->m_footer->endRefreshing();
        });
}

int PostsDetailsViewController::numberOfRows(TableView*, int)
{
    return int(m_rowFrames.size()) + kFirstReviewRow;
}

TableViewCell* PostsDetailsViewController::cellForRow(TableView* table, const IndexPath& indexPath)
{
    if (indexPath.row == 0) {
        auto* cell = static_cast<PostsDetailsCell*>(table->dequeueReusableCell(QStringLiteral("PostsDetailsCell")));
        if (!cell) {
            cell = new PostsDetailsCell;
            cell->setDelegate(this);
            cell->setDetailCategory(m_detailCategory);
        }
        cell->setPostsDetailsCellFrame(m_postFrame);
        return cell;
    }
    if (indexPath.row == 1) {
        auto* cell = static_cast<PostsDetailsLikeCell*>(table->dequeueReusableCell(QStringLiteral("PostsDetailsLikeCell")));
        if (!cell) {
            cell = new PostsDetailsLikeCell;
            QPointer<PostsDetailsViewController> self(this);
            cell->personTapped = [self](const User& user) {
                if (self)
                    self->checkUserInfoWithUser(user);
            };
            cell->expandTapped = [self] {
                if (self)
                    self->expandOrPackUpLikes();
            };
        }
        cell->setPostsDetailsLikeFrame(m_likeFrame);
        return cell;
    }
    const std::shared_ptr<ReviewRowFrame>& frame = m_rowFrames.at(indexPath.row - kFirstReviewRow);
    auto* cell = static_cast<ReviewRowCell*>(table->dequeueReusableCell(ReviewRowCell::reuseIdentifierFor(frame->kind())));
    if (!cell) {
        cell = new ReviewRowCell(frame->kind());
        QPointer<PostsDetailsViewController> self(this);
        cell->personTapped = [self](const User& user) {
            if (self)
                self->checkUserInfoWithUser(user);
        };
        cell->textTapped = [self, cell] {
            if (!self)
                return;
            // The row the cell shows now, as cells are reused.
            const auto it = std::find(self->m_rowFrames.begin(), self->m_rowFrames.end(), cell->rowFrame());
            if (it != self->m_rowFrames.end())
                self->didSelectRow(self->m_tableView, IndexPath{0, int(it - self->m_rowFrames.begin()) + kFirstReviewRow});
        };
    }
    cell->setFrame(frame);
    return cell;
}

int PostsDetailsViewController::heightForRow(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row == 0)
        return int(std::ceil(m_postFrame->cellHeight()));
    if (indexPath.row == 1)
        return int(std::ceil(m_likeFrame.cellHeight()));
    return int(std::ceil(m_rowFrames.at(indexPath.row - kFirstReviewRow)->cellHeight()));
}

void PostsDetailsViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (m_commentBar->isOpen()) {
        m_commentBar->close(false);
        return;
    }
    if (indexPath.row == 0)
        return;
    if (indexPath.row == 1) {
        expandOrPackUpLikes();
        return;
    }
    selectReviewRow(indexPath.row);
}

void PostsDetailsViewController::selectReviewRow(int row)
{
    const std::shared_ptr<ReviewRowFrame> frame = m_rowFrames.at(row - kFirstReviewRow);
    if (frame->kind() == ReviewRowFrame::Kind::MoreReplies) {
        m_threads.toggleThread(frame->thread());
        refreshThreadFrames(frame->thread());
        m_tableView->reloadData();
        return;
    }
    const QVariantMap& review = frame->oneReview();
    CommentBarTarget target;
    target.topicId = m_posts->topicId();
    target.answered = review;
    target.thread = frame->thread();
    target.row = row;
    target.draft = CommentTarget{m_posts->topicId(), review.value(QStringLiteral("id")).toString()};
    m_commentBar->open(target);
}

void PostsDetailsViewController::expandOrPackUpLikes()
{
    m_likeFrame.setExpandFlag(!m_likeFrame.expandFlag());
    m_likeFrame.setLikeList(m_posts->likeList().value_or(QVariantList()));
    m_tableView->reloadRows({IndexPath{0, 1}});
}

void PostsDetailsViewController::checkUserInfoWithUser(const User& user)
{
    ZazAzozuvTool::checkUserInfoWithUser(user, this, QString());
}

void PostsDetailsViewController::postsDetailsLike(PostsDetailsCellFrame* frame)
{
    m_postFrame = std::make_shared<PostsDetailsCellFrame>();
    m_postFrame->setPosts(frame->posts());
    m_likeFrame.setLikeList(m_posts->likeList().value_or(QVariantList()));
    m_tableView->reloadRows({IndexPath{0, 0}, IndexPath{0, 1}});
    if (m_delegate)
        m_delegate->postsDetailsControllerLike(m_postFrame.get());
}

void PostsDetailsViewController::postsDetailsCollect(PostsDetailsCellFrame* frame)
{
    m_tableView->reloadRows({IndexPath{0, 0}});
    if (m_delegate)
        m_delegate->postsDetailsControllerCollect(frame);
}

void PostsDetailsViewController::postsDetailsComment(PostsDetailsCellFrame*)
{
    CommentBarTarget target;
    target.topicId = m_posts->topicId();
    target.row = 0;
    target.draft = CommentTarget{m_posts->topicId(), QString()};
    m_commentBar->open(target);
}

ScrollView* PostsDetailsViewController::commentBarScrollView()
{
    return m_tableView;
}

int PostsDetailsViewController::commentBarKeptRowBottom(const CommentBarTarget& target)
{
    if (!m_tableView || target.row >= m_tableView->numberOfRows(0))
        return 0;
    return m_tableView->rectForRow(IndexPath{0, target.row}).bottom() + 1;
}

void PostsDetailsViewController::commentBarDidSend(const CommentBarTarget& target, const QVariantMap& review)
{
    if (target.topicId != m_posts->topicId())
        return;
    if (target.isReply())
        m_threads.insertSentReply(target.thread, review);
    else
        m_threads.insertSentComment(review);
    m_posts->setReviewList(m_threads.threads());
    m_posts->setReviewCount(m_posts->reviewCount() + 1);
    m_postFrame = std::make_shared<PostsDetailsCellFrame>();
    m_postFrame->setPosts(m_posts);
    refreshReviewListCellFrame();
    m_tableView->reloadData();
    if (m_delegate)
        m_delegate->refreshReviewListWithDetailsControllerPosts(m_posts.get());
}
