#pragma once

#include "community/details/PostsDetailsViewControllerDelegate.h"
#include "community/details/ReleaseTopicViewController.h"
#include "community/rules/Circle.h"
#include "community/rules/PostList.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>

#include <memory>

#include "ui/LoadAnimationView.h"
class PullRefreshControl;
class QLabel;

// A circle's product-experience board "产品体验区": its posts in compact rows, pinned ones first,
// paged like the post lists; a row opens the post, the bar's button the publish screen.
class ProductExperienceAreaListViewController : public QuenvarBaseViewController,
                                                private TableViewDataSource,
                                                private TableViewDelegate,
                                                private PostList::Observer,
                                                public PostsDetailsViewControllerDelegate,
                                                public ReleaseTopicViewControllerDelegate
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap circle READ circleDic WRITE setCircleDic)
public:
    explicit ProductExperienceAreaListViewController(QWidget* parent = nullptr);
    ~ProductExperienceAreaListViewController() override;

    // Before the view loads.
    void setCircle(const Circle& circle) { m_circle = circle; }
    const Circle& circle() const { return m_circle; }
    QVariantMap circleDic() const { return m_circle.toDic(); }
    void setCircleDic(const QVariantMap& dic) { m_circle = Circle(dic); }

    PostList* list() const { return m_list.get(); }
    TableView* tableView() const { return m_tableView; }
    PullRefreshControl* header() const { return m_header; }
    PullRefreshControl* footer() const { return m_footer; }
    int lastTopRow() const { return m_lastTopRow; }
    // What an empty board says in place of rows; hidden while it has posts.
    QLabel* emptyLabel() const { return m_emptyLabel; }
    int currentClickRow() const { return m_currentClickRow; }

    void viewDidLoad() override;
    void getFirstPageTopicList();
    void refreshData();
    void loadMoreData();
    // The publish screen reports a new post: back to the top and the first page again.
    void releaseTopicSuccess() override;
    // The details screen reports new reviews of the post it shows.
    void refreshReviewListWithDetailsControllerPosts(Posts* posts) override;

private:
    int numberOfRows(TableView*, int) override;
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath& indexPath) override;
    void didSelectRow(TableView*, const IndexPath& indexPath) override;

    void rowsChanged() override;
    void requestStarted(PostList::Load load) override;
    void requestEnded(PostList::Load load) override;
    void offline(PostList::Load load) override;
    void failed(PostList::Load load, const QString& failure) override;
    void sessionKicked() override;
    void emptyPage(PostList::Load load) override;

    void release();

    Circle m_circle;
    std::unique_ptr<PostList> m_list;
    TableView* m_tableView = nullptr;
    PullRefreshControl* m_header = nullptr;
    PullRefreshControl* m_footer = nullptr;
    QPointer<LoadAnimationView> m_loadAnimationView;
    QLabel* m_emptyLabel = nullptr;
    int m_lastTopRow = -1;
    int m_currentClickRow = -1;
    bool m_loadingMore = false;
};
