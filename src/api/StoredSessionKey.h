#pragma once

#include <QVariantMap>

// Endpoints that name the account owner's session themselves, beside the public parameters.
class StoredSessionKey
{
public:
    // Writes the stored session key into `params` ("" when the stored key is empty); removes the
    // entry when none is stored.
    static QVariantMap& writeInto(QVariantMap& params);
};
