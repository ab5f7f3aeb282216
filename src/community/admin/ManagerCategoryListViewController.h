#pragma once

#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"

#include <QVariantList>

// A tab of the member management page listing category entries by their "name": the
// information and the product categories. No opener hands it entries yet, so it shows its
// empty text.
class ManagerCategoryListViewController : public QuenvarBaseViewController,
                                          private TableViewDataSource,
                                          private TableViewDelegate
{
    Q_OBJECT
public:
    explicit ManagerCategoryListViewController(const QString& name, QWidget* parent = nullptr);

    // Read once, as the view loads.
    void setDataSource(const QVariantList& entries) { m_dataSource = entries; }
    void viewDidLoad() override;

    TableView* tableView() const { return m_tableView; }

private:
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;

    QVariantList m_dataSource;
    TableView* m_tableView = nullptr;
};
