#pragma once

#include <QString>

#include <functional>

class BleCentral;
class QObject;

// Where the app's Bluetooth LE central comes from: Qt Bluetooth by default, or a simulated scale
// chosen on the command line (--simulated-scale MODEL, --sim-weight KG, --sim-impedance OHMS,
// --sim-address AA:BB:CC:DD:EE:FF, --sim-family 0x16, --sim-control FILE to step on again while
// the app runs, --sim-auto-weigh MS, --sim-sleep MS for how long the scale stays on with nobody
// on it) or with QUENVAR_SIM_SCALE, QUENVAR_SIM_WEIGHT, QUENVAR_SIM_IMPEDANCE,
// QUENVAR_SIM_ADDRESS, QUENVAR_SIM_FAMILY, QUENVAR_SIM_CONTROL, QUENVAR_SIM_AUTO_WEIGH and
// QUENVAR_SIM_SLEEP.
class BleBackend
{
public:
    using Factory = std::function<BleCentral*(QObject* parent)>;

    static BleCentral* createCentral(QObject* parent);
    // The loadable module Qt Bluetooth's central comes from.
    static QString moduleFileName();
    // An empty factory restores Qt Bluetooth.
    static void setFactory(Factory factory);

    // Picks the backend from the settings. False, with the reason in `error`, when a simulated
    // scale is asked for with a value that cannot be used; the backend is then left unchanged.
    static bool installFromSettings(QString* error = nullptr);
};
