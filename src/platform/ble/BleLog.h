#pragma once

#include <QLoggingCategory>

// The Bluetooth LE central's log. Under "quenvar.ble", it shows only warnings unless
// QT_LOGGING_RULES asks for more (QT_LOGGING_RULES="quenvar.ble.info=true").
Q_DECLARE_LOGGING_CATEGORY(lcBle)
