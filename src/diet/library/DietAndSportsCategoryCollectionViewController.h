#pragma once

#include "diet/rules/DietAndSportsAddOrDeleteViewControllerDelegate.h"
#include "diet/rules/LibraryPagedList.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"

class PullRefreshControl;
class QLabel;

// The hub's "收藏" tab: the foods and dishes, or the sports, the user collected. Items collected
// on a record page while the hub is open come to the top; uncollected ones go.
class DietAndSportsCategoryCollectionViewController : public QuenvarBaseViewController,
                                                      public TableViewDataSource,
                                                      public TableViewDelegate,
                                                      public DietAndSportsAddOrDeleteViewControllerDelegate
{
    Q_OBJECT
public:
    explicit DietAndSportsCategoryCollectionViewController(QWidget* parent = nullptr);

    void setDataSource(const QVariantList& records) { m_list = LibraryPagedList(records); }
    const QVariantList& dataSource() const { return m_list.records(); }
    const LibraryPagedList& list() const { return m_list; }
    TableView* tableView() const { return m_tableView; }
    QLabel* noDataLabel() const { return m_noDataLabel; }

    void viewDidLoad() override;
    void loadMoreData();

    static QString emptyText(bool sport);

    int numberOfRows(TableView*, int) override;
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override;
    void didSelectRow(TableView* table, const IndexPath& indexPath) override;

    void collectionFoodWithOneFoodRecord(const QVariantMap& record) override;
    void cancleCollectionFoodWithFoodId(int foodId, int index) override;
    void collectionSportWithOneSportRecord(const QVariantMap& record) override;
    void cancleCollectionSportWithSportId(int sportId, int index) override;

private:
    void collect(const QVariantMap& record, const QString& idKey);
    void uncollect(int id, const QString& idKey);
    void showState();

    LibraryPagedList m_list;
    TableView* m_tableView = nullptr;
    QLabel* m_noDataLabel = nullptr;
};
