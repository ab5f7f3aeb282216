#include "charts/ChartLinkSegments.h"
#include "ChartPointsFixture.h"

#include <gtest/gtest.h>

namespace L = ChartLinkSegments;
using Segment = ChartLinkSegments::Segment;

namespace {

// A page of consecutive days ending on `newest`, values newest first ("0" for no measurement).
QVariantList page(const QDate& newest, const QStringList& values)
{
    QStringList points;
    for (int i = 0; i < values.size(); ++i)
        points.append(newest.addDays(-i).toString("yyyy-MM-dd") + "=" + values.at(i));
    return ChartPointsFixture::series(points);
}

const QStringList kFull{"60", "60", "60", "60", "60", "60"};
const QStringList kNone{"0", "0", "0", "0", "0", "0"};
const QDate kFirstNewest(2015, 3, 18);
const QDate kSecondNewest(2015, 3, 12);
const QDate kThirdNewest(2015, 3, 6);

// Scale 2 to 100 makes y = 100 - value: 60 at y 40, the newest valid 70 at 30, the oldest 50 at 50.
L::SeriesEdges edges(bool newerBeyond, bool olderBeyond)
{
    L::SeriesEdges e;
    e.max = 100;
    e.min = 2;
    e.newestValue = 70;
    e.oldestValue = 50;
    e.newestDate = newerBeyond ? "2015-03-20" : "2015-03-18";
    e.oldestDate = olderBeyond ? "2015-02-20" : "2015-03-01";
    return e;
}

struct LinkCase {
    const char* name;
    QStringList second, first, third;
    bool newerBeyond, olderBeyond;
    QVector<Segment> expected;
};

} // namespace

TEST(ChartLinkSegmentsTest, ThreePagesCaseByCase)
{
    const QStringList thirdEndsInSlot3{"60", "60", "60", "60", "0", "0"};
    const QStringList firstFromSlot2{"0", "0", "60", "60", "60", "60"};
    const LinkCase cases[] = {
        {"all pages measured", kFull, kFull, kFull, true, true,
         {{616, 40, 672, 40, false}, {336, 40, 280, 40, false}}},
        {"all measured, third page stops short, older data beyond", kFull, kFull, thirdEndsInSlot3, true, true,
         {{616, 40, 672, 40, false}, {336, 40, 280, 40, false}, {112, 40, 0, 50, true}}},
        {"all measured, third page stops short, nothing older", kFull, kFull, thirdEndsInSlot3, true, false,
         {{616, 40, 672, 40, false}, {336, 40, 280, 40, false}}},
        {"second and first", kFull, kFull, kNone, true, true, {{616, 40, 672, 40, false}, {336, 40, 0, 50, true}}},
        {"second and third, newer beyond", kFull, kNone, kFull, true, true,
         {{616, 40, 952, 30, true}, {336, 40, 280, 40, false}}},
        {"second alone", kFull, kNone, kNone, true, false, {{616, 40, 952, 30, true}, {336, 40, 0, 50, true}}},
        {"second alone, nothing newer", kFull, kNone, kNone, false, false, {{336, 40, 0, 50, true}}},
        {"no points, newer beyond", kNone, kNone, kNone, true, true, {{952, 30, 0, 50, true}}},
        {"no points, nothing newer", kNone, kNone, kNone, false, true, {}},
        {"third alone", kNone, kNone, thirdEndsInSlot3, true, true, {{280, 40, 952, 30, true}, {112, 40, 0, 50, true}}},
        {"first alone, short of the right edge", kNone, firstFromSlot2, kNone, true, true,
         {{672, 40, 0, 50, true}, {840, 40, 952, 30, true}}},
        {"first alone at the right edge", kNone, kFull, kNone, true, true, {{672, 40, 0, 50, true}}},
        {"first and third", kNone, firstFromSlot2, thirdEndsInSlot3, true, true,
         {{672, 40, 280, 40, false}, {112, 40, 0, 50, true}, {840, 40, 952, 30, true}}},
        {"empty second page joins first to third", kNone, kFull, kFull, false, false, {{672, 40, 280, 40, false}}},
    };
    for (const LinkCase& c : cases) {
        const QVector<QVariantList> pages{page(kSecondNewest, c.second), page(kFirstNewest, c.first),
                                          page(kThirdNewest, c.third)};
        const QVector<Segment> got = L::segments(pages, edges(c.newerBeyond, c.olderBeyond));
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (int i = 0; i < got.size(); ++i) {
            const Segment& g = got.at(i);
            const Segment& e = c.expected.at(i);
            EXPECT_NEAR(g.x1, e.x1, 1e-9) << c.name << " #" << i;
            EXPECT_NEAR(g.y1, e.y1, 1e-9) << c.name << " #" << i;
            EXPECT_NEAR(g.x2, e.x2, 1e-9) << c.name << " #" << i;
            EXPECT_NEAR(g.y2, e.y2, 1e-9) << c.name << " #" << i;
            EXPECT_EQ(g.dashed, e.dashed) << c.name << " #" << i;
        }
    }
}

TEST(ChartLinkSegmentsTest, SeamEndsFollowShortPagesAndTwoPageLayout)
{
    // A first page of three entries stands at 784, 728 and 672.
    const QVector<Segment> shortFirst = L::segments(
        {page(kSecondNewest, kFull), page(kFirstNewest, {"60", "60", "60"}), page(kThirdNewest, kFull)},
        edges(false, false));
    ASSERT_FALSE(shortFirst.isEmpty());
    EXPECT_EQ(shortFirst.first(), (Segment{616, 40, 672, 40, false}));

    // The seam reaches the second page's first measured entry, past the near-zero ones.
    const QVector<Segment> skipped = L::segments(
        {page(kSecondNewest, {"0", "0.05", "60.2", "60", "60", "60"}), page(kFirstNewest, kFull), page(kThirdNewest, kFull)},
        edges(false, false));
    ASSERT_FALSE(skipped.isEmpty());
    EXPECT_DOUBLE_EQ(skipped.first().x1, 504);

    // Two pages: one segment across the seam, nothing else even with data beyond.
    const QVector<Segment> two = L::segments({page(kSecondNewest, kFull), page(kFirstNewest, kFull)}, edges(true, true));
    ASSERT_EQ(two.size(), 1);
    EXPECT_EQ(two.first(), (Segment{336, 40, 280, 40, false}));
    EXPECT_TRUE(L::segments({page(kSecondNewest, kNone), page(kFirstNewest, kFull)}, edges(true, true)).isEmpty());
}
