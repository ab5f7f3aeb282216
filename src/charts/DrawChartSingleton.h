#pragma once

#include <QVariantList>

// The shared model of the weight, BMI and body-fat trend series, each newest first (a list of
// {"date", "value"} points). Main thread only. So far it keeps the series the chart cache hands
// it and the extremes of each; the chart views build on it.
class DrawChartSingleton
{
public:
    enum class Indicator { Weight, BMI, FatRate };
    enum class Period { Week, Month, Quarter, Year };

    static DrawChartSingleton* sharedDrawChartSingleton();

    void setWeightWeekArray(const QVariantList& points) { set(Indicator::Weight, Period::Week, points); }
    void setWeightMonthArray(const QVariantList& points) { set(Indicator::Weight, Period::Month, points); }
    void setWeightQuarterArray(const QVariantList& points) { set(Indicator::Weight, Period::Quarter, points); }
    void setWeightYearArray(const QVariantList& points) { set(Indicator::Weight, Period::Year, points); }
    void setBMIWeekArray(const QVariantList& points) { set(Indicator::BMI, Period::Week, points); }
    void setBMIMonthArray(const QVariantList& points) { set(Indicator::BMI, Period::Month, points); }
    void setBMIQuarterArray(const QVariantList& points) { set(Indicator::BMI, Period::Quarter, points); }
    void setBMIYearArray(const QVariantList& points) { set(Indicator::BMI, Period::Year, points); }
    void setFatRateWeekArray(const QVariantList& points) { set(Indicator::FatRate, Period::Week, points); }
    void setFatRateMonthArray(const QVariantList& points) { set(Indicator::FatRate, Period::Month, points); }
    void setFatRateQuarterArray(const QVariantList& points) { set(Indicator::FatRate, Period::Quarter, points); }
    void setFatRateYearArray(const QVariantList& points) { set(Indicator::FatRate, Period::Year, points); }

    // Largest and smallest value of each series of the indicator, among values of magnitude 0.1
    // or more (0 marks a day without data).
    void getMaxAndMinWeight() { findExtremes(Indicator::Weight); }
    void getMaxAndMinBMI() { findExtremes(Indicator::BMI); }
    void getMaxAndMinFatRate() { findExtremes(Indicator::FatRate); }

    const QVariantList& series(Indicator indicator, Period period) const;
    double maximum(Indicator indicator, Period period) const;
    double minimum(Indicator indicator, Period period) const;

private:
    DrawChartSingleton() = default;
    void set(Indicator indicator, Period period, const QVariantList& points);
    void findExtremes(Indicator indicator);

    static constexpr int kIndicators = 3;
    static constexpr int kPeriods = 4;
    QVariantList m_series[kIndicators][kPeriods];
    double m_max[kIndicators][kPeriods] = {};
    double m_min[kIndicators][kPeriods] = {};
};
