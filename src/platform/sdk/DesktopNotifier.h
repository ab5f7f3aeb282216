#pragma once

#include <QString>

#include <functional>

// Shows a notification outside the app's window, where the desktop shows those of every program.
class DesktopNotifier
{
public:
    virtual ~DesktopNotifier() = default;
    // `done` learns, possibly later, whether the desktop took the notification.
    virtual void notify(const QString& title, const QString& body, std::function<void(bool shown)> done) = 0;
};
