#include "modules/network/NetworkLog.h"

Q_LOGGING_CATEGORY(lcNetwork, "quenvar.network", QtWarningMsg)
