#pragma once

#include <QVariantMap>

// The add-new-device page registers as this listener; the link sends it nothing.
class BLEAPIDelegateForAddNewDevice
{
public:
    virtual ~BLEAPIDelegateForAddNewDevice() = default;

    virtual void getNewDevice(const QVariantMap& device) = 0;
};
