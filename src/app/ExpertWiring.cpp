#include "app/ExpertWiring.h"

#include "community/experts/AddHealthExpertsListViewController.h"
#include "community/experts/CircleAndHealthExpertsSearchViewController.h"
#include "community/experts/CircleTheMainHealthExpertsViewController.h"
#include "community/experts/HealthExpertAndCircleJoinViewController.h"
#include "community/experts/HealthExpertsDetailsViewController.h"
#include "community/experts/TopicEssenceAndServeViewController.h"
#include "ui/Destinations.h"

namespace ExpertWiring {

void install()
{
    Destinations::healthExpertDetails.install(
        [](const QString& expertId) { return new HealthExpertsDetailsViewController(expertId); });
    Destinations::partnerApplication.install([](const QVariantMap& expert, const QVariantMap& institution) {
        return new HealthExpertAndCircleJoinViewController(expert, institution);
    });
    Destinations::expertHome.install([](const QString& expertId, const QString& accountName) {
        return new TopicEssenceAndServeViewController(expertId, accountName);
    });
    Destinations::healthExpertList.install([] { return new AddHealthExpertsListViewController; });
    Destinations::circleHealthExperts.install(
        [](const QString& clubId) { return new CircleTheMainHealthExpertsViewController(clubId); });
    Destinations::circleAndHealthExpertsSearch.install([](const QVariantList& rows, const QString& key, int type) {
        auto* results = new CircleAndHealthExpertsSearchViewController;
        results->setDataSource(rows);
        results->setSearchContent(key);
        results->setCircleAndExpertFromType(type);
        return results;
    });
}

} // namespace ExpertWiring
