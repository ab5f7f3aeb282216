#pragma once

#include <QVariantList>
#include <QVector>

// How one panel's series of the chosen period is cut into pages: one, two or three pages of at
// most six points, 336 apart in a paging strip, the right-hand page holding the newest window.
// Week pages are runs of six days; the other periods follow calendar months, quarters and years.
struct ChartWindow {
    int start = 0;
    int count = 0;
    bool operator==(const ChartWindow& other) const { return start == other.start && count == other.count; }
};

class ChartPageLayout
{
public:
    static constexpr double kPageWidth = 280.0;
    static constexpr double kPageHeight = 128.0;
    static constexpr double kPageStep = 336.0;
    static constexpr double kMargin = 28.0;

    // Six slots per calendar window the series spans (month, quarter, year), or its number of
    // points (week); 0 for an empty series or an unknown period.
    static int slotCount(const QVariantList& series, int period);

    static ChartPageLayout forSeries(const QVariantList& series, int period);

    int slotTotal = 0;
    // Right to left: the First (newest), Second and Third page. Empty for an empty series.
    QVector<ChartWindow> pages;

    double contentWidth() const { return kPageStep * (pages.isEmpty() ? 1 : pages.size()); }
    // The offset that shows the right-hand page; a single page sits at 0 whatever the strip
    // showed before.
    double restingOffset() const { return pages.size() <= 1 ? 0.0 : kPageStep * (pages.size() - 1); }
    double pageX(int position) const { return kMargin + kPageStep * (pages.size() - 1 - position); }
    // The link view spans from the left-hand page's left edge to the right-hand page's right edge.
    bool hasLinkView() const { return pages.size() >= 2; }
    double linkViewWidth() const { return kPageStep * (pages.size() - 1) + kPageWidth; }

    // The points of a window, clipped to the series.
    static QVariantList cut(const QVariantList& series, const ChartWindow& window);
};
