#include "community/rules/ProductExperienceRows.h"

#include "community/rules/Posts.h"

namespace ProductExperienceRows {

int lastTopRow(const QList<int>& tops)
{
    int last = -1;
    for (int i = 0; i + 1 < tops.size(); ++i)
        if (tops.at(i) == 1 && tops.at(i + 1) == 0)
            last = i;
    return last;
}

int rowHeight(int row, int lastTopRow)
{
    if (row == lastTopRow)
        return 45;
    return row < lastTopRow ? 37 : 60;
}

SignLine signLine(const Posts& posts)
{
    SignLine line;
    // An invisible anchor 5 wide at the left; the first shown sign keeps 8 from it, the next 2.
    qreal lastRight = 5;
    bool anyShown = false;
    const auto place = [&](QRectF& frame, bool& shows, qreal width, int flag) {
        frame = QRectF(lastRight + (anyShown ? 2 : 8), 10, width, 21);
        shows = flag > 0;
        if (shows) {
            lastRight = frame.right();
            anyShown = true;
        }
    };
    place(line.top, line.showsTop, 30, posts.top());
    place(line.picture, line.showsPicture, 15, posts.imgFlag());
    place(line.essence, line.showsEssence, 15, posts.essence());
    place(line.hot, line.showsHot, 15, posts.hot());
    line.titleLeft = lastRight + (anyShown ? 10 : 5);
    line.centreY = 10 + 21 / 2.0;
    return line;
}

} // namespace ProductExperienceRows
