#include "charts/ChartLabelTexts.h"
#include "ChartPointsFixture.h"

#include <gtest/gtest.h>

namespace T = ChartLabelTexts;
using ChartPointsFixture::dated;
using Indicator = DrawChartSingleton::Indicator;

TEST(ChartLabelTextsTest, PagesAreNamedByTheirOldestPoint)
{
    // A week page reaching back into February names February.
    const QVariantList week = dated({"2015-03-02", "2015-03-01", "2015-02-28", "2015-02-27", "2015-02-26", "2015-02-25"});
    EXPECT_EQ(T::leftUpText(week, 0), "2015年02月");
    EXPECT_FALSE(T::rightDown(week, 0).changes);

    const QVariantList month = dated({"2015-03-12", "2015-03-06", "2015-03-01"});
    EXPECT_EQ(T::leftUpText(month, 1), "2015年");
    const T::RightDown monthCaption = T::rightDown(month, 1);
    EXPECT_TRUE(monthCaption.changes);
    EXPECT_EQ(monthCaption.frame, QRectF(255, 145, 40, 30));
    EXPECT_EQ(monthCaption.text, "03月");

    const QVariantList quarter = dated({"2014-12-20", "2014-12-01", "2014-11-16"});
    EXPECT_EQ(T::leftUpText(quarter, 2), "2014年");
    const T::RightDown quarterCaption = T::rightDown(quarter, 2);
    EXPECT_EQ(quarterCaption.frame, QRectF(220, 145, 80, 30));
    EXPECT_EQ(quarterCaption.text, "第四季度");

    EXPECT_EQ(T::leftUpText(dated({"2015-08-20", "2015-06-11"}), 3), "2015年");
    EXPECT_FALSE(T::rightDown(dated({"2015-08-20"}), 3).changes);
}

TEST(ChartLabelTextsTest, QuarterCaptions)
{
    const std::pair<const char*, const char*> cases[] = {
        {"2015-02-10", "第一季度"}, {"2015-04-01", "第二季度"}, {"2015-09-30", "第三季度"},
        {"2015-12-31", "第四季度"}, {"2015-00-01", ""},       {"2015-13-01", ""},
    };
    for (const auto& [date, caption] : cases)
        EXPECT_EQ(T::getQuarterWithLastDate(date), QString::fromUtf8(caption)) << date;
}

TEST(ChartLabelTextsTest, ValueTextsPerIndicator)
{
    auto point = [](const char* value) { return QVariantMap{{"date", "2015-03-01"}, {"value", value}}; };
    EXPECT_EQ(T::valueText(Indicator::Weight, point("60.5")), "60.5kg");
    EXPECT_EQ(T::valueText(Indicator::Weight, point("60.25")), "60.25kg");
    EXPECT_EQ(T::valueText(Indicator::Weight, point("60")), "60.0kg");
    EXPECT_EQ(T::valueText(Indicator::BMI, point("21.3")), "21.3");
    EXPECT_EQ(T::valueText(Indicator::FatRate, point("18.2")), "18.2%");
    const QVariantMap noValue{{"date", "2015-03-01"}};
    EXPECT_EQ(T::valueText(Indicator::Weight, noValue), "0.0kg");
    EXPECT_EQ(T::valueText(Indicator::BMI, noValue), "");
    EXPECT_EQ(T::valueText(Indicator::FatRate, noValue), "");
}
