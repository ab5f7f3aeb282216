#pragma once

#include <QList>
#include <QRectF>

class Posts;

// The product-experience board's rows: pinned posts first, the last of them over a thick band;
// every row starts with a line of signs (pinned, pictures, essence, hot) before its title.
namespace ProductExperienceRows {

// The last pinned post that an ordinary one follows; -1 when there is none.
int lastTopRow(const QList<int>& tops);
// 45 for that row, 37 for the pinned rows above it, 60 for every other.
int rowHeight(int row, int lastTopRow);

struct SignLine {
    QRectF top, picture, essence, hot;
    bool showsTop = false, showsPicture = false, showsEssence = false, showsHot = false;
    // Where the title starts.
    qreal titleLeft = 0;
    qreal centreY = 0;
};
SignLine signLine(const Posts& posts);

} // namespace ProductExperienceRows
