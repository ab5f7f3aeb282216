#pragma once

#include <QStringList>

#include <optional>

// The measuring screen's side of the scale link: link events and readings by family, and
// scales seen that are not the one chosen for measuring.
class BLEAPIDelegate
{
public:
    virtual ~BLEAPIDelegate() = default;

    // Link events, discovery events and readings of the 0x01 and 0x11 families.
    virtual void GetBLEData(const std::optional<QStringList>& data, int type) = 0;
    // The connected event -1 and readings of the 0x20 and 0x21 families.
    virtual void GetBLEData20(const std::optional<QStringList>& data, int type) = 0;
    // Readings of the 0x12 family.
    virtual void getBLEData12(const QStringList& data, int type) = 0;
    // Readings of the 0x15 and 0x16 families.
    virtual void getBLEData12New(const QStringList& data, int type) = 0;
    // 1: a bound scale other than the chosen one; 2: a scale that is not bound.
    virtual void notifyDiscoverDeviceWithBindedFlag(int flag) = 0;
};
