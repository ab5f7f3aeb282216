#pragma once

#include "platform/sdk/GeoCoordinate.h"

#include <QDateTime>

// A fix from a position source: where and when. It counts only with both.
struct GeoPosition
{
    GeoCoordinate coordinate;
    QDateTime timestamp;

    bool isValid() const { return coordinate.isValid() && timestamp.isValid(); }
};
