#include "app/CircleAdminWiring.h"

#include "community/admin/CircleTheMainViewController.h"
#include "community/admin/CreateMyCircleViewController.h"
#include "community/admin/CreatedCircleEntertainmentCompareViewController.h"
#include "community/admin/CreatedCircleHomeEntertainmentViewController.h"
#include "ui/Destinations.h"

namespace CircleAdminWiring {

void install()
{
    Destinations::circleManagerHome.install([] { return new CircleTheMainViewController; });
    Destinations::createMyCircle.install([] { return new CreateMyCircleViewController; });
    Destinations::circleCompareGame.install(
        [](const QVariantMap& circle) { return new CreatedCircleEntertainmentCompareViewController(Circle(circle)); });
    Destinations::circleGames.install(
        [](const QVariantMap& circle) { return new CreatedCircleHomeEntertainmentViewController(Circle(circle)); });
}

} // namespace CircleAdminWiring
