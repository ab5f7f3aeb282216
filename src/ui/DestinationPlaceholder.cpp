#include "ui/DestinationPlaceholder.h"

#include "ui/PlaceholderViewController.h"

ViewController* DestinationPlaceholder::make(const QString& screenName, const QVariantMap& inputs)
{
    auto* screen = new PlaceholderViewController(screenName);
    screen->setObjectName(screenName);
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it)
        screen->setProperty(it.key().toUtf8().constData(), it.value());
    return screen;
}

ViewController* DestinationPlaceholder::titled(const QString& title)
{
    return new PlaceholderViewController(title);
}
