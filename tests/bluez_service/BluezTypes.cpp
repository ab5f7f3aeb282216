#include "BluezTypes.h"

#include <QDBusMetaType>

void registerBluezTypes()
{
    qDBusRegisterMetaType<BluezInterfaces>();
    qDBusRegisterMetaType<BluezManagedObjects>();
    qDBusRegisterMetaType<BluezManufacturerData>();
}
