#pragma once

#include "community/details/PostsDetailsViewControllerDelegate.h"
#include "community/posts/PostsTableViewCellDelegate.h"
#include "community/rules/PostList.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestFailView.h"

#include <QPointer>

#include <memory>

#include "ui/LoadAnimationView.h"
class PostListCommentBar;
class PullRefreshControl;

// A screen of post rows on a list engine: the cached first page at once, then the server's;
// pull down to load it again, pull up for more; a failed first page covers the table with the
// request-failed view. The lists differ in their kind, the words of an empty page and what a
// collect does to its row; they set that up before their view loads.
//
// Every list carries the comment and reply bar (PostListCommentBar): a row's comment button or
// a tapped review opens it on that post, and a sent review goes straight into the row.
class PostListScreen : public QuenvarBaseViewController,
                       protected TableViewDataSource,
                       protected TableViewDelegate,
                       protected PostsTableViewCellDelegate,
                       protected RequestFailViewDelegate,
                       public PostsDetailsViewControllerDelegate,
                       protected PostList::Observer
{
    Q_OBJECT
public:
    using Row = PostList::Row;

    explicit PostListScreen(QWidget* parent = nullptr);
    ~PostListScreen() override;

    // Null until the view has loaded.
    PostList* list() const { return m_list.get(); }
    TableView* tableView() const { return m_tableView; }
    PullRefreshControl* header() const { return m_header; }
    PullRefreshControl* footer() const { return m_footer; }
    RequestFailView* requestFailView() const { return m_requestFailView; }
    LoadAnimationView* loadAnimationView() const { return m_loadAnimationView; }
    // The first page's overlay: the loading view on a dimmed back view under the navigation bar.
    LoadAnimationView* firstPageOverlay() const { return m_firstPageOverlay; }
    int currentClickRow() const { return m_currentClickRow; }
    // The table row that shows a row of the list (a list with rows of its own above moves it).
    virtual int tableRowOfListRow(int listRow) const { return listRow; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void getFirstPageTopicList();
    void refreshData();
    void loadMoreData();
    void requestAgain() override;

    // The details screen's reports: the post changed there takes its row's place.
    void postsDetailsControllerLike(PostsDetailsCellFrame* frame) override;
    void postsDetailsControllerCollect(PostsDetailsCellFrame* frame) override;
    void refreshReviewListWithDetailsControllerPosts(Posts* posts) override;

    // PostsTableViewCellDelegate, public for the details area and the tests.
    void checkUserInfoWithUser(const User& user) override;
    void like(const Row& frame) override;
    void collect(const Row& frame) override;
    void comment(const Row& frame) override;
    void reviewWithIndex(int threadIndex, const QVariantMap& review, const Row& frame) override;
    bool checkFirstResponerFromCommentBar() override;
    void toMeasurement(const Row& frame) override;
    void openDetails(const Row& frame) override;

protected:
    // What the list is; asked once when the view loads.
    virtual PostListKind listKind() const = 0;
    // The app behind the list (the server's topic list unless a list has a path of its own).
    virtual PostListSource& listSource();
    // A collected or uncollected row stays, except where the list is of collected posts.
    virtual bool removesUncollectedRows() const { return false; }
    // What an empty page from the server shows (it stays on screen).
    virtual void showEmptyPage(PostList::Load load);
    // Builds the navigation bar's items; the user's own lists inside their container set none.
    virtual void setNavigationbarItem();

    // Comment-bar hooks. Open the bar on a row for a comment (threadIndex -1, no review) or a
    // reply to a review of a thread.
    virtual void openCommentBar(const Row& frame, int threadIndex, const QVariantMap& review);
    // Closes a bar being typed in, keeping its draft; true when there was one.
    virtual bool closeCommentBarKeepingDraft();
    // Gives the bar's text back the focus when the list shows again.
    virtual void refocusCommentBar();
    PostListCommentBar* commentBar() const { return m_commentBar; }

    // Opens the post of a row: its details screen, which reports back to this list.
    virtual void pushDetails(const Row& frame);

    // TableView
    int numberOfRows(TableView*, int) override;
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath& indexPath) override;
    int estimatedHeightForRow(TableView*, const IndexPath& indexPath) override;
    void didSelectRow(TableView*, const IndexPath& indexPath) override;

    // PostList::Observer
    void rowsChanged() override;
    void rowChanged(int index) override;
    void requestStarted(PostList::Load load) override;
    void requestEnded(PostList::Load load) override;
    void offline(PostList::Load load) override;
    void emptyPage(PostList::Load load) override;
    void failed(PostList::Load load, const QString& failure) override;
    void sessionKicked() override;

    void setCurrentClickRow(int row) { m_currentClickRow = row; }

private:
    void replaceFromDetails(const std::shared_ptr<Posts>& posts);

    std::unique_ptr<PostList> m_list;
    TableView* m_tableView = nullptr;
    PullRefreshControl* m_header = nullptr;
    PullRefreshControl* m_footer = nullptr;
    RequestFailView* m_requestFailView = nullptr;
    QPointer<LoadAnimationView> m_loadAnimationView;
    QPointer<LoadAnimationView> m_firstPageOverlay;
    QPointer<QWidget> m_firstPageBackView;
    PostListCommentBar* m_commentBar = nullptr;
    int m_currentClickRow = -1;
    // The row an un-collect took out, until the un-collect is taken back or another comes.
    std::pair<Row, int> m_uncollected;
};
