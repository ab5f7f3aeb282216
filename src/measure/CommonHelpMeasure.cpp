#include "measure/CommonHelpMeasure.h"

#include "measure/LatestMeasurementDownload.h"
#include "ui/SignInScreenRoute.h"

namespace CommonHelp {

void getCurrentUserLastMeasurementData()
{
    LatestMeasurementDownload::getCurrentUserLastMeasurementData(
        [] { SignInScreenRoute::signOutAfterSessionKicked(nullptr); });
}

} // namespace CommonHelp
