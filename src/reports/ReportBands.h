#pragma once

#include <QString>

// Standard bands both report pages judge against, as the "%.1f" texts they show.
struct ReportBand
{
    QString lower;
    QString upper;
};

namespace ReportBands {

ReportBand bmi();
ReportBand skeletalMuscle(bool male);
ReportBand fatRate(bool male);
// The fat rate above which a body counts as obese rather than partly fat.
QString fatRatePartFatMax(bool male);
// Chosen by the weight in kg: up to the first limit, between, from the second up (men 60 and 75,
// women 45 and 60).
ReportBand boneMass(bool male, double weight);

} // namespace ReportBands
