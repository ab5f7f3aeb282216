#include "scale/rules/ScaleSightings.h"

#include "platform/ble/BlePeripheral.h"

void ScaleSightings::remember(const QString& address, BlePeripheral* peripheral, const BleAdvertisement& advertisement,
                              int rssi)
{
    if (!m_entries.contains(address) && m_entries.size() >= capacity) {
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->heard.elapsed() > oldest->heard.elapsed())
                oldest = it;
        }
        m_entries.erase(oldest);
    }
    Entry& entry = m_entries[address];
    entry.sighting = {peripheral, advertisement, rssi};
    entry.heard.start();
}

std::optional<ScaleSightings::Sighting> ScaleSightings::recent(const QString& address) const
{
    const auto it = m_entries.constFind(address);
    if (it == m_entries.cend() || !it->sighting.peripheral || it->heard.elapsed() > lastsMs)
        return std::nullopt;
    return it->sighting;
}

void ScaleSightings::forget(BlePeripheral* peripheral)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->sighting.peripheral == peripheral || !it->sighting.peripheral)
            it = m_entries.erase(it);
        else
            ++it;
    }
}
