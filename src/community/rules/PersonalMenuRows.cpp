#include "community/rules/PersonalMenuRows.h"

std::optional<int> PersonalMenuRows::rowAt(const QPointF& tap, qreal scrollOffset, int rowCount)
{
    if (tap.x() < columnLeft || tap.x() > columnRight)
        return std::nullopt;
    const qreal y = tap.y() + scrollOffset;
    for (int row = 0; row < rowCount; ++row)
        if (y <= rowHeight * row + rowHeight + headerHeight)
            return row;
    return std::nullopt;
}
