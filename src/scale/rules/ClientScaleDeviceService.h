#pragma once

#include "scale/rules/ScaleDeviceService.h"

// Bound-scale saves through the app's API client.
class ClientScaleDeviceService : public ScaleDeviceService
{
public:
    bool isReachable() const override;
    void saveDevice(const QVariantMap& parameters, Completion completion) override;
};
