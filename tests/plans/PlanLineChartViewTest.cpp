#include "plans/FitnessMethodFatRateLineChartView.h"
#include "plans/FitnessMethodWeightLineChartView.h"

#include "support/Ui.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

PlanChartSeries juneDays(std::initializer_list<const char*> values)
{
    PlanChartSeries series;
    int day = 5;
    for (const char* value : values) {
        series.append({QStringLiteral("2015-06-%1").arg(day, 2, 10, QLatin1Char('0')), QString::fromLatin1(value)});
        day += 10;
    }
    return series;
}

struct Picked
{
    int calls = 0;
    int slot = -1;
    QString value;
};

TEST(PlanLineChartView, PointsForDataOnlyAndTheLatestIsSelected)
{
    FitnessMethodWeightLineChartView chart;
    chart.resize(110, 40);
    Picked picked;
    chart.setPointPicked([&](const PlanChartPoint& point, Button*, int slot) {
        ++picked.calls;
        picked.slot = slot;
        picked.value = point.value;
    });
    chart.setSeries(juneDays({"70.0", "0.1", "0.09", "", "69.0", "68.5", "0"}), 75, 55);
    ASSERT_EQ(chart.pointButtons().size(), 4);
    EXPECT_EQ(QRectF(chart.pointButtons().at(3)->geometry()).center().x(), 85);
    chart.selectLastPoint();
    EXPECT_EQ(picked.calls, 1);
    EXPECT_EQ(picked.slot, 5);
    EXPECT_EQ(picked.value, QStringLiteral("68.5"));
    EXPECT_TRUE(chart.pointButtons().at(3)->isSelectedState());

    // A tap on the point already selected keeps it and reports it again.
    chart.show();
    TestUi::tap(chart.pointButtons().at(3));
    EXPECT_EQ(picked.calls, 2);
    TestUi::tap(chart.pointButtons().at(0));
    EXPECT_EQ(picked.slot, 0);
    EXPECT_FALSE(chart.pointButtons().at(3)->isSelectedState());

    chart.setSeries(juneDays({"", "0", ""}), 5, 0);
    EXPECT_TRUE(chart.pointButtons().isEmpty());
    chart.selectLastPoint();
    EXPECT_EQ(picked.calls, 3) << "nothing to report without data";
    chart.setSeries(juneDays({"70.0"}), 70, 70);
    EXPECT_TRUE(chart.pointButtons().isEmpty()) << "an empty range draws nothing";
}

TEST(PlanLineChartView, TheFatRateChartNamesEveryDayUnderIt)
{
    FitnessMethodFatRateLineChartView chart;
    chart.resize(110, 53);
    chart.setSeries(juneDays({"25.0", "", "24.1"}), 30, 20);
    QStringList days;
    for (QLabel* label : chart.findChildren<QLabel*>(QStringLiteral("chartDayLabel")))
        days.append(label->text());
    EXPECT_EQ(days, (QStringList{"5", "15", "25"}));
    EXPECT_EQ(chart.pointButtons().size(), 2);
    EXPECT_NEAR(QRectF(chart.pointButtons().at(1)->geometry()).center().y(), 41 * (30 - 24.1) / 10, 0.6) << "41 points of scale";
}

} // namespace
