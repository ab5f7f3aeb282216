#pragma once

#include "platform/kit/CollectionFlowLayout.h"
#include "platform/kit/IndexPath.h"
#include "platform/kit/ScrollView.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>

#include <optional>

class CollectionView;
class CollectionViewCell;

class CollectionViewDataSource
{
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView*) { return 1; }
    virtual int numberOfItems(CollectionView*, int section) = 0;
    // Asked only for items coming into view. Take a cell from dequeueReusableCell() when one is
    // there, else make one; the grid owns it.
    virtual CollectionViewCell* cellForItem(CollectionView*, const IndexPath& indexPath) = 0;
    // Asked as a section's header comes into view (when its height is above 0); the grid owns it.
    virtual QWidget* viewForHeader(CollectionView*, int section) { return nullptr; }
};

// Sizes and spacings per section; by default the grid's own.
class CollectionViewDelegate : public ScrollViewDelegate
{
public:
    virtual QSize sizeForItems(CollectionView* grid, int section);
    virtual QMargins insetForSection(CollectionView* grid, int section);
    virtual int minimumInteritemSpacing(CollectionView* grid, int section);
    virtual int minimumLineSpacing(CollectionView* grid, int section);
    virtual int heightForHeader(CollectionView* grid, int section);
    virtual void didSelectItem(CollectionView*, const IndexPath&) {}
};

// A scrolling grid of sections of items, each section a header and rows of equal items (see
// CollectionFlowLayout). Only the items in view have cells: cells that scroll out go to a pool by
// their reuse identifier (cells without one are deleted) and come back from dequeueReusableCell()
// for items that scroll in. A finger resting on an item shows it pressed; a tap selects it and
// tells the delegate, and the selection then clears unless the grid keeps it.
class CollectionView : public ScrollView
{
    Q_OBJECT
public:
    explicit CollectionView(QWidget* parent = nullptr);
    ~CollectionView() override;

    void setDataSource(CollectionViewDataSource* dataSource) { m_dataSource = dataSource; }
    // Also the scroll delegate.
    void setDelegate(CollectionViewDelegate* delegate);
    CollectionViewDataSource* dataSource() const { return m_dataSource; }
    CollectionViewDelegate* delegate() const { return m_delegate; }

    QSize itemSize() const { return m_itemSize; }
    void setItemSize(const QSize& size) { m_itemSize = size; }
    int minimumInteritemSpacing() const { return m_interitemSpacing; }
    void setMinimumInteritemSpacing(int spacing) { m_interitemSpacing = spacing; }
    int minimumLineSpacing() const { return m_lineSpacing; }
    void setMinimumLineSpacing(int spacing) { m_lineSpacing = spacing; }
    QMargins sectionInset() const { return m_sectionInset; }
    void setSectionInset(const QMargins& inset) { m_sectionInset = inset; }
    int headerHeight() const { return m_headerHeight; }
    void setHeaderHeight(int height) { m_headerHeight = height; }

    void reloadData();
    CollectionViewCell* dequeueReusableCell(const QString& identifier);

    int numberOfSections() const { return m_layout.sectionCount(); }
    int numberOfItems(int section) const { return m_layout.itemCount(section); }
    // The cell of an item in view, else null.
    CollectionViewCell* cellForItem(const IndexPath& indexPath) const;
    QList<CollectionViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleItems() const;
    // The header of a section in view, else null.
    QWidget* headerView(int section) const;
    // In content points.
    QRect rectForItem(const IndexPath& indexPath) const { return m_layout.itemRect(indexPath); }
    std::optional<IndexPath> indexPathForItemAtPoint(const QPoint& contentPoint) const;
    enum class ScrollPosition { None, Top, Middle, Bottom };
    void scrollToItem(const IndexPath& indexPath, ScrollPosition position, bool animated = false);

    // As if the user tapped the item: it is selected and the delegate told.
    void selectItem(const IndexPath& indexPath);
    void deselectItem(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForSelectedItem() const { return m_selected; }
    // Whether a tap's selection clears as soon as the delegate has been told (the default).
    bool clearsSelectionAfterTap() const { return m_clearsSelectionAfterTap; }
    void setClearsSelectionAfterTap(bool clears) { m_clearsSelectionAfterTap = clears; }

signals:
    void itemSelected(const IndexPath& indexPath);

protected:
    void contentOffsetDidChange() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void computeLayout();
    void layoutVisible();
    CollectionViewCell* buildCell(const IndexPath& indexPath);
    void recycle(CollectionViewCell* cell);
    void cellTapped(CollectionViewCell* cell);

    CollectionViewDataSource* m_dataSource = nullptr;
    CollectionViewDelegate* m_delegate = nullptr;
    CollectionFlowLayout m_layout;
    QSize m_itemSize{50, 50};
    int m_interitemSpacing = 10;
    int m_lineSpacing = 10;
    QMargins m_sectionInset;
    int m_headerHeight = 0;
    QMap<IndexPath, CollectionViewCell*> m_visible;
    QMap<int, QPointer<QWidget>> m_visibleHeaders;
    QHash<QString, QList<CollectionViewCell*>> m_reusePool;
    std::optional<IndexPath> m_selected;
    bool m_clearsSelectionAfterTap = true;
    bool m_laidOut = false;
};
