#pragma once

#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"

#include <QVariantList>

// Chooses the tab the five-tab container opens on: the measuring tab ("0") or the community
// tab ("2"). The choice is stored at once and takes effect when the container is next built.
class SetAppStartViewController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit SetAppStartViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

    // Two rows of {"image", "title", "select_flag"}.
    QVariantList dataSource() const { return m_dataSource; }
    TableView* tableView() const { return m_tableView; }

    int numberOfRows(TableView*, int section) override;
    TableViewCell* cellForRow(TableView*, const IndexPath& indexPath) override;
    void didSelectRow(TableView*, const IndexPath& indexPath) override;

private:
    void setNavigationItem();
    void initDataSource();
    void addTableView();
    void back();

    QVariantList m_dataSource;
    TableView* m_tableView = nullptr;
};
