#include "ui/ApplicationState.h"

#include <QGuiApplication>

namespace {
std::function<bool()>& source()
{
    static std::function<bool()> s;
    return s;
}
} // namespace

bool ApplicationState::isActive()
{
    if (source())
        return source()();
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void ApplicationState::setSource(std::function<bool()> s)
{
    source() = std::move(s);
}
