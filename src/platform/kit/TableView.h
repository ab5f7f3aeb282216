#pragma once

#include "platform/kit/IndexPath.h"
#include "platform/kit/ScrollView.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QVector>

#include <optional>

class QPushButton;
class TableView;
class TableViewCell;

class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView*) { return 1; }
    virtual int numberOfRows(TableView*, int section) = 0;
    // Asked only for rows coming into view. Take a cell from dequeueReusableCell() when one is
    // there, else make one; the table owns it.
    virtual TableViewCell* cellForRow(TableView*, const IndexPath& indexPath) = 0;
    virtual QString titleForHeader(TableView*, int section) { return QString(); }
    // Rows that can be deleted by the user; commitDelete is then called for them, and the data
    // source removes the row from its data and from the table (deleteRows or reloadData).
    virtual bool canEditRow(TableView*, const IndexPath&) { return false; }
    virtual void commitDelete(TableView*, const IndexPath&) {}
};

class TableViewDelegate : public ScrollViewDelegate
{
public:
    // Negative: the table's default row height.
    virtual int heightForRow(TableView*, const IndexPath&) { return -1; }
    virtual int heightForHeader(TableView*, int section) { return -1; }
    virtual int heightForFooter(TableView*, int section) { return 0; }
    // Asked as the section's header or footer comes into view; the table owns the view.
    virtual QWidget* viewForHeader(TableView*, int section) { return nullptr; }
    virtual QWidget* viewForFooter(TableView*, int section) { return nullptr; }
    virtual void didSelectRow(TableView*, const IndexPath&) {}
    // The button a swipe reveals; empty: "删除".
    virtual QString titleForDeleteConfirmationButton(TableView*, const IndexPath&) { return QString(); }
    virtual void didLongPressRow(TableView*, const IndexPath&) {}
};

// A scrolling list of sections and rows. Only the rows in view have cells: cells that scroll out
// go to a pool by their reuse identifier (cells without one are deleted) and come back from
// dequeueReusableCell() for rows that scroll in. A tap selects a row; a swipe to the left on a
// row the data source can edit reveals a delete button; a long press is reported.
class TableView : public ScrollView
{
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };
    enum class ScrollPosition { None, Top, Middle, Bottom };

    static constexpr int longPressMilliseconds = 500;

    explicit TableView(Style style = Style::Plain, QWidget* parent = nullptr);
    ~TableView() override;

    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    // Also the scroll delegate.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDataSource* dataSource() const { return m_dataSource; }
    TableViewDelegate* delegate() const { return m_delegate; }

    void reloadData();
    // The data source has already changed; only the rows named here (and rows in view that move)
    // are touched.
    void insertRows(const QList<IndexPath>& indexPaths);
    void deleteRows(const QList<IndexPath>& indexPaths);
    void reloadRows(const QList<IndexPath>& indexPaths);

    TableViewCell* dequeueReusableCell(const QString& identifier);

    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfRows(int section) const;
    // The cell of a row in view, else null.
    TableViewCell* cellForRow(const IndexPath& indexPath) const;
    QList<TableViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    // The row under a point of the content.
    std::optional<IndexPath> indexPathForRowAtPoint(const QPoint& contentPoint) const;
    // In content points.
    QRect rectForRow(const IndexPath& indexPath) const;
    void scrollToRow(const IndexPath& indexPath, ScrollPosition position, bool animated = false);

    // As if the user tapped the row: it is selected and the delegate told.
    void selectRow(const IndexPath& indexPath);
    void deselectRow(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    // As if the user swiped the row and confirmed the delete.
    bool deleteRow(const IndexPath& indexPath);
    // The row whose delete button shows, and that button.
    std::optional<IndexPath> swipedRow() const { return m_swipeOpen ? std::optional(m_swipeRow) : std::nullopt; }
    QPushButton* deleteConfirmationButton() const { return m_deleteButton; }
    void hideDeleteConfirmation();

    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height) { m_rowHeight = height; }
    void setTableHeaderView(QWidget* view);
    QWidget* tableHeaderView() const { return m_tableHeader; }
    void setTableFooterView(QWidget* view);
    QWidget* tableFooterView() const { return m_tableFooter; }
    void setSeparatorsHidden(bool hidden) { m_separatorsHidden = hidden; }

signals:
    void rowSelected(const IndexPath& indexPath);

protected:
    void contentOffsetDidChange() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool takesCustomDrag(Axis axis, const QPoint& point) const override;
    void customDragBegan(const QPoint& point) override;
    void customDragMoved(const QPoint& point) override;
    void customDragEnded(const QPoint& point) override;
    void pressBegan(const QPoint& point) override;
    void pressEnded() override;
    bool pressConsumed() const override { return m_longPressFired; }

private:
    struct SectionLayout {
        int top = 0;
        int headerHeight = 0;
        int footerHeight = 0;
        QVector<int> rowOffsets;  // from the first row's top; one more than there are rows
        int rowsTop() const { return top + headerHeight; }
        int bottom() const { return rowsTop() + rowOffsets.last() + footerHeight; }
    };

    void computeLayout();
    void layoutVisible();
    void placeTableHeaderAndFooter();
    TableViewCell* buildCell(const IndexPath& indexPath);
    void recycle(TableViewCell* cell);
    QWidget* buildHeader(int section);
    void cellTapped(TableViewCell* cell);
    void applySelection(TableViewCell* cell);
    int headerHeightFor(int section, bool hasView) const;
    void setSwipeShift(int shift);
    void longPressTimedOut();

    Style m_style;
    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_tableHeader;
    QPointer<QWidget> m_tableFooter;
    QVector<SectionLayout> m_sections;
    QMap<IndexPath, TableViewCell*> m_visible;
    QMap<int, QPointer<QWidget>> m_visibleHeaders;
    QMap<int, QPointer<QWidget>> m_visibleFooters;
    QHash<QString, QList<TableViewCell*>> m_reusePool;
    std::optional<IndexPath> m_selected;
    int m_rowHeight = 44;
    bool m_separatorsHidden = false;
    bool m_laidOut = false;

    // Swipe to delete.
    QPushButton* m_deleteButton = nullptr;
    IndexPath m_swipeRow;
    bool m_swipeOpen = false;
    int m_swipeShift = 0;
    int m_swipeStartShift = 0;
    int m_swipeStartX = 0;

    // Long press.
    QTimer m_longPressTimer;
    std::optional<IndexPath> m_pressedRow;
    bool m_longPressFired = false;
};
