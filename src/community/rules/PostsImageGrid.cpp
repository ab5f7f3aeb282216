#include "community/rules/PostsImageGrid.h"

#include <algorithm>

namespace PostsImageGrid {

QSizeF imageSizeWithCount(int count)
{
    if (count == 1)
        return QSizeF(120, 120);
    if (count == 4)
        return QSizeF(225, 225);
    const int columns = std::min(count, 3);
    const int rows = (count + 2) / 3;
    return QSizeF(columns * 75 + (columns - 1) * 5, rows * 75 + (rows - 1) * 5);
}

QRectF thumbnailFrame(int index, int count)
{
    if (count == 1)
        return QRectF(0, 0, 120, 120);
    if (count == 4)
        return QRectF((index % 2) * 115, (index / 2) * 115, 110, 110);
    return QRectF((index % 3) * 80, (index / 3) * 80, 75, 75);
}

bool fitsWhole(int count)
{
    return count == 1;
}

} // namespace PostsImageGrid
