#pragma once

#include "platform/ble/BleTypes.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QString>

#include <optional>

class BlePeripheral;

// The scales the link has heard lately, by address, so that the one the user chooses after
// hearing it (tapped on the bind page) is connected at once. A system that reports an unchanged
// advertisement only once a scan window (BlueZ under the link's discovery filter: once in
// 10.24 s, the windows back to back) may not report it again for a long while. A sighting lasts
// as long as that; a connection uses it up.
class ScaleSightings
{
public:
    struct Sighting
    {
        QPointer<BlePeripheral> peripheral;
        BleAdvertisement advertisement;
        int rssi = 0;
    };

    // How long a scale heard counts as awake and in range.
    static constexpr qint64 lastsMs = 10240;
    // Scales heard at once in a crowded room: the oldest sighting gives way.
    static constexpr int capacity = 16;

    void remember(const QString& address, BlePeripheral* peripheral, const BleAdvertisement& advertisement, int rssi);
    // The scale's sighting while it lasts and its peripheral is there.
    std::optional<Sighting> recent(const QString& address) const;
    void forget(BlePeripheral* peripheral);

private:
    struct Entry
    {
        Sighting sighting;
        QElapsedTimer heard;
    };

    QHash<QString, Entry> m_entries;
};
