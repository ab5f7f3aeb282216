#pragma once

#include <QBluetoothUuid>
#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// Power state of the phone's Bluetooth as a central sees it. A new central starts Unknown and
// reports its real state a moment later, as the phone platform did.
enum class BleCentralState { Unknown, Resetting, Unsupported, Unauthorized, PoweredOff, PoweredOn };

enum class BleWriteType { WithResponse, WithoutResponse };

// Characteristic property bits, as GATT numbers them.
namespace BleProperty {
constexpr int Read = 0x02;
constexpr int WriteWithoutResponse = 0x04;
constexpr int Write = 0x08;
constexpr int Notify = 0x10;
} // namespace BleProperty

// One advertisement report. Absent entries stay empty optionals, so "no local name" differs
// from an empty one. Manufacturer data is raw: company id (little-endian) first, then payload.
// A peripheral the system already holds a link to (another program's, or this program's from
// an earlier run) does not advertise; it is reported `connected`, with what the system kept of
// its last advertisement.
struct BleAdvertisement
{
    std::optional<QString> localName;
    std::optional<QByteArray> manufacturerData;
    QList<QBluetoothUuid> serviceUuids;
    bool connected = false;
};

Q_DECLARE_METATYPE(BleCentralState)
Q_DECLARE_METATYPE(BleAdvertisement)
