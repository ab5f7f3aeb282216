#include "platform/ble/BleLog.h"

Q_LOGGING_CATEGORY(lcBle, "quenvar.ble", QtWarningMsg)
