#pragma once

#include <QVariant>
#include <QVariantList>

// The "measurement" objects of an upload or download reply's "measurements": the server sends
// either an object holding the list or a list of objects holding one each. Empty for anything
// else.
class ServerMeasurementList
{
public:
    static QVariantList of(const QVariant& data);
};
