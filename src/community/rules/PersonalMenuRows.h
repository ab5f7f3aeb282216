#pragma once

#include <QPointF>

#include <optional>

// The community's personal menu: a 200-wide column on the right of a 320-wide back view, a
// 30-point blank header, then rows of 40. Which row a tap on the back view chooses.
namespace PersonalMenuRows {

constexpr qreal columnLeft = 120;
constexpr qreal columnRight = 320;
constexpr qreal headerHeight = 30;
constexpr qreal rowHeight = 40;

// None for a tap left of the column or below the last row; the header counts as row 0.
std::optional<int> rowAt(const QPointF& tap, qreal scrollOffset, int rowCount);

} // namespace PersonalMenuRows
