#pragma once

#include "charts/ChartPageLayout.h"

#include <QVariantList>
#include <QVector>

// What the chart strips do when one comes to rest. Up to three pages show one window each; a
// series longer than three windows is re-sliced one window newer or older around the page the
// user flicked to, so a panel never holds more than three pages.
namespace ChartPaging {

enum class RestAction {
    Nothing,
    ShowFirst,           // labels and selection follow the right-hand page
    ShowSecond,
    ShowThird,
    ShowSecondAndAlign,  // the middle page of a re-sliced strip; the other strips follow it
    StepNewer,
    StepOlder,
};

// By the strip's content width and offset (each within 10 of a page stop), the slot count and the
// velocity of the drag that ended last.
RestAction restAction(double contentWidth, double offsetX, int slotCount, double velocity);

// The outcome of a step: either nothing, or the labels of a page at the end of the series with the
// strip put on it, or three new windows (right, middle, left) with the strip on the middle page.
struct Step {
    RestAction show = RestAction::Nothing;
    double restOffset = -1.0;         // the resting strip's new offset; negative: unchanged
    QVector<ChartWindow> windows;     // empty: no rebuild
};

// `newerIndex`: index of the middle page's first point in the series.
Step stepNewer(int newerIndex);
// `olderCount`: points of the series older than the middle page.
Step stepOlder(int olderCount, int seriesLength);

// The two indexes from the middle page's window and the period's weight series. The week counts
// days against the series' own newest and oldest point, so a series that ends before today still
// pages onto whole windows. -1 / 0 for an unknown period.
int newerIndex(int period, const QVariantList& middlePage, const QVariantList& weightSeries);
int olderCount(int period, const QVariantList& middlePage, const QVariantList& weightSeries);

// The newest point of a page whose value is above 0.1, and its index; -1 when there is none.
int newestMeasuredIndex(const QVariantList& page);

} // namespace ChartPaging
