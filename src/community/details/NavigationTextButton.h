#pragma once

#include <QString>

#include <functional>

class BarButtonItem;
class QObject;

// The white text button on the right of the publish screen's and the picker's navigation bar.
namespace NavigationTextButton {

BarButtonItem* make(const QString& title, const QString& objectName, QObject* owner, std::function<void()> action);

} // namespace NavigationTextButton
