#pragma once

#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

// BlueZ's D-Bus shapes: an object's interfaces with their properties (a{sa{sv}}), every object
// under the object manager (a{oa{sa{sv}}}) and a device's manufacturer data (a{qv}).
using BluezInterfaces = QMap<QString, QVariantMap>;
using BluezManagedObjects = QMap<QDBusObjectPath, BluezInterfaces>;
using BluezManufacturerData = QMap<quint16, QDBusVariant>;

Q_DECLARE_METATYPE(BluezInterfaces)
Q_DECLARE_METATYPE(BluezManagedObjects)
Q_DECLARE_METATYPE(BluezManufacturerData)

void registerBluezTypes();
