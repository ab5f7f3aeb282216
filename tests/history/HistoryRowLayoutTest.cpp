#include "history/HistoryRowLayout.h"

#include <gtest/gtest.h>

namespace RowLayout = HistoryRowLayout;
using V = HistoryIndicatorValues;
using Band = HistoryIndicatorValues::AgeBand;
using Action = HistoryRowLayout::AgeAction;

namespace {

struct LayoutCase {
    int scaleType;
    int rows;
    V::Row first;
    double smallHeight;
    double fourInchHeight;
};

} // namespace

TEST(HistoryRowLayoutTest, RowsAndHeightByScaleType)
{
    const LayoutCase cases[] = {
        {1, 12, V::Weight, 520, 590},   {2, 14, V::BodyType, 580, 670}, {6, 14, V::BodyType, 580, 670},
        {3, 8, V::Weight, 416, 504},    {7, 8, V::Weight, 416, 504},    {-1, 8, V::Weight, 416, 504},
        {4, 11, V::Weight, 490, 580},   {9, 11, V::Weight, 490, 580},   {5, 13, V::Weight, 550, 640},
        {10, 13, V::Weight, 550, 640},  {0, 10, V::Weight, 436, 524},   {-2, 10, V::Weight, 436, 524},
        {8, 10, V::Weight, 436, 524},   {11, 10, V::Weight, 436, 524},
    };
    for (const LayoutCase& c : cases) {
        const QList<V::Row> rows = RowLayout::rowsForScaleType(c.scaleType);
        EXPECT_EQ(rows.size(), c.rows) << c.scaleType;
        EXPECT_EQ(rows.first(), c.first) << c.scaleType;
        EXPECT_EQ(rows.last(), V::BodyAge) << c.scaleType;  // the waist-hip row hangs below it
        EXPECT_EQ(RowLayout::contentHeight(c.scaleType, false), c.smallHeight) << c.scaleType;
        EXPECT_EQ(RowLayout::contentHeight(c.scaleType, true), c.fourInchHeight) << c.scaleType;
    }
    EXPECT_EQ(RowLayout::rowsForScaleType(2).at(1), V::Weight);
    // Twelve rows of scale type 1 on a small screen: the last at y 442.
    EXPECT_EQ(RowLayout::rowY(12, 6), 442);
    EXPECT_EQ(RowLayout::rowY(1, 0), 80);
    EXPECT_EQ(RowLayout::rowY(1, 6), 68);
}

TEST(HistoryRowLayoutTest, AgeBandsDimTheRowsThatDoNotApply)
{
    struct AgeCase {
        V::Row row;
        Action baby, child, teenager, adult;
    };
    const AgeCase cases[] = {
        {V::Weight, Action::Nothing, Action::Nothing, Action::Nothing, Action::Nothing},
        {V::BMI, Action::Dim, Action::Restore, Action::Restore, Action::Restore},
        {V::BodyFat, Action::Dim, Action::Dim, Action::Restore, Action::Restore},
        {V::FatFreeWeight, Action::Dim, Action::Dim, Action::Restore, Action::Restore},
        {V::BodyType, Action::Dim, Action::Dim, Action::Restore, Action::Restore},
        {V::VisceralFat, Action::Dim, Action::Dim, Action::Dim, Action::Restore},
        {V::Protein, Action::Dim, Action::Dim, Action::Dim, Action::Restore},
        {V::MuscleMass, Action::Dim, Action::Dim, Action::Dim, Action::Restore},
        {V::BoneMass, Action::Dim, Action::Dim, Action::Dim, Action::Restore},
    };
    for (const AgeCase& c : cases) {
        EXPECT_EQ(RowLayout::ageAction(c.row, Band::Baby), c.baby) << c.row;
        EXPECT_EQ(RowLayout::ageAction(c.row, Band::Child), c.child) << c.row;
        EXPECT_EQ(RowLayout::ageAction(c.row, Band::Teenager), c.teenager) << c.row;
        EXPECT_EQ(RowLayout::ageAction(c.row, Band::Adult), c.adult) << c.row;
    }
    // The bands by age: 10 is a child, 11 and 17 teenagers, 18 an adult; a baby at any age.
    const QStringList adultEntry(26);
    QStringList babyEntry(26);
    babyEntry[16] = "1";
    EXPECT_EQ(V::bandOf(adultEntry, 10), Band::Child);
    EXPECT_EQ(V::bandOf(adultEntry, 11), Band::Teenager);
    EXPECT_EQ(V::bandOf(adultEntry, 17), Band::Teenager);
    EXPECT_EQ(V::bandOf(adultEntry, 18), Band::Adult);
    EXPECT_EQ(V::bandOf(babyEntry, 30), Band::Baby);
}
