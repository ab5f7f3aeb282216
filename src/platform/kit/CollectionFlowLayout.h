#pragma once

#include "platform/kit/IndexPath.h"

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QVector>

#include <optional>
#include <utility>

// Where a grid puts its section headers and items: each section is a header across the whole
// width, then its items in rows left to right, as many to a row as fit between the section's
// insets with at least the item spacing between them; the room left over is shared out between
// the items so that a full row reaches both insets. Rows are at least the line spacing apart.
// Items of one section share one size, so placing 10,000 items costs nothing and the items in a
// band of the content are found without walking them.
class CollectionFlowLayout
{
public:
    struct Section {
        int items = 0;
        QSize itemSize;
        int headerHeight = 0;
        QMargins inset;
        int interitemSpacing = 0;
        int lineSpacing = 0;
    };

    void setWidth(int width) { m_width = width; }
    int width() const { return m_width; }
    // Lays the sections out one below the other from `top`.
    void setSections(const QVector<Section>& sections, int top = 0);

    int sectionCount() const { return int(m_placed.size()); }
    int itemCount(int section) const;
    int columns(int section) const;
    int contentHeight() const { return m_bottom; }
    QRect headerRect(int section) const;
    // Null for an index path that is not there.
    QRect itemRect(const IndexPath& indexPath) const;
    // From the header's top to below the last row and the bottom inset.
    std::pair<int, int> sectionSpan(int section) const;
    // The items whose rectangles meet the content rows [top, bottom), in order.
    QVector<IndexPath> itemsInBand(int top, int bottom) const;
    // The sections whose headers meet [top, bottom).
    QVector<int> headersInBand(int top, int bottom) const;
    std::optional<IndexPath> itemAt(const QPoint& point) const;

private:
    struct Placed {
        Section section;
        int top = 0;
        int columns = 1;
        int rows = 0;
        qreal columnStep = 0;
        int itemsTop() const { return top + section.headerHeight + section.inset.top(); }
        int rowStep() const { return section.itemSize.height() + section.lineSpacing; }
        int bottom() const;
    };
    Placed place(const Section& section, int top) const;

    int m_width = 0;
    int m_bottom = 0;
    QVector<Placed> m_placed;
};
