#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

class ViewController;

// Makes the 21-day plan's pages that a tapped push message opens, by class name, with the
// properties the push sets on them ("EditFitnessMethodViewController" with "planDetailsArray",
// and so on). Until the plan pages are installed a placeholder stands in, named after the page
// and carrying the properties as Qt properties.
class PlanPushPages
{
public:
    using Factory = std::function<ViewController*(const QString& pageName, const QVariantMap& properties)>;

    static ViewController* make(const QString& pageName, const QVariantMap& properties);
    // An empty factory restores the placeholders.
    static void setFactory(Factory factory);
};
