#pragma once

#include <QString>

#include <functional>

// What the public parameters say about the device: the machine identifier (uname's "machine"),
// the system version text and the first preferred language. Tests put in any device.
struct DeviceIdentity
{
    QString machine;
    QString systemVersion;
    QString preferredLanguage;

    static DeviceIdentity current();
    // An empty source restores the running system's identity.
    static void setSource(std::function<DeviceIdentity()> source);
};
