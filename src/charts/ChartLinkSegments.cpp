#include "charts/ChartLinkSegments.h"

#include "charts/ChartPaging.h"
#include "platform/foundation/NumberText.h"

#include <cmath>

namespace ChartLinkSegments {

namespace {

constexpr double kRightEdge = 952.0;
constexpr double kLeftEdge = 0.0;
constexpr double kTwoPageShift = 336.0;

struct End {
    double x = 0, y = 0;
};

// Newest and oldest point of a page (value above 0.1), placed by `xOf(index)`.
struct PagePoints {
    bool any = false;
    End newest, oldest;
};

template <typename XOf>
PagePoints pointsOf(const QVariantList& page, const SeriesEdges& edges, XOf xOf)
{
    PagePoints points;
    for (int i = 0; i < page.size(); ++i) {
        const float value = NumberText::floatValue(page.at(i).toMap().value(QStringLiteral("value")));
        if (value <= 0.1f)
            continue;
        const End end{xOf(i), yOf(value, edges)};
        if (!points.any)
            points.newest = end;
        points.oldest = end;
        points.any = true;
    }
    return points;
}

QString dateOf(const QVariant& point)
{
    return point.toMap().value(QStringLiteral("date")).toString();
}

} // namespace

double yOf(double value, const SeriesEdges& edges)
{
    return 98.0 * (edges.max - value) / (edges.max - edges.min);
}

QVector<Segment> segments(const QVector<QVariantList>& pages, const SeriesEdges& edges)
{
    QVector<Segment> out;
    if (pages.size() < 2)
        return out;
    const QVariantList& secondPage = pages.at(0);
    const QVariantList& firstPage = pages.at(1);
    const int n = int(firstPage.size());
    const double firstShift = (6 - n) * 280.0 / 5;
    auto firstX = [firstShift](int i) { return 56.0 * (17 - i) - firstShift; };
    auto secondX = [](int i) { return 56.0 * (11 - i); };
    auto thirdX = [](int i) { return 56.0 * (5 - i); };
    auto add = [&out](const End& a, const End& b, bool dashed) { out.append(Segment{a.x, a.y, b.x, b.y, dashed}); };

    if (pages.size() == 2) {
        const PagePoints first = pointsOf(firstPage, edges, [&](int i) { return firstX(i) - kTwoPageShift; });
        const PagePoints second = pointsOf(secondPage, edges, [&](int i) { return secondX(i) - kTwoPageShift; });
        if (first.any && second.any)
            add(first.oldest, second.newest, false);
        return out;
    }

    const QVariantList& thirdPage = pages.at(2);
    const PagePoints first = pointsOf(firstPage, edges, firstX);
    const PagePoints second = pointsOf(secondPage, edges, secondX);
    const PagePoints third = pointsOf(thirdPage, edges, thirdX);
    const End rightEdge{kRightEdge, yOf(edges.newestValue, edges)};
    const End leftEdge{kLeftEdge, yOf(edges.oldestValue, edges)};
    const bool newerBeyond =
        !edges.newestDate.isNull() && !firstPage.isEmpty() && dateOf(firstPage.first()) < edges.newestDate;
    const bool olderBeyond =
        !edges.oldestDate.isNull() && !thirdPage.isEmpty() && dateOf(thirdPage.last()) > edges.oldestDate;

    // The third page reaches on to the left edge only from a point short of its oldest slot.
    auto leftExtensionOfThird = [&] {
        if (third.oldest.x - kLeftEdge > 10.0 && olderBeyond)
            add(third.oldest, leftEdge, true);
    };
    // Likewise the first page to the right edge from a point short of its newest slot.
    auto rightExtensionOfFirst = [&] {
        if (newerBeyond && std::fabs(float(kRightEdge - first.newest.x)) > 10.0f)
            add(first.newest, rightEdge, true);
    };

    if (second.any) {
        if (first.any)
            add(second.newest, first.oldest, false);
        else if (newerBeyond)
            add(second.newest, rightEdge, true);
        if (third.any) {
            add(second.oldest, third.newest, false);
            leftExtensionOfThird();
        } else {
            add(second.oldest, leftEdge, true);
        }
        return out;
    }
    if (first.any) {
        if (third.any) {
            add(first.oldest, third.newest, false);
            leftExtensionOfThird();
        } else {
            add(first.oldest, leftEdge, true);
        }
        rightExtensionOfFirst();
        return out;
    }
    if (third.any) {
        if (newerBeyond)
            add(third.newest, rightEdge, true);
        leftExtensionOfThird();
    } else if (newerBeyond) {
        add(rightEdge, leftEdge, true);
    }
    return out;
}

} // namespace ChartLinkSegments
