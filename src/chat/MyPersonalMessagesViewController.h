#pragma once

#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>
#include <QVariantList>

class PullRefreshControl;

// The private messages members sent to the user, page by page: a pull on the header loads the
// first page again, a pull past the end the next one. A row opens the chat with its partner.
class MyPersonalMessagesViewController : public QuenvarBaseViewController,
                                         private TableViewDataSource,
                                         private TableViewDelegate
{
    Q_OBJECT
public:
    explicit MyPersonalMessagesViewController(QWidget* parent = nullptr);

    const QVariantList& dataArray() const { return m_dataArray; }
    int currentPage() const { return m_currentPage; }
    bool isRequesting() const { return m_request.isBusy(); }
    TableView* tableView() const { return m_tableView; }
    PullRefreshControl* header() const { return m_header; }
    PullRefreshControl* footer() const { return m_footer; }

    void viewDidLoad() override;
    void getFirstPageTopicList();
    void refreshData();
    void loadMoreData();

private:
    enum class Load { First, Refresh, More };

    int numberOfRows(TableView*, int) override { return int(m_dataArray.size()); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override { return 60; }
    void didSelectRow(TableView*, const IndexPath& indexPath) override;

    void request(Load load);
    void endControl(Load load);

    QVariantList m_dataArray;
    int m_currentPage = 0;
    RequestGuard m_request{this};
    TableView* m_tableView = nullptr;
    PullRefreshControl* m_header = nullptr;
    PullRefreshControl* m_footer = nullptr;
};
