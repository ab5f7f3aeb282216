#include "history/HistoryTimelineLayout.h"

#include <algorithm>

namespace {

double top(int row)
{
    return 40.0 * row + 10;
}

} // namespace

QRectF HistoryTimelineLayout::dayPoint(int row) const
{
    if (opened < 0 || row < opened)
        return QRectF(20, top(row), 150, 30);
    if (row == opened)
        return entryPoint(0);
    return QRectF(20, top(row + entries), 150, 30);
}

QRectF HistoryTimelineLayout::dateLabel(int row) const
{
    if (opened < 0 || row < opened)
        return QRectF(10, top(row), 50, 30);
    if (row == opened)
        return QRectF(10, top(row), 50, selected == 0 ? 40 : 30);
    return QRectF(10, top(row + entries), 50, 30);
}

QRectF HistoryTimelineLayout::entryPoint(int j) const
{
    const double y0 = top(opened);
    if (j == 0)
        return QRectF(20, y0, 150, selected == 0 ? 40 : 30);
    if (j < selected)
        return QRectF(20, y0 + 40.0 * j, 150, 30);
    if (j == selected)
        return QRectF(20, y0 + 40.0 * j + 5, 150, 40);
    return QRectF(20, y0 + 40.0 * j + 25, 150, 30);
}

double HistoryTimelineLayout::contentHeight(int screenHeight) const
{
    const double needed = 40.0 * (dayCount + (opened >= 0 ? entries : 0));
    return needed > screenHeight - 104 ? needed + 10 : screenHeight - 103;
}

double HistoryTimelineLayout::restingOffset(double target, double maximum) const
{
    for (int row = 0; row < dayCount; ++row) {
        const QRectF date = dateLabel(row);
        if (date.top() >= target)
            break;
        if (target >= date.bottom())
            continue;
        const bool showWhole = target - date.top() <= date.bottom() - target || date.bottom() > maximum;
        return std::clamp(showWhole ? date.top() : date.bottom(), 0.0, std::max(0.0, maximum));
    }
    return target;
}
