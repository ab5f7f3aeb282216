#pragma once

#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"

#include <QList>
#include <QString>

class TableView;

// One row of the theme-colour page: its picture and its title.
struct IndividuationModel {
    QString imageName;
    QString title;
    static IndividuationModel initIndividuationCellModelWithImage(const QString& imageName, const QString& title);
};

// Lists the six theme colours; a tap stores the choice under "globalThemeColor", makes it the
// app's theme colour at once and repaints the navigation bar.
class IndividuationViewController : public QuenvarBaseViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit IndividuationViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

    QList<IndividuationModel> dataSource() const { return m_dataSource; }
    int selectedRow() const { return m_selectedRow; }
    TableView* tableView() const { return m_tableView; }

    int numberOfRows(TableView*, int) override { return int(m_dataSource.size()); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override { return 80; }
    void didSelectRow(TableView*, const IndexPath& indexPath) override;

private:
    void initDataSource();
    void addTableView();
    void setAccessory(TableViewCell* cell, bool selected);

    QList<IndividuationModel> m_dataSource;
    int m_selectedRow = 0;
    TableView* m_tableView = nullptr;
};
