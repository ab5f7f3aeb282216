#include "scale/rules/ScaleLog.h"

Q_LOGGING_CATEGORY(lcScale, "quenvar.scale", QtWarningMsg)
