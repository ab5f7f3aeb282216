#pragma once

#include "charts/rules/DrawChartSingleton.h"

#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The texts of a chart panel's labels: the date range of the page in view, named by its oldest
// point (the year, and in the week its month), the month or quarter under the page, and the value
// of the selected point.
namespace ChartLabelTexts {

// The top-left caption of a page (its window, newest first) in the period.
QString leftUpText(const QVariantList& window, int period);

// The bottom-right caption: shown in the month and quarter periods only, the quarter's wider.
struct RightDown {
    bool changes = false;
    QRectF frame;
    QString text;
};
RightDown rightDown(const QVariantList& window, int period);

// The localised name of the quarter of the date's month; empty for a month outside 1 to 12.
QString getQuarterWithLastDate(const QString& date);

// Weight "60.5kg", BMI as it is, fat rate "18.2%".
QString valueText(DrawChartSingleton::Indicator indicator, const QVariantMap& point);

} // namespace ChartLabelTexts
