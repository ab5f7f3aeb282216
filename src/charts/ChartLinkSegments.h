#pragma once

#include <QString>
#include <QVariantList>
#include <QVector>

// The line pieces that join a panel's pages under them: a solid segment across each seam, from
// the older page's newest point to the newer page's oldest, and dashed extensions to the ends of
// the view where the series goes on beyond the pages shown. Coordinates are the link view's own:
// x 0 is the left-hand page's left edge, pages are 336 apart, slots 56 apart.
namespace ChartLinkSegments {

struct Segment {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool dashed = false;
    bool operator==(const Segment& o) const
    {
        return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 && dashed == o.dashed;
    }
};

// What the link view knows of the series beyond its pages: the y-scale bounds of the period and
// its newest and oldest valid value with their dates (null dates when the model found none).
struct SeriesEdges {
    double max = 0, min = 0;
    double newestValue = 0, oldestValue = 0;
    QString newestDate, oldestDate;
};

double yOf(double value, const SeriesEdges& edges);

// `pages` in the order second page, first (right-hand) page and, with three pages, third page.
QVector<Segment> segments(const QVector<QVariantList>& pages, const SeriesEdges& edges);

} // namespace ChartLinkSegments
