#pragma once

#include "api/ClientCompletionBlock.h"
#include "diet/rules/DietAndSportsAddOrDeleteViewControllerDelegate.h"
#include "diet/rules/LibraryPagedList.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

class PullRefreshControl;
class QLabel;
class TextField;

// What the item list of a category and the search list share: library items page by page with
// a pull-up footer, a search over the whole library that replaces the list, the nothing-found
// text with its offer of the manual record list, rows that open the record page, and the record
// page's collect reports for the row it was opened on.
class LibraryItemListScreen : public QuenvarBaseViewController,
                              public TableViewDataSource,
                              public TableViewDelegate,
                              public DietAndSportsAddOrDeleteViewControllerDelegate
{
    Q_OBJECT
public:
    explicit LibraryItemListScreen(QWidget* parent = nullptr);

    const QVariantList& dataSource() const { return m_list.records(); }
    const LibraryPagedList& list() const { return m_list; }

    void search();
    void loadMoreData();
    // A further page's reply: appended when the list is still the one asked, then the footer
    // stops. False when dropped.
    bool pageArrived(const LibraryPagedList::PageRequest& request, const QVariant& data);

    TableView* tableView() const { return m_tableView; }
    TextField* searchTextField() const { return m_searchTextField; }
    QLabel* noDataLabel() const { return m_noDataLabel; }
    PullRefreshControl* loadMoreFooter() const;

    int numberOfRows(TableView*, int) override;
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override;
    void didSelectRow(TableView* table, const IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ScrollView*) override;

    void collectionFoodWithFoodId(int foodId, int index) override;
    void cancleCollectionFoodWithFoodId(int foodId, int index) override;
    void collectionSportWithSportId(int sportId, int index) override;
    void cancleCollectionSportWithSportId(int sportId, int index) override;

    static QString nothingFoundText(bool sport);
    static QString manualAddOffer(bool sport);

protected:
    // Builds the search box, the table with its footer and the nothing-found label under `top`.
    void buildList(int top, bool clearRows, const QColor& labelBackground);
    void setSearchTextField(TextField* field) { m_searchTextField = field; }
    // Shows the table or, for an empty list, the label and the offer.
    void showState(bool offerWhenEmpty);
    // Sends the request of a further page.
    virtual void sendPage(const LibraryPagedList::PageRequest& request, QVariantMap& parameters,
                          ClientCompletionBlock reply);

    LibraryPagedList m_list;

private:
    void offerManualAdd();

    RequestGuard m_request{this, QRectF(130, 150, 60, 60)};
    TableView* m_tableView = nullptr;
    TextField* m_searchTextField = nullptr;
    QLabel* m_noDataLabel = nullptr;
    bool m_clearRows = false;
};
