#include "app/CircleWiring.h"

#include "community/circles/AddCircleListViewController.h"
#include "community/circles/CircleDetailsViewController.h"
#include "community/circles/ClubEssenceAndServeViewController.h"
#include "community/circles/CreateMyCircleSettingController.h"
#include "community/circles/CreatedCircleDetailsViewController.h"
#include "community/circles/CreatedCircleHomeMemberViewController.h"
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
    Destinations::createdCircleMembers.install(&pageWithCircle<CreatedCircleHomeMemberViewController>);
    Destinations::createdCircleSettings.install(&pageWithCircle<CreateMyCircleSettingController>);
    Destinations::createdCircleDetails.install([](const QVariantMap& circle, int from, const QString& msguuid) {
        auto* page = new CreatedCircleDetailsViewController;
        page->setCircle(Circle(circle));
        page->setCreatedCircleDetailsFrom(from);
        page->setMsguuid(msguuid);
        return page;
    });
}

} // namespace CircleWiring
