#include "app/CommunityWiring.h"

#include "app/TabRootFactory.h"
#include "community/CircleTheMainServiceViewController.h"
#include "community/FocusOnCircleAndHealthExpertsViewController.h"
#include "community/HealthExpertsServeViewController.h"
#include "community/ZazAzozuvMainViewController.h"
#include "ui/Destinations.h"

namespace CommunityWiring {

void install()
{
    Destinations::followedCirclesAndExperts.install(
        [](const QString& userId) { return new FocusOnCircleAndHealthExpertsViewController(userId); });
    Destinations::healthExpertServe.install([] { return new HealthExpertsServeViewController; });
    Destinations::circleManagerService.install([] { return new CircleTheMainServiceViewController; });
}

void installTabRoot()
{
    TabRootFactory::setFactory(2, [](MainViewController*) { return new ZazAzozuvMainViewController; });
}

} // namespace CommunityWiring
