#pragma once

#include <QVariantList>

#include <optional>

// Where the account's bound scales are kept on the phone: a list of dictionaries of texts
// ("mac", "created_at", "scale_type", "actual_scale_type", "demo").
class BoundScaleStore
{
public:
    virtual ~BoundScaleStore() = default;

    // Nothing when no list is stored, it cannot be read, or it is empty.
    virtual std::optional<QVariantList> GetMACAdress() const = 0;
    // Replaces the stored list; nothing deletes it. False when it could not be written.
    virtual bool SaveMACAdress(const std::optional<QVariantList>& list) = 0;
};
