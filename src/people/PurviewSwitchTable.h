#pragma once

#include "people/PurviewRows.h"
#include "platform/kit/TableView.h"

#include <functional>

// The permission switches of the permission page and the add page: one 30-point row per entry
// with its state picture and text. A tap hands the row to the page's own rule.
class PurviewSwitchTable : public TableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    using TapRule = std::function<void(PurviewRows& rows, int row)>;

    PurviewSwitchTable(TapRule rule, QWidget* parent);

    const PurviewRows& rows() const { return m_rows; }
    void setRows(const PurviewRows& rows);

    using TableView::cellForRow;
    using TableView::numberOfRows;
    int numberOfRows(TableView*, int) override { return m_rows.count(); }
    TableViewCell* cellForRow(TableView*, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override { return 30; }
    void didSelectRow(TableView*, const IndexPath& indexPath) override;

private:
    TapRule m_rule;
    PurviewRows m_rows;
};
