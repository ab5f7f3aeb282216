#pragma once

#include <QString>

#include <array>
#include <QVariantList>

// The shared model of the weight, BMI and body-fat trend series, each newest first (a list of
// {"date", "value"} points, "0" for a bucket without a measurement), with the y-scale bounds of
// every series and the dates of the newest and oldest valid point of the chosen period.
// Main thread only: the cache rebuild hands its series over on the main thread.
class DrawChartSingleton
{
public:
    enum class Indicator { Weight, BMI, FatRate };
    enum class Period { Week, Month, Quarter, Year };

    static DrawChartSingleton* sharedDrawChartSingleton();

    // The period chosen on the chart screen ("chartViewChoiceKey"), 0 to 3 when valid; a missing
    // key reads as the week. Other values are passed on as they are.
    static int chosenPeriod();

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

    const QVariantList& weightWeekArray() const { return series(Indicator::Weight, Period::Week); }
    const QVariantList& weightMonthArray() const { return series(Indicator::Weight, Period::Month); }
    const QVariantList& weightQuarterArray() const { return series(Indicator::Weight, Period::Quarter); }
    const QVariantList& weightYearArray() const { return series(Indicator::Weight, Period::Year); }

    // A whole fill: each indicator's week, month, quarter and year series, then its bounds, in the
    // order weight, BMI, fat rate.
    using IndicatorSeries = std::array<QVariantList, 4>;
    void fill(const IndicatorSeries& weight, const IndicatorSeries& bmi, const IndicatorSeries& fatRate);

    // Recompute the y-scale bounds of the indicator's four series.
    void getMaxAndMinWeight() { computeBounds(Indicator::Weight); }
    void getMaxAndMinBMI() { computeBounds(Indicator::BMI); }
    void getMaxAndMinFatRate() { computeBounds(Indicator::FatRate); }

    // Newest (lowest index) and oldest valid value (above 1.0) of the chosen period's series;
    // each remembers the date of the point it found. 0.0 when there is none.
    double getFirstWeight() { return newestValid(Indicator::Weight); }
    double getLastWeight() { return oldestValid(Indicator::Weight); }
    double getFirstBMI() { return newestValid(Indicator::BMI); }
    double getLastBMI() { return oldestValid(Indicator::BMI); }
    double getFirstFatRate() { return newestValid(Indicator::FatRate); }
    double getLastFatRate() { return oldestValid(Indicator::FatRate); }

    double newestValid(Indicator indicator);
    double oldestValid(Indicator indicator);
    // Null until a search found a point (a point without a date stores a null text).
    QString newestValidDate(Indicator indicator) const { return m_newestDate[int(indicator)]; }
    QString oldestValidDate(Indicator indicator) const { return m_oldestDate[int(indicator)]; }

    const QVariantList& series(Indicator indicator, Period period) const;
    double maximum(Indicator indicator, Period period) const;
    double minimum(Indicator indicator, Period period) const;

    // Back to the initial state; used when the signed-in user goes, so that nothing of one
    // user's charts shows for the next.
    void reset();

    // The bounds of one series: twice its range around its middle, at least 5 either side of a
    // flat series, never below 0; the fixed 5 / 0 when it holds no value.
    struct Bounds {
        double max = 0.0;
        double min = 0.0;
    };
    static Bounds boundsOf(const QVariantList& series);

private:
    DrawChartSingleton() = default;
    void set(Indicator indicator, Period period, const QVariantList& points);
    void computeBounds(Indicator indicator);
    const QVariantList* chosenSeries(Indicator indicator) const;

    static constexpr int kIndicators = 3;
    static constexpr int kPeriods = 4;
    QVariantList m_series[kIndicators][kPeriods];
    Bounds m_bounds[kIndicators][kPeriods];
    QString m_newestDate[kIndicators];
    QString m_oldestDate[kIndicators];
};
