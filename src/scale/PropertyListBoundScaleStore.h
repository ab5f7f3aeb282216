#pragma once

#include "scale/BoundScaleStore.h"

// The bound scales in the property-list file "Allowed_macaddress" in Documents.
class PropertyListBoundScaleStore : public BoundScaleStore
{
public:
    std::optional<QVariantList> GetMACAdress() const override;
    bool SaveMACAdress(const std::optional<QVariantList>& list) override;

    static QString filePath();
};
