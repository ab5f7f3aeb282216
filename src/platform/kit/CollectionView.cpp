#include "platform/kit/CollectionView.h"

#include "platform/kit/CollectionViewCell.h"

#include <algorithm>
#include <utility>

QSize CollectionViewDelegate::sizeForItems(CollectionView* grid, int)
{
    return grid->itemSize();
}

QMargins CollectionViewDelegate::insetForSection(CollectionView* grid, int)
{
    return grid->sectionInset();
}

int CollectionViewDelegate::minimumInteritemSpacing(CollectionView* grid, int)
{
    return grid->minimumInteritemSpacing();
}

int CollectionViewDelegate::minimumLineSpacing(CollectionView* grid, int)
{
    return grid->minimumLineSpacing();
}

int CollectionViewDelegate::heightForHeader(CollectionView* grid, int)
{
    return grid->headerHeight();
}

CollectionView::CollectionView(QWidget* parent) : ScrollView(parent)
{
    setObjectName(QStringLiteral("collectionView"));
    setBackgroundColor(Qt::white);
}

CollectionView::~CollectionView()
{
    for (const auto& pool : std::as_const(m_reusePool))
        qDeleteAll(pool);
}

void CollectionView::setDelegate(CollectionViewDelegate* delegate)
{
    m_delegate = delegate;
    setScrollDelegate(delegate);
}

CollectionViewCell* CollectionView::cellForItem(const IndexPath& indexPath) const
{
    return m_visible.value(indexPath, nullptr);
}

QList<CollectionViewCell*> CollectionView::visibleCells() const
{
    return m_visible.values();
}

QList<IndexPath> CollectionView::indexPathsForVisibleItems() const
{
    return m_visible.keys();
}

QWidget* CollectionView::headerView(int section) const
{
    return m_visibleHeaders.value(section).data();
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(const QPoint& contentPoint) const
{
    return m_layout.itemAt(contentPoint);
}

void CollectionView::scrollToItem(const IndexPath& indexPath, ScrollPosition position, bool animated)
{
    const QRect item = rectForItem(indexPath);
    if (item.isNull())
        return;
    switch (position) {
    case ScrollPosition::None:
        scrollRectToVisible(item, animated);
        break;
    case ScrollPosition::Top:
        setContentOffset(QPointF(0, item.top()), animated);
        break;
    case ScrollPosition::Middle:
        setContentOffset(QPointF(0, item.center().y() - height() / 2), animated);
        break;
    case ScrollPosition::Bottom:
        setContentOffset(QPointF(0, item.bottom() + 1 - height()), animated);
        break;
    }
}

void CollectionView::computeLayout()
{
    QVector<CollectionFlowLayout::Section> sections;
    const int count = m_dataSource ? std::max(0, m_dataSource->numberOfSections(this)) : 0;
    sections.reserve(count);
    for (int s = 0; s < count; ++s) {
        CollectionFlowLayout::Section section;
        section.items = m_dataSource->numberOfItems(this, s);
        section.itemSize = m_delegate ? m_delegate->sizeForItems(this, s) : m_itemSize;
        section.headerHeight = m_delegate ? m_delegate->heightForHeader(this, s) : m_headerHeight;
        section.inset = m_delegate ? m_delegate->insetForSection(this, s) : m_sectionInset;
        section.interitemSpacing = m_delegate ? m_delegate->minimumInteritemSpacing(this, s) : m_interitemSpacing;
        section.lineSpacing = m_delegate ? m_delegate->minimumLineSpacing(this, s) : m_lineSpacing;
        sections.append(section);
    }
    m_layout.setWidth(width());
    m_layout.setSections(sections);
    setContentSize(QSize(width(), m_layout.contentHeight()));
}

void CollectionView::reloadData()
{
    const QList<CollectionViewCell*> cells = m_visible.values();
    m_visible.clear();
    for (CollectionViewCell* cell : cells)
        recycle(cell);
    for (const QPointer<QWidget>& view : std::as_const(m_visibleHeaders))
        delete view.data();
    m_visibleHeaders.clear();
    m_selected.reset();
    computeLayout();
    m_laidOut = true;
    // Items that went away leave the offset past the end; a drag or a bounce settles by itself.
    if (!isDragging() && !isDecelerating())
        setContentOffset(contentOffset());
    layoutVisible();
}

CollectionViewCell* CollectionView::dequeueReusableCell(const QString& identifier)
{
    auto it = m_reusePool.find(identifier);
    if (it == m_reusePool.end() || it->isEmpty())
        return nullptr;
    CollectionViewCell* cell = it->takeLast();
    cell->prepareForReuse();
    return cell;
}

void CollectionView::recycle(CollectionViewCell* cell)
{
    cell->hide();
    cell->setSelected(false);
    cell->setHighlighted(false);
    if (cell->reuseIdentifier().isEmpty()) {
        cell->deleteLater();
        return;
    }
    m_reusePool[cell->reuseIdentifier()].append(cell);
}

CollectionViewCell* CollectionView::buildCell(const IndexPath& ip)
{
    CollectionViewCell* cell = m_dataSource->cellForItem(this, ip);
    if (!cell)
        cell = new CollectionViewCell;
    if (cell->parentWidget() != contentView())
        cell->setParent(contentView());
    if (cell->objectName().isEmpty() || cell->m_autoNamed) {
        cell->setObjectName(QStringLiteral("item_%1_%2").arg(ip.section).arg(ip.row));
        cell->m_autoNamed = true;
    }
    if (cell->m_grid != this) {
        cell->m_grid = this;
        connect(cell, &CollectionViewCell::tapped, this, [this, cell] { cellTapped(cell); });
    }
    cell->m_indexPath = ip;
    cell->setSelected(m_selected == ip);
    return cell;
}

void CollectionView::layoutVisible()
{
    if (!m_laidOut || !m_dataSource)
        return;
    const int top = qRound(contentOffset().y());
    const int bottom = top + height();
    const int viewTop = contentViewTop();

    const QVector<IndexPath> wanted = m_layout.itemsInBand(top, bottom);
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!std::binary_search(wanted.cbegin(), wanted.cend(), it.key())) {
            recycle(it.value());
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    for (const IndexPath& ip : wanted) {
        CollectionViewCell* cell = m_visible.value(ip, nullptr);
        if (!cell) {
            cell = buildCell(ip);
            m_visible.insert(ip, cell);
        }
        cell->setGeometry(rectForItem(ip).translated(0, -viewTop));
        cell->show();
    }

    const QVector<int> headers = m_layout.headersInBand(top, bottom);
    for (auto it = m_visibleHeaders.begin(); it != m_visibleHeaders.end();) {
        if (!headers.contains(it.key())) {
            delete it.value().data();
            it = m_visibleHeaders.erase(it);
        } else {
            ++it;
        }
    }
    for (int s : headers) {
        if (!m_visibleHeaders.contains(s)) {
            QWidget* header = m_dataSource->viewForHeader(this, s);
            if (header)
                header->setParent(contentView());
            m_visibleHeaders.insert(s, header);
        }
        if (QWidget* header = m_visibleHeaders.value(s)) {
            header->setGeometry(m_layout.headerRect(s).translated(0, -viewTop));
            header->show();
        }
    }
}

void CollectionView::contentOffsetDidChange()
{
    layoutVisible();
}

void CollectionView::showEvent(QShowEvent* event)
{
    ScrollView::showEvent(event);
    // A grid shown before anyone asked for its data loads it then.
    if (!m_laidOut && m_dataSource)
        reloadData();
}

void CollectionView::resizeEvent(QResizeEvent* event)
{
    ScrollView::resizeEvent(event);
    if (!m_laidOut)
        return;
    computeLayout();
    layoutVisible();
}

void CollectionView::cellTapped(CollectionViewCell* cell)
{
    const auto it = std::find(m_visible.cbegin(), m_visible.cend(), cell);
    if (it == m_visible.cend())
        return;
    const IndexPath ip = it.key();
    const QPointer<CollectionView> alive(this);
    selectItem(ip);
    // The delegate may have reloaded the grid or closed the screen.
    if (alive && m_clearsSelectionAfterTap)
        deselectItem(ip);
}

void CollectionView::selectItem(const IndexPath& ip)
{
    if (ip.row < 0 || ip.row >= numberOfItems(ip.section))
        return;
    if (m_selected)
        if (CollectionViewCell* previous = cellForItem(*m_selected))
            previous->setSelected(false);
    m_selected = ip;
    if (CollectionViewCell* cell = cellForItem(ip))
        cell->setSelected(true);
    emit itemSelected(ip);
    if (m_delegate)
        m_delegate->didSelectItem(this, ip);
}

void CollectionView::deselectItem(const IndexPath& ip)
{
    if (m_selected != ip)
        return;
    m_selected.reset();
    if (CollectionViewCell* cell = cellForItem(ip))
        cell->setSelected(false);
}
