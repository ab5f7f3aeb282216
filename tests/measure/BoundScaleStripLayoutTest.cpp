// The bound-scale strip's height, slot grid and titles.
#include "measure/BoundScaleStripLayout.h"
#include "scale/rules/CommonHelpScale.h"

#include <gtest/gtest.h>

TEST(BoundScaleStripLayoutTest, HeightGrowsByRowsBeyondThreeScales)
{
    const std::pair<int, double> cases[] = {{0, 200}, {1, 200}, {3, 200}, {4, 270}, {5, 340},
                                            {8, 340}, {9, 410}, {12, 410}, {13, 480}};
    for (const auto& [n, height] : cases) {
        SCOPED_TRACE(n);
        EXPECT_EQ(BoundScaleStripLayout::height(n), height);
    }
}

TEST(BoundScaleStripLayoutTest, SlotsFourToARowWithTheAddSlotLast)
{
    // The add slot's index is the number of bound scales.
    EXPECT_EQ(BoundScaleStripLayout::slotOrigin(0), QPointF(0, 60));    // alone without scales
    EXPECT_EQ(BoundScaleStripLayout::slotOrigin(3), QPointF(240, 60));  // after three scales
    EXPECT_EQ(BoundScaleStripLayout::slotOrigin(4), QPointF(0, 140));   // opens the second row
    EXPECT_EQ(BoundScaleStripLayout::slotOrigin(9), QPointF(80, 220));
    EXPECT_EQ(BoundScaleStripLayout::entryIndexForTag(40, 2), 0);
    EXPECT_EQ(BoundScaleStripLayout::entryIndexForTag(41, 2), 1);
    EXPECT_EQ(BoundScaleStripLayout::entryIndexForTag(42, 2), -1);
    EXPECT_EQ(BoundScaleStripLayout::entryIndexForTag(39, 2), -1);
}

TEST(BoundScaleStripLayoutTest, TitleIsTheGivenNameElseTheModel)
{
    EXPECT_EQ(BoundScaleStripLayout::title({{"demo", "卧室"}, {"scale_type", "3"}}), QStringLiteral("卧室"));
    EXPECT_EQ(BoundScaleStripLayout::title({{"demo", ""}, {"scale_type", "3"}}),
              CommonHelp::getScaleNameWithServerScaleType(3));
    EXPECT_EQ(BoundScaleStripLayout::title({{"scale_type", "1"}}), CommonHelp::getScaleNameWithServerScaleType(1));
    EXPECT_FALSE(CommonHelp::getScaleNameWithServerScaleType(3).isEmpty());
}
