#include "community/circles/ClubEssenceAndServeViewController.h"

#include "community/circles/CircleClubViewController.h"
#include "community/circles/CircleEssenceViewController.h"
#include "ui/Destinations.h"

ClubEssenceAndServeViewController::ClubEssenceAndServeViewController(QWidget* parent) : CircleHomeContainer(parent)
{
    setObjectName(QStringLiteral("ClubEssenceAndServeViewController"));
}

QStringList ClubEssenceAndServeViewController::segmentTitles() const
{
    return {QStringLiteral("圈子"), QStringLiteral("精华"), QStringLiteral("玩玩")};
}

QList<ViewController*> ClubEssenceAndServeViewController::createChildViewControllers()
{
    auto* feed = new CircleClubViewController;
    feed->setCircle(m_circle);
    auto* essence = new CircleEssenceViewController;
    essence->setCircle(m_circle);
    essence->setListCategory(QStringLiteral("club_essence"));
    return {feed, essence, Destinations::circleGames.make(m_circle.toDic())};
}
