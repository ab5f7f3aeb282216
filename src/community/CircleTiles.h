#pragma once

#include "community/rules/Circle.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

class Button;
class QWidget;
class ScrollView;

// The coloured circle tiles of the circles panels (the hub's and the followed screen's).
namespace CircleTiles {

// Blue, yellow, violet, green, cyan, orange by position on the page; invalid past them.
QColor getCircleBackColorWithIndex(int index);
// "name\n(12人)".
QString title(const Circle& circle);
Button* addOneCircleButton(const QRectF& frame, const QString& title, int colourIndex, QWidget* onView);
// The circles' tiles in the paged grid, each tagged `tagBase` + its index; a tile's tap calls
// `tapped` with that index. Tiles are made for the page on show and those beside it, and made
// or let go as the grid pages.
void addTiles(const QList<Circle>& circles, int tagBase, ScrollView* grid, const std::function<void(int)>& tapped);

} // namespace CircleTiles
