#include "community/experts/ExpertTopicsViewController.h"

#include "community/details/PostsDetailsCellFrame.h"
#include "community/details/PostsDetailsViewController.h"

#include "community/experts/ExpertText.h"
#include "community/posts/PostsTableViewCell.h"
#include "community/rules/GonePosts.h"
#include "community/rules/TopicChanges.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "ui/CommonHelp.h"
#include "ui/RequestFailure.h"
#include "ui/ZazAzozuvTool.h"

#include <QtMath>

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
    m_header = ExpertText::addPull(m_tableView, PullRefreshControl::Edge::Top, this, [this] { refreshData(); },
                                   QStringLiteral("topicsHeader"));
    m_footer = ExpertText::addPull(m_tableView, PullRefreshControl::Edge::Bottom, this, [this] { loadMoreData(); },
                                   QStringLiteral("topicsFooter"));
    TopicChanges::notice().listen(this, [this] { takeInReviews(); });
    GonePosts::listen(this, [this] { dropGonePosts(); });
}

void ExpertTopicsViewController::dropGonePosts()
{
    const auto dropped = m_rows.removeIf([](const Row& row) { return GonePosts::isGone(row->posts()->topicId()); });
    if (dropped > 0)
        m_tableView->reloadData();
}

void ExpertTopicsViewController::takeInReviews()
{
    bool changed = false;
    for (Row& row : m_rows) {
        if (TopicChanges::takeIn(*row->posts())) {
            row = std::make_shared<PostsCellFrame>(row->posts());
            changed = true;
        }
    }
    if (changed)
        m_tableView->reloadData();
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
    if (!RequestGuard::reachableOrSaySo()) {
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
        const int before = int(self->m_paging.topics().size());
        const bool hadTopics = self->m_paging.take(load, reply);
        self->takeRows(load, before, hadTopics);
        if (load == Load::First)
            self->firstPageArrived(reply, hadTopics);
        else if (load == Load::Refresh && !hadTopics)
            CommonHelp::alertWithMessage(noTopicsText());
        self->m_tableView->reloadData();
        self->m_request.finish();
        self->endPull(load);
    });
}

ExpertTopicsViewController::Row ExpertTopicsViewController::rowOf(const QVariant& topic)
{
    return std::make_shared<PostsCellFrame>(std::make_shared<Posts>(topic.toMap()));
}

void ExpertTopicsViewController::takeRows(Load load, int topicsBefore, bool hadTopics)
{
    if (!hadTopics)
        return;
    const QVariantList& topics = m_paging.topics();
    if (load != Load::More) {
        m_rows.clear();
        topicsBefore = 0;
    }
    for (int i = topicsBefore; i < topics.size(); ++i)
        m_rows << rowOf(topics.at(i));
}

int ExpertTopicsViewController::numberOfRows(TableView*, int)
{
    return headerRows() + int(m_rows.size());
}

TableViewCell* ExpertTopicsViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<PostsTableViewCell*>(tableView->dequeueReusableCell(QStringLiteral("PostsTableViewCell")));
    if (!cell)
        cell = new PostsTableViewCell(QStringLiteral("PostsTableViewCell"));
    const int index = indexPath.row - headerRows();
    cell->setObjectName(QStringLiteral("topicRow_%1").arg(index));
    cell->setPostsTableViewCellDelegate(this);
    cell->setPostsCellFrame(m_rows.value(index));
    return cell;
}

int ExpertTopicsViewController::heightForRow(TableView*, const IndexPath& indexPath)
{
    const Row row = m_rows.value(indexPath.row - headerRows());
    return row ? qCeil(row->cellHeight()) : 0;
}

void ExpertTopicsViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    openRow(indexPath.row - headerRows());
}

void ExpertTopicsViewController::openRow(int index)
{
    if (m_request.isBusy() || index < 0 || index >= m_rows.size())
        return;
    m_currentClickRow = index;
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto* details = new PostsDetailsViewController;
    details->setPosts(*m_rows.at(index)->posts());
    details->setPostsDetailsViewControllerDelegate(this);
    navigation->pushViewController(details, true);
}

void ExpertTopicsViewController::postsDetailsControllerLike(PostsDetailsCellFrame* frame)
{
    if (frame && frame->posts())
        replaceOpenedRow(std::make_shared<Posts>(*frame->posts()));
}

void ExpertTopicsViewController::refreshReviewListWithDetailsControllerPosts(Posts* posts)
{
    if (posts)
        replaceOpenedRow(std::make_shared<Posts>(*posts));
}

void ExpertTopicsViewController::replaceOpenedRow(const std::shared_ptr<Posts>& posts)
{
    // A row above it may have gone meanwhile (a post its author deleted): the topic decides.
    if (!posts || m_currentClickRow < 0 || m_currentClickRow >= m_rows.size()
        || m_rows.at(m_currentClickRow)->posts()->topicId() != posts->topicId())
        return;
    m_rows[m_currentClickRow] = std::make_shared<PostsCellFrame>(posts);
    m_tableView->reloadData();
}

void ExpertTopicsViewController::checkUserInfoWithUser(const User& user)
{
    ZazAzozuvTool::checkUserInfoWithUser(user, this, QString());
}

void ExpertTopicsViewController::like(const Row& frame)
{
    // The likers line can change the row's height: the post is laid out anew.
    const int index = int(m_rows.indexOf(frame));
    if (index < 0)
        return;
    m_rows[index] = std::make_shared<PostsCellFrame>(frame->posts());
    m_tableView->reloadData();
}

void ExpertTopicsViewController::collect(const Row&)
{
    m_tableView->reloadData();
}

void ExpertTopicsViewController::comment(const Row& frame)
{
    m_currentCommentIndex = int(m_rows.indexOf(frame));
}

void ExpertTopicsViewController::reviewWithIndex(int, const QVariantMap&, const Row& frame)
{
    m_currentCommentIndex = int(m_rows.indexOf(frame));
}

void ExpertTopicsViewController::openDetails(const Row& frame)
{
    openRow(int(m_rows.indexOf(frame)));
}
