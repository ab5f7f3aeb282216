#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

// Scale helpers: conversions between model codes (negative, from discovery), server scale types
// and model names, and scale addresses from advertisements.
namespace CommonHelp {

QString getScaleTypeForServer(int modelCode);
QString getLocalScaleTypeWithServerScaleType(int serverScaleType);
QString getScaleNameWithServerScaleType(int serverScaleType);

// "Quenvar" + 12 hex digits (bytes reversed) gives "C8:FD:..."; any other name comes back as is.
QString getMacAddressFromBLE(const QString& name);
// Seven characters then 12 hex digits, bytes reversed; "" when the text is shorter.
QString getMacAddressFromKM93(const QString& text);
// Manufacturer data as lower-case hex text; "" for a length that carries no address.
QString getMacAddressFromKM93P(const QString& hexText);
// Manufacturer data of 8, 10 or 18 bytes: the last six reversed; "" otherwise.
QString getMacAddressFromData(const QByteArray& data);
// Bytes 2 and 3 of 10-byte manufacturer data as four hex digits; "" otherwise.
QString getScaleStatusFromData(const QByteArray& data);

// The bound scale chosen for measuring ("allowedDevice"), and the name it shows under.
std::optional<QVariantMap> getSelectedDeviceAllowedToConnect();
std::optional<QString> getSelectedDeviceName();

} // namespace CommonHelp
