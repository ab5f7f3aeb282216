#include "people/PeopleDestinations.h"

#include "ui/PlaceholderViewController.h"

#include <QHash>

namespace {

QHash<QString, PeopleDestinations::Factory>& factories()
{
    static QHash<QString, PeopleDestinations::Factory> table;
    return table;
}

} // namespace

ViewController* PeopleDestinations::make(const QString& screenName, const QVariantMap& inputs)
{
    if (const Factory factory = factories().value(screenName))
        if (ViewController* screen = factory(inputs))
            return screen;
    auto* screen = new PlaceholderViewController(screenName);
    screen->setObjectName(screenName);
    for (auto it = inputs.constBegin(); it != inputs.constEnd(); ++it)
        screen->setProperty(it.key().toUtf8().constData(), it.value());
    return screen;
}

void PeopleDestinations::setFactory(const QString& screenName, Factory factory)
{
    if (factory)
        factories().insert(screenName, std::move(factory));
    else
        factories().remove(screenName);
}
