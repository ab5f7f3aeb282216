#pragma once

#include <QMetaType>
#include <QVariant>

// The server's and the store's "null" marker: a value that is present but empty. It is not the
// same as "nothing" (an invalid QVariant), and property lists refuse to store it.
class NullMarker
{
public:
    static QVariant value();
    static bool is(const QVariant& v);

    bool operator==(const NullMarker&) const { return true; }
    bool operator!=(const NullMarker&) const { return false; }
};

Q_DECLARE_METATYPE(NullMarker)
