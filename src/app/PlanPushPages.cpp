#include "app/PlanPushPages.h"

#include "ui/PlaceholderViewController.h"

namespace {
PlanPushPages::Factory& factory()
{
    static PlanPushPages::Factory f;
    return f;
}
} // namespace

ViewController* PlanPushPages::make(const QString& pageName, const QVariantMap& properties)
{
    if (factory())
        return factory()(pageName, properties);
    auto* page = new PlaceholderViewController(pageName);
    page->setObjectName(pageName);
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        page->setProperty(it.key().toUtf8().constData(), it.value());
    return page;
}

void PlanPushPages::setFactory(Factory f)
{
    factory() = std::move(f);
}
