#include "community/posts/PostListCommentBar.h"

#include "community/details/CommentBar.h"
#include "community/posts/PostListScreen.h"
#include "community/rules/PostsCellFrame.h"

PostListCommentBar::PostListCommentBar(PostListScreen* screen)
    : QObject(screen), m_screen(screen), m_bar(new CommentBar(screen, this))
{
}

CommentTarget PostListCommentBar::draftTarget(const Posts& posts, int threadIndex)
{
    if (threadIndex < 0)
        return CommentTarget{posts.topicId(), QString()};
    const QVariantList threads = posts.reviewList().value_or(QVariantList());
    const QVariantList thread = threads.value(threadIndex).toList();
    const QString head = thread.isEmpty() ? QString() : thread.first().toMap().value(QStringLiteral("id")).toString();
    return CommentTarget{posts.topicId(), QStringLiteral("thread:") + head};
}

void PostListCommentBar::open(const PostList::Row& frame, int threadIndex, const QVariantMap& review)
{
    if (!frame || !m_screen->list())
        return;
    m_frame = frame;
    const Posts& posts = *frame->posts();
    CommentBarTarget target;
    target.topicId = posts.topicId();
    target.row = m_screen->list()->indexOf(frame.get());
    target.thread = threadIndex;
    if (threadIndex >= 0 && !review.isEmpty())
        target.answered = review;
    target.draft = draftTarget(posts, target.isReply() ? threadIndex : -1);
    m_bar->open(target);
}

bool PostListCommentBar::closeKeepingDraft()
{
    if (!m_bar->isOpen())
        return false;
    m_bar->close(false);
    return true;
}

void PostListCommentBar::refocus()
{
    m_bar->screenWillAppear();
}

ScrollView* PostListCommentBar::commentBarScrollView()
{
    return m_screen->tableView();
}

int PostListCommentBar::commentBarKeptRowBottom(const CommentBarTarget&)
{
    TableView* table = m_screen->tableView();
    const int listRow = m_screen->list() ? m_screen->list()->indexOf(m_frame.get()) : -1;
    const int row = listRow < 0 ? -1 : m_screen->tableRowOfListRow(listRow);
    if (!table || row < 0 || row >= table->numberOfRows(0))
        return 0;
    return table->rectForRow(IndexPath{0, row}).bottom() + 1;
}

bool PostListCommentBar::commentBarHostIsBusy() const
{
    return m_screen->list() && m_screen->list()->isBusy();
}

bool PostListCommentBar::commentBarHold()
{
    // A comment and a list request never run together: the list's pulls, pages and row taps
    // wait for the comment's answer.
    return !m_screen->list() || m_screen->list()->hold();
}

void PostListCommentBar::commentBarRelease()
{
    if (m_screen->list())
        m_screen->list()->release();
}

void PostListCommentBar::commentBarDidSend(const CommentBarTarget&, const QVariantMap&)
{
    // The accepted review is with the other changes of posts already: it goes in as theirs do.
    if (m_screen->list())
        m_screen->list()->takeInReviews();
}
