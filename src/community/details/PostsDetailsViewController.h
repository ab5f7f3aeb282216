#pragma once

#include "community/details/CommentBarHost.h"
#include "community/details/PostsDetailsCellDelegate.h"
#include "community/details/PostsDetailsLikeFrame.h"
#include "community/details/PostsDetailsViewControllerDelegate.h"
#include "community/details/ReviewRowFrame.h"
#include "community/rules/Posts.h"
#include "community/rules/ReviewThreadList.h"
#include "platform/kit/DelegatePointer.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestFailView.h"

#include <memory>
#include <vector>

class CommentBar;
class PostsDetailsCellFrame;
class PullRefreshControl;

// One post on a screen of its own ("话题"): the post, who liked it and its reviews in threads,
// page by page. From here the user likes, collects, comments, answers any review through the
// comment bar and folds long threads; the opener hears of every change.
class PostsDetailsViewController : public QuenvarBaseViewController,
                                   public CommentBarHost,
                                   private TableViewDataSource,
                                   private TableViewDelegate,
                                   private PostsDetailsCellDelegate,
                                   private RequestFailViewDelegate
{
    Q_OBJECT
public:
    explicit PostsDetailsViewController(QWidget* parent = nullptr);
    ~PostsDetailsViewController() override;

    void setPosts(const Posts& posts);
    // The post as a server dictionary, for openers that hold only that.
    void setPosts(const QVariantMap& dic) { setPosts(Posts(dic)); }
    const std::shared_ptr<Posts>& posts() const { return m_posts; }
    void setPostsDetailsViewControllerDelegate(PostsDetailsViewControllerDelegate* delegate) { m_delegate = delegate; }
    void setDetailCategory(const QString& category) { m_detailCategory = category; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void getData();
    void loadMoreData();
    int currentPage() const { return m_currentPage; }
    TableView* tableView() const { return m_tableView; }
    CommentBar* commentBar() const { return m_commentBar; }
    // Null until the server said the post is gone; then it covers the page with its words.
    RequestFailView* goneView() const { return m_goneView; }
    const ReviewThreadList& reviewThreads() const { return m_threads; }
    // The table row of the first row of each review row layout starts at 2.
    const std::vector<std::shared_ptr<ReviewRowFrame>>& reviewRowFrames() const { return m_rowFrames; }

    // CommentBarHost
    ScrollView* commentBarScrollView() override;
    int commentBarKeptRowBottom(const CommentBarTarget& target) override;
    bool commentBarHostIsBusy() const override { return m_requestFromServerCount > 0; }
    void commentBarDidSend(const CommentBarTarget& target, const QVariantMap& review) override;

private:
    int numberOfRows(TableView*, int section) override;
    TableViewCell* cellForRow(TableView*, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath& indexPath) override;
    void didSelectRow(TableView*, const IndexPath& indexPath) override;

    void checkUserInfoWithUser(const User& user) override;
    void postsDetailsLike(PostsDetailsCellFrame* frame) override;
    void postsDetailsCollect(PostsDetailsCellFrame* frame) override;
    void postsDetailsComment(PostsDetailsCellFrame* frame) override;

    void requestAgain() override { getData(); }

    QVariantMap topicDetailParameters(int page) const;
    // Once the server said the post is gone, nothing of it is offered any more.
    void showWhetherGone();
    void initData();
    void refreshReviewListCellFrame();
    void refreshThreadFrames(int thread);
    void expandOrPackUpLikes();
    void selectReviewRow(int row);
    void back();

    std::shared_ptr<Posts> m_posts = std::make_shared<Posts>();
    DelegatePointer<PostsDetailsViewControllerDelegate> m_delegate;
    QString m_detailCategory;
    TableView* m_tableView = nullptr;
    PullRefreshControl* m_footer = nullptr;
    CommentBar* m_commentBar = nullptr;
    RequestFailView* m_goneView = nullptr;
    std::shared_ptr<PostsDetailsCellFrame> m_postFrame;
    PostsDetailsLikeFrame m_likeFrame;
    ReviewThreadList m_threads;
    std::vector<std::shared_ptr<ReviewRowFrame>> m_rowFrames;
    int m_currentPage = 1;
    int m_requestFromServerCount = 0;
};
