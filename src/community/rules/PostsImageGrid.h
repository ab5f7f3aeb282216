#pragma once

#include <QRectF>
#include <QSizeF>

// The picture grid under a post's text: one picture large, four in two columns, any other count
// in rows of three.
namespace PostsImageGrid {

constexpr int maximumPictures = 9;

// The grid's size for 1 to 9 pictures.
QSizeF imageSizeWithCount(int count);
// Where picture `index` of `count` sits in the grid.
QRectF thumbnailFrame(int index, int count);
// The lone picture keeps its shape inside its square; the others fill theirs.
bool fitsWhole(int count);

} // namespace PostsImageGrid
