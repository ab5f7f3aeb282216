#pragma once

#include "platform/ble/BleCentralMaker.h"

#include <QObject>

// The Bluetooth module: centrals on Qt Bluetooth.
class QtBluetoothModule : public QObject, public BleCentralMaker
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QuenvarBleCentralMaker_iid)
    Q_INTERFACES(BleCentralMaker)
public:
    BleCentral* createCentral(const QString& cachesFolder, QObject* parent) override;
};
