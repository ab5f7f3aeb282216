#pragma once

#include <QVariant>
#include <QVariantMap>

#include <optional>

// The bound-scale entry the phone keeps for a scale record the server saved: every value a text,
// the address in upper case, the two types as whole numbers.
class ServerDeviceEntry
{
public:
    // Nothing when the reply holds no scale (not a dictionary, or no address): such a reply
    // must not end up in the bound list.
    static std::optional<QVariantMap> fromReply(const QVariant& data);
};
