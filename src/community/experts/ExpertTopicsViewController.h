#pragma once

#include "community/details/PostsDetailsViewControllerDelegate.h"
#include "community/posts/PostsTableViewCellDelegate.h"
#include "community/rules/ExpertTopicPaging.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>

// What an expert's "话题" and "精华" tabs share: the topics page by page with a pull-down
// refresh and a pull-up load more, one request at a time, and a topic row opening the topic's
// details. The tabs differ in what they ask and in the topic tab's header row.
class ExpertTopicsViewController : public QuenvarBaseViewController,
                                   protected TableViewDataSource,
                                   protected TableViewDelegate,
                                   protected PostsTableViewCellDelegate,
                                   public PostsDetailsViewControllerDelegate
{
    Q_OBJECT
public:
    using Load = ExpertTopicPaging::Load;

    const QString& listCategory() const { return m_listCategory; }
    void setListCategory(const QString& category) { m_listCategory = category; }
    const QString& expertID() const { return m_expertID; }
    void setExpertID(const QString& expertId) { m_expertID = expertId; }

    void viewDidLoad() override;
    void getFirstPageTopicList() { request(Load::First); }
    void refreshData() { request(Load::Refresh); }
    void loadMoreData() { request(Load::More); }

    TableView* tableView() const { return m_tableView; }
    PullRefreshControl* header() const { return m_header; }
    PullRefreshControl* footer() const { return m_footer; }
    const ExpertTopicPaging& paging() const { return m_paging; }
    bool isBusy() const { return m_request.isBusy(); }
    int currentClickRow() const { return m_currentClickRow; }
    int currentCommentIndex() const { return m_currentCommentIndex; }
    // The topic rows, one laid-out post each, in the order of the replies.
    const QList<Row>& rows() const { return m_rows; }

    // What the details page reports: the row opened last takes over the page's copy of the post.
    void postsDetailsControllerLike(PostsDetailsCellFrame* frame) override;
    void postsDetailsControllerCollect(PostsDetailsCellFrame* frame) override { postsDetailsControllerLike(frame); }
    void refreshReviewListWithDetailsControllerPosts(Posts* posts) override;

    static QString noTopicsText() { return QStringLiteral("该机构还没有加精的话题！"); }

protected:
    explicit ExpertTopicsViewController(QWidget* parent);
    // The tab's own keys of every request.
    virtual QVariantMap baseParameters() const = 0;
    virtual void send(QVariantMap& parameters, std::function<void(const QVariant&, const std::optional<ClientError>&)> done) = 0;
    // Rows above the topics.
    virtual int headerRows() const { return 0; }
    // A first page came (the topic tab takes its header from it); whether it held topics.
    virtual void firstPageArrived(const QVariantMap& reply, bool hadTopics) = 0;
    // Whether a load more can be asked for now.
    virtual bool canLoadMore() const { return true; }

    void request(Load load);
    int numberOfRows(TableView*, int) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    // What the post rows report.
    void checkUserInfoWithUser(const User& user) override;
    void like(const Row& frame) override;
    void collect(const Row& frame) override;
    void comment(const Row& frame) override;
    void reviewWithIndex(int threadIndex, const QVariantMap& review, const Row& frame) override;
    bool checkFirstResponerFromCommentBar() override { return true; }
    void toMeasurement(const Row&) override {}
    void openDetails(const Row& frame) override;

private:
    void endPull(Load load);
    void takeRows(Load load, int topicsBefore, bool hadTopics);
    void openRow(int index);
    void replaceOpenedRow(const std::shared_ptr<Posts>& posts);
    // Reviews accepted elsewhere go into the rows of their posts.
    void takeInReviews();
    // Posts the server said are gone leave the rows.
    void dropGonePosts();
    static Row rowOf(const QVariant& topic);

    QString m_listCategory;
    QString m_expertID;
    ExpertTopicPaging m_paging;
    RequestGuard m_request{this};
    TableView* m_tableView = nullptr;
    QPointer<PullRefreshControl> m_header;
    QPointer<PullRefreshControl> m_footer;
    QList<Row> m_rows;
    int m_currentClickRow = -1;
    int m_currentCommentIndex = -1;
};
