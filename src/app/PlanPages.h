#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

class ViewController;

// The plan and diet pages that other parts open by class name, with the properties the opener
// sets (server pushes and shortcuts name them that way). Each area registers its own pages; an
// unknown name makes the placeholder.
namespace PlanPages {

using Factory = std::function<ViewController*(const QVariantMap& properties)>;

void add(const QString& className, Factory factory);
// Routes the plan-page destination through the registered pages.
void install();

} // namespace PlanPages
