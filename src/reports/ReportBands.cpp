#include "reports/ReportBands.h"

#include "platform/foundation/NumberText.h"

namespace {

ReportBand rangeBand(double lower, double upper)
{
    return {NumberText::oneDecimal(lower), NumberText::oneDecimal(upper)};
}

} // namespace

namespace ReportBands {

ReportBand bmi()
{
    return rangeBand(18.5, 25.0);
}

ReportBand skeletalMuscle(bool male)
{
    return male ? rangeBand(49.0, 59.0) : rangeBand(40.0, 50.0);
}

ReportBand fatRate(bool male)
{
    return male ? rangeBand(11.0, 21.0) : rangeBand(21.0, 31.0);
}

QString fatRatePartFatMax(bool male)
{
    return NumberText::oneDecimal(male ? 26.0 : 36.0);
}

ReportBand boneMass(bool male, double weight)
{
    const double first = male ? 60 : 45;
    const double second = male ? 75 : 60;
    if (weight <= first)
        return male ? rangeBand(2.4, 2.6) : rangeBand(1.7, 1.9);
    if (weight < second)
        return male ? rangeBand(2.8, 3.0) : rangeBand(2.1, 2.3);
    return male ? rangeBand(3.1, 3.3) : rangeBand(2.4, 2.6);
}

} // namespace ReportBands
