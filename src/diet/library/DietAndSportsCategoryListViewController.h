#pragma once

#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

// The categories of one kind of library item, a picture and a name per row; a row fetches the
// category's first page and opens its item list. One class serves the hub's food, dish and sport
// tabs, each configured by its kind.
class DietAndSportsCategoryListViewController : public QuenvarBaseViewController,
                                                public TableViewDataSource,
                                                public TableViewDelegate
{
    Q_OBJECT
public:
    enum class Kind { Food, Dish, Sport };

    explicit DietAndSportsCategoryListViewController(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    void setDataSource(const QVariantList& categories) { m_dataSource = categories; }
    const QVariantList& dataSource() const { return m_dataSource; }
    TableView* tableView() const { return m_tableView; }
    bool isWaiting() const { return m_request.isBusy(); }

    void viewDidLoad() override;

    // What the kind changes: the picture of a category without one, and the item list's type.
    static QString defaultPicture(Kind kind);
    static int itemFromType(Kind kind);

    int numberOfRows(TableView*, int) override;
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override { return 60; }
    void didSelectRow(TableView* table, const IndexPath& indexPath) override;

private:
    void opened(const IndexPath& indexPath, int categoryId, const QVariant& data);

    Kind m_kind;
    QVariantList m_dataSource;
    TableView* m_tableView = nullptr;
    RequestGuard m_request{this, QRectF(130, 150, 60, 60)};
};
