#include "app/PlanPages.h"

#include "ui/Destinations.h"

#include <QHash>

namespace PlanPages {

namespace {

QHash<QString, Factory>& registered()
{
    static QHash<QString, Factory> pages;
    return pages;
}

} // namespace

void add(const QString& className, Factory factory)
{
    registered().insert(className, std::move(factory));
}

void install()
{
    Destinations::planPage.install([](const QString& className, const QVariantMap& properties) -> ViewController* {
        const auto page = registered().constFind(className);
        return page == registered().constEnd() ? nullptr : (*page)(properties);
    });
}

} // namespace PlanPages
