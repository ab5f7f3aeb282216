#pragma once

#include "platform/kit/IndexPath.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>

class TableView;
class TableViewCell;

class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView*) { return 1; }
    virtual int numberOfRows(TableView*, int section) = 0;
    // The table takes ownership of the cell.
    virtual TableViewCell* cellForRow(TableView*, const IndexPath& indexPath) = 0;
    virtual QString titleForHeader(TableView*, int section) { return QString(); }
    // Rows that can be deleted by the user; commitDelete is then called for them.
    virtual bool canEditRow(TableView*, const IndexPath&) { return false; }
    virtual void commitDelete(TableView*, const IndexPath&) {}
};

class TableViewDelegate
{
public:
    virtual ~TableViewDelegate() = default;
    // Negative: the table's default row height.
    virtual int heightForRow(TableView*, const IndexPath&) { return -1; }
    virtual int heightForHeader(TableView*, int section) { return -1; }
    virtual int heightForFooter(TableView*, int section) { return 0; }
    // The table takes ownership of the views.
    virtual QWidget* viewForHeader(TableView*, int section) { return nullptr; }
    virtual QWidget* viewForFooter(TableView*, int section) { return nullptr; }
    virtual void didSelectRow(TableView*, const IndexPath&) {}
};

// A scrolling list of sections and rows, built from its data source on reloadData().
class TableView : public QScrollArea
{
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };

    explicit TableView(Style style = Style::Plain, QWidget* parent = nullptr);

    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    void setDelegate(TableViewDelegate* delegate) { m_delegate = delegate; }
    TableViewDataSource* dataSource() const { return m_dataSource; }
    TableViewDelegate* delegate() const { return m_delegate; }

    void reloadData();
    int numberOfSections() const { return int(m_rows.size()); }
    int numberOfRows(int section) const;
    TableViewCell* cellForRow(const IndexPath& indexPath) const;
    QList<TableViewCell*> visibleCells() const;

    // As if the user tapped the row.
    void selectRow(const IndexPath& indexPath);
    // As if the user swiped the row and confirmed the delete.
    bool deleteRow(const IndexPath& indexPath);

    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height) { m_rowHeight = height; }
    void setTableHeaderView(QWidget* view);
    QWidget* tableHeaderView() const { return m_header; }
    void setTableFooterView(QWidget* view);
    QWidget* tableFooterView() const { return m_footer; }
    void setSeparatorsHidden(bool hidden) { m_separatorsHidden = hidden; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutContents();

    Style m_style;
    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_delegate = nullptr;
    QWidget* m_container;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_footer;
    QList<QList<TableViewCell*>> m_rows;
    QList<QWidget*> m_sectionHeaders;
    QList<QWidget*> m_sectionFooters;
    int m_rowHeight = 44;
    bool m_separatorsHidden = false;
};
