#pragma once

#include <QVariantMap>

// The bind page's side of the scale link: Bluetooth's state and every scale seen.
class BLEAPIDelegateForBindDevice
{
public:
    virtual ~BLEAPIDelegateForBindDevice() = default;

    virtual void unSupported() = 0;
    virtual void closedBLE() = 0;
    virtual void openBLE() = 0;
    // {"mac", "scale_type", "distance"}.
    virtual void bindDevice(const QVariantMap& foundScale) = 0;
};
