#include "platform/kit/CollectionFlowLayout.h"

#include <algorithm>
#include <cmath>

int CollectionFlowLayout::Placed::bottom() const
{
    const int rowsHeight = rows > 0 ? rows * section.itemSize.height() + (rows - 1) * section.lineSpacing : 0;
    return itemsTop() + rowsHeight + section.inset.bottom();
}

CollectionFlowLayout::Placed CollectionFlowLayout::place(const Section& section, int top) const
{
    Placed placed;
    placed.section = section;
    placed.section.items = std::max(0, section.items);
    placed.section.itemSize = section.itemSize.expandedTo(QSize(1, 1));
    placed.section.interitemSpacing = std::max(0, section.interitemSpacing);
    placed.section.lineSpacing = std::max(0, section.lineSpacing);
    placed.section.headerHeight = std::max(0, section.headerHeight);
    placed.top = top;
    const int itemWidth = placed.section.itemSize.width();
    const int room = m_width - section.inset.left() - section.inset.right();
    // An item wider than the room still gets a row of its own.
    placed.columns = std::max(1, (room + placed.section.interitemSpacing) / (itemWidth + placed.section.interitemSpacing));
    placed.rows = (placed.section.items + placed.columns - 1) / placed.columns;
    placed.columnStep = placed.columns > 1 ? qreal(room - itemWidth) / (placed.columns - 1) : 0;
    return placed;
}

void CollectionFlowLayout::setSections(const QVector<Section>& sections, int top)
{
    m_placed.clear();
    m_placed.reserve(sections.size());
    int y = top;
    for (const Section& section : sections) {
        m_placed.append(place(section, y));
        y = m_placed.last().bottom();
    }
    m_bottom = y;
}

int CollectionFlowLayout::itemCount(int section) const
{
    return section >= 0 && section < m_placed.size() ? m_placed.at(section).section.items : 0;
}

int CollectionFlowLayout::columns(int section) const
{
    return section >= 0 && section < m_placed.size() ? m_placed.at(section).columns : 0;
}

QRect CollectionFlowLayout::headerRect(int section) const
{
    if (section < 0 || section >= m_placed.size())
        return QRect();
    const Placed& placed = m_placed.at(section);
    return QRect(0, placed.top, m_width, placed.section.headerHeight);
}

QRect CollectionFlowLayout::itemRect(const IndexPath& ip) const
{
    if (ip.row < 0 || ip.row >= itemCount(ip.section))
        return QRect();
    const Placed& placed = m_placed.at(ip.section);
    const int column = ip.row % placed.columns;
    const int row = ip.row / placed.columns;
    const int x = placed.section.inset.left() + qRound(column * placed.columnStep);
    return QRect(QPoint(x, placed.itemsTop() + row * placed.rowStep()), placed.section.itemSize);
}

std::pair<int, int> CollectionFlowLayout::sectionSpan(int section) const
{
    if (section < 0 || section >= m_placed.size())
        return {0, 0};
    return {m_placed.at(section).top, m_placed.at(section).bottom()};
}

QVector<IndexPath> CollectionFlowLayout::itemsInBand(int top, int bottom) const
{
    QVector<IndexPath> items;
    for (int s = 0; s < m_placed.size(); ++s) {
        const Placed& placed = m_placed.at(s);
        if (placed.rows == 0 || placed.bottom() <= top || placed.top >= bottom)
            continue;
        const int step = placed.rowStep();
        const int h = placed.section.itemSize.height();
        // The first row whose bottom lies below the band's top.
        const int above = top - placed.itemsTop() - h;
        const int firstRow = above < 0 ? 0 : above / step + 1;
        for (int row = firstRow; row < placed.rows; ++row) {
            const int rowTop = placed.itemsTop() + row * step;
            if (rowTop >= bottom)
                break;
            if (rowTop + h <= top)
                continue;
            const int end = std::min(placed.section.items, (row + 1) * placed.columns);
            for (int item = row * placed.columns; item < end; ++item)
                items.append(IndexPath{s, item});
        }
    }
    return items;
}

QVector<int> CollectionFlowLayout::headersInBand(int top, int bottom) const
{
    QVector<int> headers;
    for (int s = 0; s < m_placed.size(); ++s) {
        const Placed& placed = m_placed.at(s);
        if (placed.section.headerHeight > 0 && placed.top < bottom && placed.top + placed.section.headerHeight > top)
            headers.append(s);
    }
    return headers;
}

std::optional<IndexPath> CollectionFlowLayout::itemAt(const QPoint& point) const
{
    for (const IndexPath& ip : itemsInBand(point.y(), point.y() + 1))
        if (itemRect(ip).contains(point))
            return ip;
    return std::nullopt;
}
