#include "community/rules/GoneCircles.h"

#include <QPointer>

namespace {
QPointer<GoneCircles>& installedCircles()
{
    static QPointer<GoneCircles> circles;
    return circles;
}
} // namespace

GoneCircles::GoneCircles(QObject* parent) : QObject(parent) {}

GoneCircles::~GoneCircles()
{
    if (installedCircles() == this)
        installedCircles() = nullptr;
}

void GoneCircles::install(GoneCircles* circles)
{
    installedCircles() = circles;
}

GoneCircles* GoneCircles::installed()
{
    return installedCircles();
}

void GoneCircles::tell(const QString& clubId)
{
    GoneCircles* circles = installed();
    if (clubId.isEmpty() || !circles)
        return;
    QMetaObject::invokeMethod(circles, [circles, clubId] { emit circles->gone(clubId); }, Qt::QueuedConnection);
}

void GoneCircles::tellLeft(const QString& clubId)
{
    GoneCircles* circles = installed();
    if (clubId.isEmpty() || !circles)
        return;
    QMetaObject::invokeMethod(circles, [circles, clubId] { emit circles->left(clubId); }, Qt::QueuedConnection);
}

void GoneCircles::listenGone(QObject* receiver, std::function<void(const QString&)> heard)
{
    if (GoneCircles* circles = installed())
        connect(circles, &GoneCircles::gone, receiver, std::move(heard));
}

void GoneCircles::listenLeft(QObject* receiver, std::function<void(const QString&)> heard)
{
    if (GoneCircles* circles = installed())
        connect(circles, &GoneCircles::left, receiver, std::move(heard));
}
