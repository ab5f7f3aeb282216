#pragma once

#include "store/ChartSeriesFiles.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// Points of the chart series and the daily fill of a week series.
class ChartSeriesPoints
{
public:
    static QVariantMap point(const QString& date, const QVariant& value);
    // {"value": "0", "date": date}: a day without data.
    static QVariantMap filler(const QString& date);
    // The record's weight, BMI or body-fat value for its date; a missing value is "0".
    static QVariantMap pointFromRecord(const QVariantMap& record, ChartSeriesFiles::Indicator indicator);

    static QString dateOf(const QVariant& pointOrRecord);
    // The day of a "yyyy-MM-dd" date; invalid for any other text.
    static QDate dayOf(const QVariant& pointOrRecord);

    // One point per day from the oldest readable day to `today`, newest first. A stored point is
    // kept on its own day; of two points of one day the newer (earlier in the list) wins; points
    // dated after today or before MeasurementDay::earliest(), out of order or unreadable are
    // dropped; other days get a filler.
    static QVariantList fillToToday(const QVariantList& series, const QDate& today);
    // front + series; a series the fill made stays known as one when the points in front are the
    // days after its newest.
    static QVariantList putInFront(const QVariantList& front, const QVariantList& series);
    // As fillToToday(front + series, today); faster for a series the fill made.
    static QVariantList fillToToday(const QVariantList& front, const QVariantList& series, const QDate& today);

    // What fillToToday(front, series, today) puts in front of `series` when it keeps every point
    // of it as it is, which it does for a series the fill made whose newest point no point in
    // front replaces; `newest` is the day of the result's first point.
    struct PointsInFront {
        QVariantList points;
        QDate newest;
    };
    static std::optional<PointsInFront> pointsInFront(const QVariantList& front, const QVariantList& series,
                                                      const QDate& today);
    // The series is no longer known as one the fill made (so nothing here shares it, and it can
    // grow in place); rememberFilled() knows the grown one.
    static void forgetFilled(const QVariantList& series);
    static void rememberFilled(const QVariantList& series, const QDate& newest);
};
