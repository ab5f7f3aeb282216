#pragma once

#include "platform/sdk/DesktopNotifier.h"

// The desktop's notification service (org.freedesktop.Notifications) on the session bus, or on
// the bus at `busAddress` when one is given. Without the bus or the service nothing is shown and
// `done` hears so.
class FreedesktopNotifier : public DesktopNotifier
{
public:
    explicit FreedesktopNotifier(const QString& appName, const QString& busAddress = QString());

    void notify(const QString& title, const QString& body, std::function<void(bool shown)> done) override;

private:
    QString m_appName;
    QString m_busAddress;
};
