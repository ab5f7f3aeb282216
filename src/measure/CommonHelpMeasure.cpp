#include "measure/CommonHelpMeasure.h"

#include "account/SignInScreenRoute.h"
#include "measure/LatestMeasurementDownload.h"

namespace CommonHelp {

void getCurrentUserLastMeasurementData()
{
    LatestMeasurementDownload::getCurrentUserLastMeasurementData(
        [] { SignInScreenRoute::signOutAfterSessionKicked(nullptr); });
}

} // namespace CommonHelp
