#include "community/circles/CircleClubViewController.h"

CircleClubViewController::CircleClubViewController(QWidget* parent) : CircleTopicFeed(parent)
{
    setObjectName(QStringLiteral("CircleClubViewController"));
}

QString CircleClubViewController::cacheKey() const
{
    return QStringLiteral("CircleClubViewCache_") + circle().clubId();
}
