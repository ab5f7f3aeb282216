#include "community/circles/CreatedCircleHomePostsListViewController.h"

#include "community/circles/CreatedCircleHomeViewController.h"
#include "platform/kit/NavigationController.h"
#include "ui/Destinations.h"

CreatedCircleHomePostsListViewController::CreatedCircleHomePostsListViewController(QWidget* parent)
    : CircleTopicFeed(parent)
{
    setObjectName(QStringLiteral("CreatedCircleHomePostsListViewController"));
}

QString CreatedCircleHomePostsListViewController::cacheKey() const
{
    return QStringLiteral("CreatedCircleHomePostsCache_") + circle().clubId();
}

void CreatedCircleHomePostsListViewController::firstPageHandled(const Circle& head)
{
    Circle latest = head;
    // The feed stays with its circle even when a reply leaves the id out.
    if (latest.clubId().isEmpty())
        latest.setClubId(circle().clubId());
    setCircle(latest);
    if (auto* home = qobject_cast<CreatedCircleHomeViewController*>(parentViewController())) {
        home->setCircle(latest);
        home->getCircleSuccess();
    }
}

void CreatedCircleHomePostsListViewController::openCircleDetails(const Circle& details)
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(Destinations::createdCircleDetails.make(details.toDic(), 0), true);
}
