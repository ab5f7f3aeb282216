#pragma once

#include "community/rules/ExpertFollowKeeper.h"
#include "community/rules/ExpertListPaging.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>
#include "platform/kit/PullRefreshControl.h"


// A list of health experts from "expert_list.json", one expert row each, in the server's order:
// the first page, a pull-down refresh and a pull-up load more, one request at a time. A row's
// follow button follows or stops following the expert and changes when the server confirms;
// its details button opens the expert's profile. The ranking lists and the search results are
// such lists; they differ in what they ask for and when.
class ExpertListViewController : public QuenvarBaseViewController,
                                 protected TableViewDataSource,
                                 protected TableViewDelegate
{
    Q_OBJECT
public:
    explicit ExpertListViewController(const QString& requestFlag, QWidget* parent = nullptr);

    void viewDidLoad() override;

    void getFirstPageTopicList();
    void refreshData();
    void loadMoreData();
    void addButtonClick(int row);
    void detailsButtonClick(int row);

    TableView* tableView() const { return m_tableView; }
    PullRefreshControl* header() const { return m_header; }
    PullRefreshControl* footer() const { return m_footer; }
    const QVariantList& rows() const { return m_paging.rows(); }
    int currentPage() const { return m_paging.currentPage(); }
    bool isBusy() const { return m_request.isBusy(); }

    // The category button the list page keeps on the navigation bar.
    static constexpr int categoryButtonTag = 9601;

protected:
    enum class Load { First, Refresh, More };
    virtual QVariantMap parametersFor(bool loadMore) const;
    virtual int rowHeight() const { return 125; }
    virtual int tableHeight() const;
    // Whether a pull down refreshes the list.
    virtual bool hasRefreshHeader() const { return true; }
    void request(Load load);
    ExpertListPaging& paging() { return m_paging; }
    const ExpertListPaging& paging() const { return m_paging; }

    int numberOfRows(TableView*, int) override { return int(m_paging.rows().size()); }
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override { return rowHeight(); }

private:
    void endPull(Load load);

    ExpertListPaging m_paging;
    ExpertFollowKeeper m_follow;
    RequestGuard m_request{this};
    TableView* m_tableView = nullptr;
    QPointer<PullRefreshControl> m_header;
    QPointer<PullRefreshControl> m_footer;
};
