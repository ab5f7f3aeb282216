#include "app/CircleWiring.h"

#include "community/circles/AddCircleListViewController.h"
#include "community/circles/CircleDetailsViewController.h"
#include "community/circles/ClubEssenceAndServeViewController.h"
#include "community/circles/CreatedCircleHomeViewController.h"
#include "ui/Destinations.h"

namespace CircleWiring {

namespace {

template <typename Page>
ViewController* pageWithCircle(const QVariantMap& circle)
{
    auto* page = new Page;
    page->setCircle(Circle(circle));
    return page;
}

} // namespace

void install()
{
    Destinations::clubEssenceAndServe.install(&pageWithCircle<ClubEssenceAndServeViewController>);
    Destinations::createdCircleHome.install(&pageWithCircle<CreatedCircleHomeViewController>);
    Destinations::circleDetails.install(&pageWithCircle<CircleDetailsViewController>);
    Destinations::addCircleList.install([] { return new AddCircleListViewController; });
}

} // namespace CircleWiring
