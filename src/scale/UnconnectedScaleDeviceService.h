#pragma once

#include "scale/ScaleDeviceService.h"

// Stands in until the API client is plugged in: every save fails with a network error, so
// bound entries stay marked and are sent again later.
class UnconnectedScaleDeviceService : public ScaleDeviceService
{
public:
    bool isReachable() const override;
    void saveDevice(const QVariantMap& parameters, Completion completion) override;
};
