#pragma once

#include "platform/kit/IndexPath.h"

#include <QString>

// What a bound-scale row asks of its page.
class DeviceCellDelagate
{
public:
    virtual ~DeviceCellDelagate() = default;

    virtual void deleteDevice(const IndexPath& indexPath) = 0;
    // `newScaleName` as typed: untrimmed, possibly empty.
    virtual void modifyScaleName(const IndexPath& indexPath, const QString& newScaleName) = 0;
};
