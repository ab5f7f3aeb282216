#pragma once

#include <QObject>

class BleCentral;

// Makes centrals on Qt Bluetooth. It lives in the Bluetooth module, loaded when the first
// central is made, so Qt Bluetooth stays out of start-up.
class BleCentralMaker
{
public:
    virtual ~BleCentralMaker() = default;
    // `cachesFolder`: the app's folder of caches, where the central keeps what it learns of
    // peripherals from one run to the next.
    virtual BleCentral* createCentral(const QString& cachesFolder, QObject* parent) = 0;
};

#define QuenvarBleCentralMaker_iid "org.quenvar.BleCentralMaker/2"
Q_DECLARE_INTERFACE(BleCentralMaker, QuenvarBleCentralMaker_iid)
