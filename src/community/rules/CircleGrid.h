#pragma once

#include <QPointF>
#include <QRectF>

// Where the circle tiles go in the paged grid of the circles panels: 92 x 55 tiles, three columns
// and two rows a page (a single row while there are at most two circles), and where the hub's
// plus tile follows the last one.
namespace CircleGrid {

constexpr qreal tileWidth = 92;
constexpr qreal tileHeight = 55;
constexpr qreal columnPitch = 96;
constexpr qreal rowPitch = 58;
constexpr qreal pageWidth = 3 * columnPitch;
constexpr qreal originX = 18;
constexpr qreal originY = 28;

QRectF tileFrame(int index, int count);
// Position on its page, 0 to 5 row by row, which picks the tile's colour.
int colourIndex(int index, int count);
// The hub's plus tile: the slot after the last circle.
QPointF addTileSlot(int count);

// Hub panel: 96 high, 110 with a page control (six circles or more), a second row 58 more.
int hubPanelHeight(int count);
// Followed screen: no plus tile, so the second row comes with the fourth circle.
int followedPanelHeight(int count);
// The grid scroller's height in a panel of that height.
int gridHeight(int panelHeight, int count);
// Pages of the grid's content and dots of the hub's page control (circles and the plus tile).
int contentPages(int count);
int pageControlPages(int count);
bool hasPageControl(int count);
// The page whose larger half is on show.
int pageAt(qreal offset, qreal pageWidth);

} // namespace CircleGrid
