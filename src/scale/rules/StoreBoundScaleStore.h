#pragma once

#include "scale/rules/BoundScaleStore.h"

// The bound scales as the app's property-list store keeps them ("Allowed_macaddress").
class StoreBoundScaleStore : public BoundScaleStore
{
public:
    std::optional<QVariantList> GetMACAdress() const override;
    // The store reports no failure.
    bool SaveMACAdress(const std::optional<QVariantList>& list) override;
};
