#include "modules/bluetooth/QtBluetoothModule.h"

#include "modules/bluetooth/QtBleCentral.h"

BleCentral* QtBluetoothModule::createCentral(QObject* parent)
{
    return new QtBleCentral(parent);
}
