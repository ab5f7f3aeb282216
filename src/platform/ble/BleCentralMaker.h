#pragma once

#include <QObject>

class BleCentral;

// Makes centrals on Qt Bluetooth. It lives in the Bluetooth module, loaded when the first
// central is made, so Qt Bluetooth stays out of start-up.
class BleCentralMaker
{
public:
    virtual ~BleCentralMaker() = default;
    virtual BleCentral* createCentral(QObject* parent) = 0;
};

#define QuenvarBleCentralMaker_iid "org.quenvar.BleCentralMaker/1"
Q_DECLARE_INTERFACE(BleCentralMaker, QuenvarBleCentralMaker_iid)
