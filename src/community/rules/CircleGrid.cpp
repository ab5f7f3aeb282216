#include "community/rules/CircleGrid.h"

#include <cmath>

QRectF CircleGrid::tileFrame(int index, int count)
{
    if (count <= 2)
        return {columnPitch * index, 0, tileWidth, tileHeight};
    const int page = index / 6;
    const int slot = index % 6;
    const qreal x = pageWidth * page + columnPitch * (slot % 3);
    const qreal y = slot < 3 ? 0 : rowPitch;
    return {x, y, tileWidth, tileHeight};
}

int CircleGrid::colourIndex(int index, int count)
{
    return count <= 2 ? index : index % 6;
}

QPointF CircleGrid::addTileSlot(int count)
{
    if (count <= 0)
        return {0, 0};
    const QRectF last = tileFrame(count - 1, count);
    const int column = int(last.x() / columnPitch) + 1;
    if (column % 3 == 0 && last.y() == 0 && last.x() > 0)
        return {last.x() - 2 * columnPitch, rowPitch};
    if (column % 3 == 0 && last.y() != 0)
        return {last.x() + columnPitch, 0};
    return {last.x() + columnPitch, last.y()};
}

int CircleGrid::hubPanelHeight(int count)
{
    return (count < 6 ? 96 : 110) + (count > 2 ? int(rowPitch) : 0);
}

int CircleGrid::followedPanelHeight(int count)
{
    return 94 + (count > 3 ? int(rowPitch) : 0);
}

int CircleGrid::gridHeight(int panelHeight, int count)
{
    return panelHeight - int(originY) + (count > 2 ? int(rowPitch) : 0);
}

int CircleGrid::contentPages(int count)
{
    return count / 6 + 1;
}

int CircleGrid::pageControlPages(int count)
{
    return (count + 1) / 6 + ((count + 1) % 6 != 0 ? 1 : 0);
}

bool CircleGrid::hasPageControl(int count)
{
    return count >= 6;
}

int CircleGrid::pageAt(qreal offset, qreal width)
{
    if (width <= 0)
        return 0;
    return int(std::floor((offset - width / 2) / width)) + 1;
}
