#include "community/rules/GoneCircles.h"

GoneCircles& GoneCircles::shared()
{
    static GoneCircles* const circles = new GoneCircles;
    return *circles;
}

void GoneCircles::tell(const QString& clubId)
{
    if (clubId.isEmpty())
        return;
    GoneCircles* circles = &shared();
    QMetaObject::invokeMethod(circles, [circles, clubId] { emit circles->gone(clubId); }, Qt::QueuedConnection);
}

void GoneCircles::tellLeft(const QString& clubId)
{
    if (clubId.isEmpty())
        return;
    GoneCircles* circles = &shared();
    QMetaObject::invokeMethod(circles, [circles, clubId] { emit circles->left(clubId); }, Qt::QueuedConnection);
}
