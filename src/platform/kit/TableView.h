#pragma once

#include "platform/kit/DelegatePointer.h"
#include "platform/kit/IndexPath.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/VelocityTracker.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QVector>

#include <optional>

class QPushButton;
class QVariantAnimation;
class TableView;
class TableViewCell;

class TableViewDataSource : public KitDelegate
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
    // A height to go by, cheaply, for a row far below the view: heightForRow() is asked only when
    // the row comes within a screen of the view, or a row after it is scrolled to. Negative: the
    // row's height is asked at once.
    virtual int estimatedHeightForRow(TableView*, const IndexPath&) { return -1; }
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
// dequeueReusableCell() for rows that scroll in. A finger resting on a row shows it pressed; a
// tap selects it (and, when the table clears its selection after taps, the selection then fades).
// A swipe to the left on a row the data source can edit slides the row open on a delete button,
// and the row glides open or shut by where and how fast the finger let go; a long press is
// reported. Inserted and deleted rows can fade in and out while the rows after them slide. In the
// plain style a section's header stays at the top while its rows scroll, until the next pushes it.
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
    // Animated: the rows after them slide to their new places while the new rows fade in and
    // the deleted ones fade out.
    void insertRows(const QList<IndexPath>& indexPaths, bool animated = false);
    void deleteRows(const QList<IndexPath>& indexPaths, bool animated = false);
    static constexpr int rowAnimationMilliseconds = 300;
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
    // Animated: the selection fades, as it always does for the row whose tap the delegate is
    // being told of.
    void deselectRow(const IndexPath& indexPath, bool animated = false);
    // Whether a tap's selection fades as soon as the delegate has been told (off: it stays).
    bool clearsSelectionAfterTap() const { return m_clearsSelectionAfterTap; }
    void setClearsSelectionAfterTap(bool clears) { m_clearsSelectionAfterTap = clears; }
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    // As if the user swiped the row and confirmed the delete.
    bool deleteRow(const IndexPath& indexPath);
    // The row whose delete button shows, and that button.
    std::optional<IndexPath> swipedRow() const { return m_swipeOpen ? std::optional(m_swipeRow) : std::nullopt; }
    QPushButton* deleteConfirmationButton() const { return m_deleteButton; }
    // Animated: the row glides shut.
    void hideDeleteConfirmation(bool animated = false);
    // How far the swiped row is slid to the left now.
    int swipeShift() const { return -m_swipeShift; }
    // A swipe let go faster than this (points per second) opens or shuts the row by its
    // direction alone; a slower one by whether the row was slid half open.
    static constexpr int swipeFlickSpeed = 300;

    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height) { m_rowHeight = height; }
    void setTableHeaderView(QWidget* view);
    QWidget* tableHeaderView() const { return m_tableHeader; }
    void setTableFooterView(QWidget* view);
    QWidget* tableFooterView() const { return m_tableFooter; }
    void setSeparatorsHidden(bool hidden) { m_separatorsHidden = hidden; }

protected:
    void contentOffsetDidChange() override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool takesCustomDrag(Axis axis, const QPoint& point) const override;
    void customDragBegan(const QPoint& point, qint64 time) override;
    void customDragMoved(const QPoint& point, qint64 time) override;
    void customDragEnded(const QPoint& point, qint64 time) override;
    void pressBegan(const QPoint& point) override;
    void pressEnded() override;
    bool pressConsumed() const override { return m_longPressFired; }

private:
    struct SectionLayout {
        int top = 0;
        int headerHeight = 0;
        int footerHeight = 0;
        QVector<int> rowOffsets;  // from the first row's top; one more than there are rows
        // Rows before this one have the heights the delegate gave; those after may be estimates.
        int measuredRows = 0;
        int rowsTop() const { return top + headerHeight; }
        int bottom() const { return rowsTop() + rowOffsets.last() + footerHeight; }
    };

    void computeLayout();
    // Down to where rows are measured rather than estimated: the view and a screen below it.
    int measuredReach() const;
    int askedRowHeight(const IndexPath& indexPath);
    // Measures the estimated rows that begin above `reach` and moves what follows them; true
    // when any was measured.
    bool measureRowsThrough(int reach);
    void layoutVisible();
    // The part of the view that the scroll views around it show, in its own coordinates: a table
    // that does not scroll itself, as tall as its rows inside a page that scrolls, makes rows
    // only for what that page shows.
    QRect shownByEnclosingScrollers();
    void placeTableHeaderAndFooter();
    TableViewCell* buildCell(const IndexPath& indexPath);
    void recycle(TableViewCell* cell);
    QWidget* buildHeader(int section);
    void cellTapped(TableViewCell* cell);
    void applySelection(TableViewCell* cell);
    int headerHeightFor(int section, bool hasView) const;
    std::optional<int> pinnedHeaderSection() const;
    int pinnedHeaderTop(int section) const;
    std::optional<IndexPath> rowUnderFinger(const QPoint& point) const;
    void setSwipeShift(int shift);
    void glideSwipeTo(int shift, qreal speed);
    void longPressTimedOut();
    void startRowSlide(const QVector<SectionLayout>& before, int contentHeightBefore);
    void finishRowSlide();
    std::optional<int> slideStartTop(const IndexPath& indexPath) const;
    void fadeCell(TableViewCell* cell, bool in);

    Style m_style;
    DelegatePointer<TableViewDataSource> m_dataSource;
    DelegatePointer<TableViewDelegate> m_delegate;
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
    int m_laidOutWidth = -1;  // the width the sections were last laid out for
    bool m_clearsSelectionAfterTap = false;
    std::optional<IndexPath> m_tappedRow;  // while the delegate hears of a tap

    // Swipe to delete.
    QPushButton* m_deleteButton = nullptr;
    IndexPath m_swipeRow;
    bool m_swipeOpen = false;
    int m_swipeShift = 0;
    int m_swipeStartShift = 0;
    int m_swipeStartX = 0;
    VelocityTracker m_swipeVelocity;
    QVariantAnimation* m_swipeGlide = nullptr;

    // Inserted and deleted rows: where the rows were, and the cells fading out.
    QVariantAnimation* m_rowSlide = nullptr;
    QVector<SectionLayout> m_slideFrom;
    QList<IndexPath> m_slideInserted;  // new index paths
    QList<IndexPath> m_slideDeleted;   // old index paths
    int m_slideReach = 0;
    QList<QPointer<TableViewCell>> m_departing;

    // Long press.
    QTimer m_longPressTimer;
    std::optional<IndexPath> m_pressedRow;
    bool m_longPressFired = false;
};
