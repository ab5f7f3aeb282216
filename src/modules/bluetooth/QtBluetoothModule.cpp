#include "modules/bluetooth/QtBluetoothModule.h"

#include "modules/bluetooth/QtBleCentral.h"

BleCentral* QtBluetoothModule::createCentral(const QString& cachesFolder, QObject* parent)
{
    return new QtBleCentral(cachesFolder, parent);
}
